// Numbers written as the symbols of a series: alphabets, kana in their two orders, Korean letters,
// enclosed numbers, the heavenly stems and earthly branches, the footnote marks of the Chicago style.
// A series goes on past its end in one of three ways, as Word writes it: the symbol doubled, tripled …
// (a, b … z, aa, bb …), the series begun again (kana, Korean letters), or no further (an enclosed
// number past twenty is written in decimal).
#include <string_view>
#include <vector>

#include "export/numbering/NumberFormatCodes.h"
#include "export/numbering/NumberSystems.h"

namespace {

enum class PastTheEnd : std::int8_t { kRepeat, kCycle, kStop };

// The symbols of a series, separated by spaces (a symbol may be more than one unit).
struct Series {
    std::int16_t format;
    std::u16string_view symbols;
    PastTheEnd past;
};

constexpr Series kSeries[] = {
    {numberformat::kLowerLetter, u"a b c d e f g h i j k l m n o p q r s t u v w x y z", PastTheEnd::kRepeat},
    {numberformat::kUpperLetter, u"A B C D E F G H I J K L M N O P Q R S T U V W X Y Z", PastTheEnd::kRepeat},
    // Russian lists leave out the letters no word starts with or that look like others (ё й ъ ы ь).
    {numberformat::kRussianLower, u"а б в г д е ж з и к л м н о п р с т у ф х ц ч ш щ э ю я", PastTheEnd::kRepeat},
    {numberformat::kRussianUpper, u"А Б В Г Д Е Ж З И К Л М Н О П Р С Т У Ф Х Ц Ч Ш Щ Э Ю Я", PastTheEnd::kRepeat},
    {numberformat::kHebrew2, u"א ב ג ד ה ו ז ח ט י כ ל מ נ ס ע פ צ ק ר ש ת", PastTheEnd::kRepeat},
    {numberformat::kArabicAlpha, u"أ ب ت ث ج ح خ د ذ ر ز س ش ص ض ط ظ ع غ ف ق ك ل م ن ه و ي", PastTheEnd::kRepeat},
    {numberformat::kArabicAbjad, u"أ ب ج د ه و ز ح ط ي ك ل م ن س ع ف ص ق ر ش ت ث خ ذ ض ظ غ", PastTheEnd::kRepeat},
    // Word numbers the two Hindi formats in each other's letters: "hindiVowels" is क, ख, ग … (its eleventh
    // ट) and "hindiConsonants" अ, आ, इ …, whatever the names say; lists are numbered as Word shows them.
    {numberformat::kHindiVowels,
     u"क ख ग घ ङ च छ ज झ ञ ट ठ ड ढ ण त थ द ध न प फ ब भ म य र ल व श ष स ह", PastTheEnd::kRepeat},
    {numberformat::kHindiConsonants, u"अ आ इ ई उ ऊ ऋ ए ऐ ओ औ अं अः", PastTheEnd::kRepeat},
    // Thai lists leave out the letters no longer written (ฃ ฅ) and the rare ฆ.
    {numberformat::kThaiLetters,
     u"ก ข ค ง จ ฉ ช ซ ฌ ญ ฎ ฏ ฐ ฑ ฒ ณ ด ต ถ ท ธ น บ ป ผ ฝ พ ฟ ภ ม ย ร ล ว ศ ษ ส ห ฬ อ ฮ", PastTheEnd::kRepeat},
    {numberformat::kChicago, u"* † ‡ §", PastTheEnd::kRepeat},
    {numberformat::kAiueo,
     u"ｱ ｲ ｳ ｴ ｵ ｶ ｷ ｸ ｹ ｺ ｻ ｼ ｽ ｾ ｿ ﾀ ﾁ ﾂ ﾃ ﾄ ﾅ ﾆ ﾇ ﾈ ﾉ ﾊ ﾋ ﾌ ﾍ ﾎ ﾏ ﾐ ﾑ ﾒ ﾓ ﾔ ﾕ ﾖ ﾗ ﾘ ﾙ ﾚ ﾛ ﾜ ｦ ﾝ", PastTheEnd::kCycle},
    {numberformat::kAiueoFullWidth,
     u"ア イ ウ エ オ カ キ ク ケ コ サ シ ス セ ソ タ チ ツ テ ト ナ ニ ヌ ネ ノ ハ ヒ フ ヘ ホ マ ミ ム メ モ ヤ ユ ヨ ラ リ ル レ ロ ワ ヲ ン",
     PastTheEnd::kCycle},
    // The half-width forms have no ヰ and ヱ: their sounds' letters stand in.
    {numberformat::kIroha,
     u"ｲ ﾛ ﾊ ﾆ ﾎ ﾍ ﾄ ﾁ ﾘ ﾇ ﾙ ｦ ﾜ ｶ ﾖ ﾀ ﾚ ｿ ﾂ ﾈ ﾅ ﾗ ﾑ ｳ ｲ ﾉ ｵ ｸ ﾔ ﾏ ｹ ﾌ ｺ ｴ ﾃ ｱ ｻ ｷ ﾕ ﾒ ﾐ ｼ ｴ ﾋ ﾓ ｾ ｽ", PastTheEnd::kCycle},
    {numberformat::kIrohaFullWidth,
     u"イ ロ ハ ニ ホ ヘ ト チ リ ヌ ル ヲ ワ カ ヨ タ レ ソ ツ ネ ナ ラ ム ウ ヰ ノ オ ク ヤ マ ケ フ コ エ テ ア サ キ ユ メ ミ シ ヱ ヒ モ セ ス",
     PastTheEnd::kCycle},
    {numberformat::kGanada, u"가 나 다 라 마 바 사 아 자 차 카 타 파 하", PastTheEnd::kCycle},
    {numberformat::kChosung, u"ㄱ ㄴ ㄷ ㄹ ㅁ ㅂ ㅅ ㅇ ㅈ ㅊ ㅋ ㅌ ㅍ ㅎ", PastTheEnd::kCycle},
    {numberformat::kDecimalEnclosedCircle, u"① ② ③ ④ ⑤ ⑥ ⑦ ⑧ ⑨ ⑩ ⑪ ⑫ ⑬ ⑭ ⑮ ⑯ ⑰ ⑱ ⑲ ⑳", PastTheEnd::kStop},
    {numberformat::kDecimalEnclosedCircleChinese, u"① ② ③ ④ ⑤ ⑥ ⑦ ⑧ ⑨ ⑩ ⑪ ⑫ ⑬ ⑭ ⑮ ⑯ ⑰ ⑱ ⑲ ⑳", PastTheEnd::kStop},
    {numberformat::kDecimalEnclosedFullstop, u"⒈ ⒉ ⒊ ⒋ ⒌ ⒍ ⒎ ⒏ ⒐ ⒑ ⒒ ⒓ ⒔ ⒕ ⒖ ⒗ ⒘ ⒙ ⒚ ⒛", PastTheEnd::kStop},
    {numberformat::kDecimalEnclosedParen, u"⑴ ⑵ ⑶ ⑷ ⑸ ⑹ ⑺ ⑻ ⑼ ⑽ ⑾ ⑿ ⒀ ⒁ ⒂ ⒃ ⒄ ⒅ ⒆ ⒇", PastTheEnd::kStop},
    {numberformat::kIdeographEnclosedCircle, u"㊀ ㊁ ㊂ ㊃ ㊄ ㊅ ㊆ ㊇ ㊈ ㊉", PastTheEnd::kStop},
    {numberformat::kIdeographTraditional, u"甲 乙 丙 丁 戊 己 庚 辛 壬 癸", PastTheEnd::kStop},
    {numberformat::kIdeographZodiac, u"子 丑 寅 卯 辰 巳 午 未 申 酉 戌 亥", PastTheEnd::kStop},
};

// The sexagenary cycle: a heavenly stem and an earthly branch, both counting on, sixty pairs in all.
std::u16string stemAndBranch(std::int32_t value) {
    constexpr std::u16string_view kStems = u"甲乙丙丁戊己庚辛壬癸";
    constexpr std::u16string_view kBranches = u"子丑寅卯辰巳午未申酉戌亥";
    if (value < 1 || value > 60) return {};
    return {kStems[static_cast<std::size_t>((value - 1) % 10)], kBranches[static_cast<std::size_t>((value - 1) % 12)]};
}

std::vector<std::u16string_view> symbolsOf(std::u16string_view symbols) {
    std::vector<std::u16string_view> split;
    for (std::size_t start = 0; start <= symbols.size();) {
        const std::size_t end = std::min(symbols.find(u' ', start), symbols.size());
        split.push_back(symbols.substr(start, end - start));
        start = end + 1;
    }
    return split;
}

// A label that repeats its symbol more often than this is no list number.
constexpr std::int32_t kMostRepeats = 0x7FFF;

std::u16string inSeries(std::int32_t value, const Series& series) {
    const std::vector<std::u16string_view> symbols = symbolsOf(series.symbols);
    const auto count = static_cast<std::int32_t>(symbols.size());
    if (value < 1) return {};
    if (series.past == PastTheEnd::kStop && value > count) return {};
    const std::u16string_view symbol = symbols[static_cast<std::size_t>((value - 1) % count)];
    const std::int32_t repeats = series.past == PastTheEnd::kRepeat ? (value - 1) / count + 1 : 1;
    if (repeats > kMostRepeats) return {};
    std::u16string text;
    for (std::int32_t round = 0; round < repeats; ++round) text += symbol;
    return text;
}

}  // namespace

namespace numbersystem {

std::u16string letterSequence(std::int32_t value, std::int16_t format) {
    if (format == numberformat::kIdeographZodiacTraditional) return stemAndBranch(value);
    for (const Series& series : kSeries)
        if (series.format == format) return inSeries(value, series);
    return {};
}

}  // namespace numbersystem
