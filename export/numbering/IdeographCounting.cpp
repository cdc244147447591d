// Numbers counted in Chinese, Japanese and Korean: the digits with the words for ten, hundred and
// thousand inside each group of four places, and the words for ten thousand and a hundred million
// between groups (12345 is 一万二千三百四十五). The systems differ in their characters, in whether a
// one before ten (and hundred, thousand) is written, and in whether a place left empty inside a number
// is marked with a zero (Chinese 一百零一, Japanese 百一). The digital forms write each digit alone
// (一〇 for 10), and the native Korean numbers, used for legal lists, have words of their own up to 99.
#include <array>
#include <string_view>

#include "export/numbering/NumberFormatCodes.h"
#include "export/numbering/NumberSystems.h"

namespace {

// Where a one before a place word is left out.
enum class LeadingOne : std::int8_t {
    kAlwaysWritten,       // legal forms: 壱拾
    kDroppedBeforeTen,    // Chinese: 十一 at the number's start, but 一百, 一千
    kDroppedInGroup,      // Japanese: 十, 百, 千, but 一万
    kDroppedEverywhere,   // Korean: 십, 백, 천, 만
};

struct CountingSystem {
    std::int16_t format;
    std::u16string_view digits;  // zero to nine
    std::u16string_view places;  // ten, hundred, thousand
    std::u16string_view groups;  // ten thousand, a hundred million
    LeadingOne one;
    bool marksEmptyPlaces;
};

constexpr CountingSystem kSystems[] = {
    {numberformat::kJapaneseCounting, u"〇一二三四五六七八九", u"十百千", u"万億", LeadingOne::kDroppedInGroup, false},
    {numberformat::kJapaneseLegal, u"〇壱弐参四伍六七八九", u"拾百阡", u"萬億", LeadingOne::kAlwaysWritten, false},
    {numberformat::kChineseCounting, u"〇一二三四五六七八九", u"十百千", u"万亿", LeadingOne::kDroppedBeforeTen, true},
    {numberformat::kChineseCountingThousand, u"〇一二三四五六七八九", u"十百千", u"万亿", LeadingOne::kDroppedBeforeTen, true},
    {numberformat::kChineseLegalSimplified, u"零壹贰叁肆伍陆柒捌玖", u"拾佰仟", u"万亿", LeadingOne::kAlwaysWritten, true},
    {numberformat::kTaiwaneseCounting, u"〇一二三四五六七八九", u"十百千", u"萬億", LeadingOne::kDroppedBeforeTen, true},
    {numberformat::kTaiwaneseCountingThousand, u"〇一二三四五六七八九", u"十百千", u"萬億", LeadingOne::kDroppedBeforeTen, true},
    {numberformat::kIdeographLegalTraditional, u"零壹貳參肆伍陸柒捌玖", u"拾佰仟", u"萬億", LeadingOne::kAlwaysWritten, true},
    {numberformat::kKoreanCounting, u"영일이삼사오육칠팔구", u"십백천", u"만억", LeadingOne::kDroppedEverywhere, false},
};

// The characters that mark an empty place: the system's zero, except in the counting forms, which
// write 零 there and keep 〇 for the number zero.
char16_t emptyPlaceMark(const CountingSystem& system) {
    return system.digits[0] == u'〇' ? u'零' : system.digits[0];
}

// One group of four places (1 to 9999). leading: the group starts the number.
std::u16string countGroup(std::int32_t group, const CountingSystem& system, bool leading, bool afterEmpty) {
    std::u16string text;
    bool pendingEmpty = afterEmpty;
    bool written = false;
    for (int place = 3; place >= 0; --place) {
        std::int32_t power = 1;
        for (int step = 0; step < place; ++step) power *= 10;
        const std::int32_t digit = group / power % 10;
        if (digit == 0) {
            if (written || !leading) pendingEmpty = true;
            continue;
        }
        if (pendingEmpty && system.marksEmptyPlaces && (written || !leading)) text += emptyPlaceMark(system);
        pendingEmpty = false;
        const bool dropOne = digit == 1 && place > 0 &&
                             (system.one == LeadingOne::kDroppedInGroup || system.one == LeadingOne::kDroppedEverywhere ||
                              (system.one == LeadingOne::kDroppedBeforeTen && place == 1 && leading && !written));
        if (!dropOne) text += system.digits[static_cast<std::size_t>(digit)];
        if (place > 0) text += system.places[static_cast<std::size_t>(place - 1)];
        written = true;
    }
    return text;
}

std::u16string count(std::int32_t value, const CountingSystem& system) {
    if (value == 0) return std::u16string(1, system.digits[0]);
    constexpr std::int32_t kGroup = 10000;
    const std::array<std::int32_t, 3> groups = {value / (kGroup * kGroup), value / kGroup % kGroup, value % kGroup};
    std::u16string text;
    bool emptyBefore = false;
    for (std::size_t index = 0; index < groups.size(); ++index) {
        const std::int32_t group = groups[index];
        if (group == 0) {
            emptyBefore = !text.empty();
            continue;
        }
        const bool leading = text.empty();
        // A one alone before ten thousand is dropped in Korean only (만, but 一万).
        const bool groupWordOnly = group == 1 && index < 2 && system.one == LeadingOne::kDroppedEverywhere;
        if (!groupWordOnly) text += countGroup(group, system, leading, emptyBefore || (!leading && group < 1000));
        if (index < 2) text += system.groups[1 - index];
        emptyBefore = false;
    }
    return text;
}

// Native Korean numbers, 1 to 99.
std::u16string koreanNative(std::int32_t value) {
    constexpr std::array<std::u16string_view, 10> kUnits = {u"", u"하나", u"둘", u"셋", u"넷", u"다섯", u"여섯", u"일곱", u"여덟", u"아홉"};
    constexpr std::array<std::u16string_view, 10> kTens = {u"", u"열", u"스물", u"서른", u"마흔", u"쉰", u"예순", u"일흔", u"여든", u"아흔"};
    if (value < 1 || value > 99) return {};
    return std::u16string(kTens[static_cast<std::size_t>(value / 10)]) + std::u16string(kUnits[static_cast<std::size_t>(value % 10)]);
}

}  // namespace

namespace numbersystem {

std::u16string ideographCounting(std::int32_t value, std::int16_t format) {
    if (value < 0) return {};
    switch (format) {
        case numberformat::kIdeographDigital:
        case numberformat::kTaiwaneseDigital: return substitutedDigits(value, u"〇一二三四五六七八九");
        case numberformat::kKoreanDigital: return substitutedDigits(value, u"영일이삼사오육칠팔구");
        case numberformat::kKoreanDigital2: return substitutedDigits(value, u"零一二三四五六七八九");
        case numberformat::kKoreanLegal: return koreanNative(value);
        case numberformat::kJapaneseDigitalTenThousand: {
            // Digit by digit, with the word for ten thousand after its group.
            if (value < 10000) return substitutedDigits(value, u"〇一二三四五六七八九");
            return substitutedDigits(value / 10000, u"〇一二三四五六七八九") + u"万" +
                   substitutedDigits(value % 10000 + 10000, u"〇一二三四五六七八九").substr(1);
        }
        default: break;
    }
    for (const CountingSystem& system : kSystems)
        if (system.format == format) return count(value, system);
    return {};
}

}  // namespace numbersystem
