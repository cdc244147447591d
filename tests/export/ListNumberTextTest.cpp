// List numbers in every number format a list level names, as Word shows them: each system's first
// numbers, its tens and hundreds, zero, large numbers, and what happens past the end of a series (a
// letter doubled, kana begun again, an enclosed number written in decimal).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "export/numbering/ListNumberText.h"
#include "export/numbering/NumberFormatCodes.h"
#include "foundation/encoding/Utf8Codec.h"

namespace {

using namespace numberformat;

// One row of a table, built by position: the format comes first and the number second, while
// listNumberText takes the number first. Swapping the two in a row still compiles when the number
// fits 16 bits.
struct Case {
    // Not limited to the named codes: the row with 1234 passes a code that has no constant and
    // expects plain decimal.
    std::int16_t format;
    std::int32_t value;
    // Compared byte for byte, so a letter typed precomposed and the same letter typed with a
    // combining mark are different labels. An empty string is a real expectation, that no label is
    // written.
    const char* expected;  // UTF-8
};

// EXPECT_EQ lets the loop go on after a mismatch, so one run reports every wrong row. Each failure
// is reported at the same line here, which is why the message must carry the format and the number
// to tell the rows apart.
void expectAll(std::initializer_list<Case> cases) {
    for (const Case& c : cases)
        EXPECT_EQ(utf16ToUtf8String(listNumberText(c.value, c.format)), c.expected)
            << "format " << c.format << ", number " << c.value;
}

// The digit systems replace each decimal digit in place, zeros included, so 109 becomes three
// Devanagari digits. kDecimalZero pads to two places and no further: 9 gives "09", 10 stays "10".
// Roman numerals use the subtractive pairs: 1999 is M, CM, XC, IX. 2147483647 is the largest value
// the number's type can hold.
TEST(ListNumberTextTest, DecimalFormsAndRomanNumerals) {
    expectAll({
        {kDecimal, 0, "0"},           {kDecimal, 2147483647, "2147483647"}, {kDecimalZero, 0, "00"},
        {kDecimalZero, 9, "09"},      {kDecimalZero, 10, "10"},             {kNumberInDash, 1, "- 1 -"},
        {kNumberInDash, 12, "- 12 -"}, {kHex, 10, "A"},                     {kHex, 255, "FF"},
        {kDecimalFullWidth, 10, "１０"}, {kDecimalFullWidth2, 2, "２"},       {kDecimalHalfWidth, 7, "7"},
        {kHindiNumbers, 109, "१०९"},   {kThaiNumbers, 25, "๒๕"},
        {kUpperRoman, 1999, "MCMXCIX"}, {kLowerRoman, 4, "iv"},
        // Below the first Roman numeral and past the last, the number is written in decimal.
        {kLowerRoman, 0, "0"},         {kUpperRoman, 4000, "4000"},
        {kNone, 3, ""},                {1234, 5, "5"},  // no number at all; a format no one knows
    });
}

// The suffix of kOrdinal depends on the last two digits before the last one: 11, 12, 13 and 112
// take "th", although 21 takes "st". In words, a hyphen joins tens and units, no "and" follows the
// hundreds, and only the first letter is a capital. kOrdinalText changes the last word alone: 1001
// is "One thousand first", 22 is "Twenty-second".
TEST(ListNumberTextTest, EnglishWords) {
    // Fifth, Eighth, Ninth, Twelfth and Twentieth are here because adding "th" to the cardinal
    // word would misspell them.
    expectAll({
        {kOrdinal, 1, "1st"},        {kOrdinal, 2, "2nd"},           {kOrdinal, 3, "3rd"},
        {kOrdinal, 4, "4th"},        {kOrdinal, 11, "11th"},         {kOrdinal, 12, "12th"},
        {kOrdinal, 13, "13th"},      {kOrdinal, 21, "21st"},         {kOrdinal, 112, "112th"},
        {kOrdinal, 0, "0th"},        {kCardinalText, 1, "One"},      {kCardinalText, 10, "Ten"},
        {kCardinalText, 15, "Fifteen"}, {kCardinalText, 21, "Twenty-one"}, {kCardinalText, 0, "Zero"},
        {kCardinalText, 101, "One hundred one"},
        {kCardinalText, 999999, "Nine hundred ninety-nine thousand nine hundred ninety-nine"},
        {kCardinalText, 1000000, "1000000"},  // past the words Word writes
        {kOrdinalText, 1, "First"},  {kOrdinalText, 2, "Second"},    {kOrdinalText, 3, "Third"},
        {kOrdinalText, 5, "Fifth"},  {kOrdinalText, 8, "Eighth"},    {kOrdinalText, 9, "Ninth"},
        {kOrdinalText, 10, "Tenth"}, {kOrdinalText, 12, "Twelfth"},  {kOrdinalText, 20, "Twentieth"},
        {kOrdinalText, 22, "Twenty-second"}, {kOrdinalText, 100, "One hundredth"},
        {kOrdinalText, 1001, "One thousand first"},
    });
}

// A doubling series of n signs picks sign (number - 1) mod n and writes it (number - 1) / n + 1
// times. With 26 letters, 53 gives 52 mod 26 = 0 and 52 / 26 + 1 = 3, so "AAA"; with the four
// Chicago signs, 10 gives the second sign three times. A series that begins again uses the
// remainder alone: 47 in a series of 46 kana is the first kana.
TEST(ListNumberTextTest, SeriesGoOnPastTheirEndAsWordWritesThem) {
    // The Russian series has 28 letters, not the whole alphabet: и at 9 is followed by к at 10,
    // and 29 doubles the first letter. The sixty-year names step through ten stems and twelve
    // branches together: 11 takes stem 10 mod 10 = 0 (甲) and branch 10 mod 12 = 10 (戌), and the
    // pairs run out at 60.
    expectAll({
        {kLowerLetter, 1, "a"},         {kLowerLetter, 26, "z"},        {kLowerLetter, 27, "aa"},
        {kUpperLetter, 53, "AAA"},      {kLowerLetter, 0, "0"},
        {kChicago, 1, "*"},             {kChicago, 2, "†"},             {kChicago, 3, "‡"},
        {kChicago, 4, "§"},             {kChicago, 5, "**"},            {kChicago, 8, "§§"},  {kChicago, 10, "†††"},
        {kRussianLower, 1, "а"},        {kRussianLower, 9, "и"},        {kRussianLower, 10, "к"},
        {kRussianLower, 28, "я"},       {kRussianUpper, 29, "АА"},
        {kHebrew2, 1, "א"},             {kHebrew2, 22, "ת"},            {kHebrew2, 23, "אא"},
        {kArabicAlpha, 2, "ب"},         {kArabicAbjad, 3, "ج"},         {kArabicAlpha, 29, "أأ"},
        {kAiueo, 1, "ｱ"},               {kAiueo, 46, "ﾝ"},              {kAiueo, 47, "ｱ"},
        {kAiueoFullWidth, 6, "カ"},      {kIrohaFullWidth, 3, "ハ"},      {kIroha, 1, "ｲ"},
        {kGanada, 1, "가"},             {kGanada, 14, "하"},            {kGanada, 15, "가"},
        {kChosung, 2, "ㄴ"},
        {kDecimalEnclosedCircle, 1, "①"}, {kDecimalEnclosedCircle, 20, "⑳"}, {kDecimalEnclosedCircle, 21, "21"},
        {kDecimalEnclosedCircle, 0, "0"}, {kDecimalEnclosedFullstop, 3, "⒊"}, {kDecimalEnclosedParen, 4, "⑷"},
        {kDecimalEnclosedCircleChinese, 5, "⑤"}, {kIdeographEnclosedCircle, 10, "㊉"}, {kIdeographEnclosedCircle, 11, "11"},
        {kIdeographTraditional, 1, "甲"}, {kIdeographTraditional, 10, "癸"}, {kIdeographZodiac, 12, "亥"},
        {kIdeographZodiacTraditional, 1, "甲子"}, {kIdeographZodiacTraditional, 11, "甲戌"},
        {kIdeographZodiacTraditional, 60, "癸亥"}, {kIdeographZodiacTraditional, 61, "61"},
    });
}

// The Indic and Thai formats as Word shows them: the first three labels, the eleventh, and the end of a
// series of letters. Word numbers "hindiVowels" in consonants (क, ख, ग … ट) and "hindiConsonants" in
// vowels (अ, आ, इ …), the names notwithstanding; LibreOffice numbers "hindiVowels" the same way.
TEST(ListNumberTextTest, IndicAndThaiFormatsAsWordNumbersThem) {
    // The lengths differ by series: 33, 13 and 41 labels, so doubling starts at 34, 14 and 42. The
    // thirteenth vowel, अः, is two code points, so a label in a series can't be taken to be a
    // single UTF-16 unit. The number formats write 11 as two digits, the counting formats as one
    // word.
    expectAll({
        {kHindiVowels, 1, "क"},      {kHindiVowels, 2, "ख"},      {kHindiVowels, 3, "ग"},
        {kHindiVowels, 11, "ट"},     {kHindiVowels, 33, "ह"},     {kHindiVowels, 34, "कक"},
        {kHindiConsonants, 1, "अ"},  {kHindiConsonants, 2, "आ"},  {kHindiConsonants, 3, "इ"},
        {kHindiConsonants, 11, "औ"}, {kHindiConsonants, 13, "अः"}, {kHindiConsonants, 14, "अअ"},
        {kHindiNumbers, 1, "१"},     {kHindiNumbers, 2, "२"},     {kHindiNumbers, 3, "३"},     {kHindiNumbers, 11, "११"},
        {kHindiCounting, 1, "एक"},   {kHindiCounting, 2, "दो"},   {kHindiCounting, 3, "तीन"},
        {kHindiCounting, 11, "ग्यारह"},
        {kThaiLetters, 1, "ก"},      {kThaiLetters, 2, "ข"},      {kThaiLetters, 3, "ค"},
        {kThaiLetters, 11, "ฎ"},     {kThaiLetters, 41, "ฮ"},     {kThaiLetters, 42, "กก"},
        {kThaiNumbers, 1, "๑"},      {kThaiNumbers, 2, "๒"},      {kThaiNumbers, 3, "๓"},      {kThaiNumbers, 11, "๑๑"},
        {kThaiCounting, 1, "หนึ่ง"},   {kThaiCounting, 2, "สอง"},    {kThaiCounting, 3, "สาม"},
        {kThaiCounting, 11, "สิบเอ็ด"},
    });
}

// Digital formats write digit by digit (10 is 一〇); counting formats write units. Chinese puts one
// 零 for a gap of any length between digits, as in 10001, 一万零一, and none at the end, as in 110;
// Japanese marks no gap. A leading one is dropped by different rules: Japanese drops it before 十
// and 百 but keeps it before 万, Chinese counting drops it before 十 only, Korean also before 만, and
// the legal forms keep it.
TEST(ListNumberTextTest, CountingInChineseJapaneseAndKorean) {
    // In 100000 the part above 万 is itself the number 10, so it follows the rule for 10 and gives
    // 十万. kJapaneseDigitalTenThousand writes 万 after that part and then all four lower digits, so
    // 10005 keeps its three zeros.
    expectAll({
        {kIdeographDigital, 10, "一〇"},       {kIdeographDigital, 0, "〇"},        {kTaiwaneseDigital, 205, "二〇五"},
        {kJapaneseCounting, 1, "一"},          {kJapaneseCounting, 10, "十"},       {kJapaneseCounting, 11, "十一"},
        {kJapaneseCounting, 100, "百"},        {kJapaneseCounting, 101, "百一"},    {kJapaneseCounting, 10000, "一万"},
        {kJapaneseCounting, 12345, "一万二千三百四十五"},
        {kJapaneseLegal, 10, "壱拾"},          {kJapaneseLegal, 1000, "壱阡"},
        {kChineseCounting, 10, "十"},          {kChineseCounting, 11, "十一"},      {kChineseCounting, 20, "二十"},
        {kChineseCounting, 100, "一百"},       {kChineseCounting, 101, "一百零一"}, {kChineseCounting, 110, "一百一十"},
        {kChineseCountingThousand, 1010, "一千零一十"}, {kChineseCountingThousand, 10001, "一万零一"},
        {kChineseCountingThousand, 100000, "十万"},     {kChineseCountingThousand, 20010, "二万零一十"},
        {kChineseCounting, 0, "〇"},
        {kChineseLegalSimplified, 11, "壹拾壹"},  {kIdeographLegalTraditional, 102, "壹佰零貳"},
        {kTaiwaneseCounting, 10000, "一萬"},      {kTaiwaneseCountingThousand, 1000, "一千"},
        {kKoreanDigital, 10, "일영"},          {kKoreanDigital2, 3, "三"},
        {kKoreanCounting, 10, "십"},           {kKoreanCounting, 11, "십일"},       {kKoreanCounting, 10000, "만"},
        {kKoreanCounting, 20000, "이만"},
        {kKoreanLegal, 1, "하나"},             {kKoreanLegal, 21, "스물하나"},      {kKoreanLegal, 99, "아흔아홉"},
        {kKoreanLegal, 100, "100"},
        {kJapaneseDigitalTenThousand, 12, "一二"}, {kJapaneseDigitalTenThousand, 10005, "一万〇〇〇五"},
    });
}

// Hebrew letters add up, largest first: 123 is 100 + 20 + 3, and 999 is 400 + 400 + 100 + 90 + 9.
// Endings of 15 and 16 are written 9 + 6 and 9 + 7, also after a hundred, as 115 shows.
TEST(ListNumberTextTest, NumeralsAndWordsOfOtherScripts) {
    // Several words change with their place. Thai writes a final one after tens as เอ็ด and has
    // its own form for twenty. Vietnamese changes five after ten (lăm), and one and four after
    // twenty (mốt, tư); it fills an empty tens place with lẻ, and in 1005 names the empty hundreds
    // too. Hindi has separate words below one hundred, such as the one for 99, so they can't be
    // put together from tens and units.
    expectAll({
        {kHebrew1, 1, "א"},        {kHebrew1, 10, "י"},       {kHebrew1, 15, "טו"},      {kHebrew1, 16, "טז"},
        {kHebrew1, 115, "קטו"},    {kHebrew1, 123, "קכג"},    {kHebrew1, 500, "תק"},     {kHebrew1, 999, "תתקצט"},
        {kHebrew1, 1000, "1000"},
        {kThaiCounting, 1, "หนึ่ง"},  {kThaiCounting, 10, "สิบ"},  {kThaiCounting, 11, "สิบเอ็ด"},
        {kThaiCounting, 20, "ยี่สิบ"}, {kThaiCounting, 21, "ยี่สิบเอ็ด"}, {kThaiCounting, 100, "หนึ่งร้อย"},
        {kThaiCounting, 0, "ศูนย์"},  {kThaiCounting, 1000000, "หนึ่งล้าน"},
        {kVietnameseCounting, 1, "một"},        {kVietnameseCounting, 10, "mười"},
        {kVietnameseCounting, 15, "mười lăm"},  {kVietnameseCounting, 21, "hai mươi mốt"},
        {kVietnameseCounting, 24, "hai mươi tư"}, {kVietnameseCounting, 101, "một trăm lẻ một"},
        {kVietnameseCounting, 1005, "một nghìn không trăm lẻ năm"}, {kVietnameseCounting, 0, "không"},
        {kHindiCounting, 1, "एक"},  {kHindiCounting, 10, "दस"},  {kHindiCounting, 99, "निन्यानबे"},
        {kHindiCounting, 101, "एक सौ एक"}, {kHindiCounting, 2000, "दो हज़ार"},
    });
}

}  // namespace
