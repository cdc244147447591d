/*
 * Turns a list number and its format code into label text by finding the code in one constant
 * table of function pointers. Writers that take only a number, or that need a letter case or a
 * digit set, are wrapped in small templates to share the row signature, while letterSequence and
 * ideographCounting take the code and look it up again themselves. A writer returns an empty
 * string for a number it cannot write, and listNumberText then falls back to decimal.
 */
#include "export/numbering/ListNumberText.h"

#include "export/numbering/NumberFormatCodes.h"
#include "export/numbering/NumberSystems.h"

namespace {

using numbersystem::ideographCounting;
using numbersystem::letterSequence;

// How each format writes a number; a format whose system is a family's table passes its own code on.
struct FormatRow {
    std::int16_t format;
    // Receives the matched code again, which lets one function serve many rows. A plain function
    // pointer holds no state, so the table can be constexpr.
    std::u16string (*write)(std::int32_t value, std::int16_t format);
};

// Fits a one-argument writer to the row signature and drops the code. The writer is a template
// argument, so each one yields a function of its own to point to.
template <std::u16string (*Write)(std::int32_t)>
std::u16string writtenBy(std::int32_t value, std::int16_t) {
    return Write(value);
}
template <bool Upper>
std::u16string romanIn(std::int32_t value, std::int16_t) {
    return numbersystem::roman(value, Upper);
}
// Digits must be a zero-terminated array with static storage, holding zero to nine in order: the
// view made from the pointer ends at the terminator, and substitutedDigits returns nothing unless
// it has exactly ten units.
template <const char16_t* Digits>
std::u16string digitsOf(std::int32_t value, std::int16_t) {
    return numbersystem::substitutedDigits(value, Digits);
}

constexpr char16_t kFullWidthDigits[] = u"０１２３４５６７８９";
constexpr char16_t kDevanagariDigits[] = u"०१२३४५६७८९";
constexpr char16_t kThaiDigits[] = u"๐๑๒๓๔๕๖๗๘๙";

// Each code has one row, so the order of rows does not matter. A row that names letterSequence or
// ideographCounting also needs its code handled there, or the label comes out in decimal.
constexpr FormatRow kFormats[] = {
    {numberformat::kDecimal, writtenBy<numbersystem::decimal>},
    {numberformat::kDecimalHalfWidth, writtenBy<numbersystem::decimal>},
    {numberformat::kDecimalZero, writtenBy<numbersystem::zeroPadded>},
    {numberformat::kNumberInDash, writtenBy<numbersystem::inDash>},
    {numberformat::kHex, writtenBy<numbersystem::hex>},
    {numberformat::kDecimalFullWidth, digitsOf<kFullWidthDigits>},
    {numberformat::kDecimalFullWidth2, digitsOf<kFullWidthDigits>},
    {numberformat::kHindiNumbers, digitsOf<kDevanagariDigits>},
    {numberformat::kThaiNumbers, digitsOf<kThaiDigits>},
    {numberformat::kUpperRoman, romanIn<true>},
    {numberformat::kLowerRoman, romanIn<false>},
    {numberformat::kOrdinal, writtenBy<numbersystem::englishOrdinal>},
    {numberformat::kCardinalText, writtenBy<numbersystem::englishCardinalText>},
    {numberformat::kOrdinalText, writtenBy<numbersystem::englishOrdinalText>},
    {numberformat::kHebrew1, writtenBy<numbersystem::hebrewNumeral>},
    {numberformat::kThaiCounting, writtenBy<numbersystem::thaiCounting>},
    {numberformat::kVietnameseCounting, writtenBy<numbersystem::vietnameseCounting>},
    {numberformat::kHindiCounting, writtenBy<numbersystem::hindiCounting>},
    {numberformat::kUpperLetter, letterSequence},
    {numberformat::kLowerLetter, letterSequence},
    {numberformat::kRussianLower, letterSequence},
    {numberformat::kRussianUpper, letterSequence},
    {numberformat::kHebrew2, letterSequence},
    {numberformat::kArabicAlpha, letterSequence},
    {numberformat::kArabicAbjad, letterSequence},
    {numberformat::kHindiVowels, letterSequence},
    {numberformat::kHindiConsonants, letterSequence},
    {numberformat::kThaiLetters, letterSequence},
    {numberformat::kChicago, letterSequence},
    {numberformat::kAiueo, letterSequence},
    {numberformat::kAiueoFullWidth, letterSequence},
    {numberformat::kIroha, letterSequence},
    {numberformat::kIrohaFullWidth, letterSequence},
    {numberformat::kGanada, letterSequence},
    {numberformat::kChosung, letterSequence},
    {numberformat::kDecimalEnclosedCircle, letterSequence},
    {numberformat::kDecimalEnclosedCircleChinese, letterSequence},
    {numberformat::kDecimalEnclosedFullstop, letterSequence},
    {numberformat::kDecimalEnclosedParen, letterSequence},
    {numberformat::kIdeographEnclosedCircle, letterSequence},
    {numberformat::kIdeographTraditional, letterSequence},
    {numberformat::kIdeographZodiac, letterSequence},
    {numberformat::kIdeographZodiacTraditional, letterSequence},
    {numberformat::kIdeographDigital, ideographCounting},
    {numberformat::kTaiwaneseDigital, ideographCounting},
    {numberformat::kKoreanDigital, ideographCounting},
    {numberformat::kKoreanDigital2, ideographCounting},
    {numberformat::kKoreanLegal, ideographCounting},
    {numberformat::kKoreanCounting, ideographCounting},
    {numberformat::kJapaneseCounting, ideographCounting},
    {numberformat::kJapaneseLegal, ideographCounting},
    {numberformat::kJapaneseDigitalTenThousand, ideographCounting},
    {numberformat::kChineseCounting, ideographCounting},
    {numberformat::kChineseCountingThousand, ideographCounting},
    {numberformat::kChineseLegalSimplified, ideographCounting},
    {numberformat::kTaiwaneseCounting, ideographCounting},
    {numberformat::kTaiwaneseCountingThousand, ideographCounting},
    {numberformat::kIdeographLegalTraditional, ideographCounting},
};

}  // namespace

std::u16string listNumberText(std::int32_t value, std::int16_t format) {
    // Tested first because kNone has no row: without this line it would reach the last return and
    // show a decimal number.
    if (format == numberformat::kNone) return {};
    for (const FormatRow& row : kFormats) {
        if (row.format != format) continue;
        std::u16string text = row.write(value, format);
        // 21 in kDecimalEnclosedCircle is past its twenty symbols and becomes "21"; 0 in
        // kLowerLetter becomes "0".
        return text.empty() ? numbersystem::decimal(value) : text;
    }
    // Codes without a row end here, kBullet among them.
    return numbersystem::decimal(value);
}
