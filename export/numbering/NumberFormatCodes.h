/*
 * Names the format codes that listNumberText matches against its table and that the letter and
 * ideograph writers match again. The values are those of the list table, so renumbering one would
 * make stored lists show in another format.
 */
#pragma once
// The number formats of a list level as the list table codes them (XListLevel::levelNfc). The codes are
// those the RTF list table writes as \levelnfc, so a reader of either output knows the same list.
#include <cstdint>

namespace numberformat {
constexpr std::int16_t kDecimal = 0;
constexpr std::int16_t kUpperRoman = 1;
constexpr std::int16_t kLowerRoman = 2;
constexpr std::int16_t kUpperLetter = 3;
constexpr std::int16_t kLowerLetter = 4;
constexpr std::int16_t kOrdinal = 5;
constexpr std::int16_t kCardinalText = 6;
constexpr std::int16_t kOrdinalText = 7;
constexpr std::int16_t kHex = 8;
constexpr std::int16_t kChicago = 9;
constexpr std::int16_t kIdeographDigital = 10;
constexpr std::int16_t kJapaneseCounting = 11;
constexpr std::int16_t kAiueo = 12;
constexpr std::int16_t kIroha = 13;
constexpr std::int16_t kDecimalFullWidth = 14;
constexpr std::int16_t kDecimalHalfWidth = 15;
constexpr std::int16_t kJapaneseLegal = 16;
// 12345 comes out as 一万二三四五: digits alone, but for the word after the ten thousands.
constexpr std::int16_t kJapaneseDigitalTenThousand = 17;
constexpr std::int16_t kDecimalEnclosedCircle = 18;
// Shares its digit array with kDecimalFullWidth, so both codes give the same text.
constexpr std::int16_t kDecimalFullWidth2 = 19;
constexpr std::int16_t kAiueoFullWidth = 20;
constexpr std::int16_t kIrohaFullWidth = 21;
constexpr std::int16_t kDecimalZero = 22;
// Has no row in listNumberText, which would write the number in decimal; the bullet character
// itself has to come from elsewhere.
constexpr std::int16_t kBullet = 23;
constexpr std::int16_t kGanada = 24;
constexpr std::int16_t kChosung = 25;
constexpr std::int16_t kDecimalEnclosedFullstop = 26;
constexpr std::int16_t kDecimalEnclosedParen = 27;
constexpr std::int16_t kDecimalEnclosedCircleChinese = 28;
constexpr std::int16_t kIdeographEnclosedCircle = 29;
constexpr std::int16_t kIdeographTraditional = 30;
constexpr std::int16_t kIdeographZodiac = 31;
constexpr std::int16_t kIdeographZodiacTraditional = 32;
constexpr std::int16_t kTaiwaneseCounting = 33;
constexpr std::int16_t kIdeographLegalTraditional = 34;
constexpr std::int16_t kTaiwaneseCountingThousand = 35;
constexpr std::int16_t kTaiwaneseDigital = 36;
constexpr std::int16_t kChineseCounting = 37;
constexpr std::int16_t kChineseLegalSimplified = 38;
constexpr std::int16_t kChineseCountingThousand = 39;
// 40 has no name here, so a level with that code counts in decimal.
constexpr std::int16_t kKoreanDigital = 41;
constexpr std::int16_t kKoreanCounting = 42;
constexpr std::int16_t kKoreanLegal = 43;
constexpr std::int16_t kKoreanDigital2 = 44;
// Adds letter values, where kHebrew2 walks the alphabet: 11 is יא here and כ there.
constexpr std::int16_t kHebrew1 = 45;
constexpr std::int16_t kArabicAlpha = 46;
constexpr std::int16_t kHebrew2 = 47;
constexpr std::int16_t kArabicAbjad = 48;
constexpr std::int16_t kHindiVowels = 49;
constexpr std::int16_t kHindiConsonants = 50;
constexpr std::int16_t kHindiNumbers = 51;
constexpr std::int16_t kHindiCounting = 52;
constexpr std::int16_t kThaiLetters = 53;
constexpr std::int16_t kThaiNumbers = 54;
constexpr std::int16_t kThaiCounting = 55;
constexpr std::int16_t kVietnameseCounting = 56;
constexpr std::int16_t kNumberInDash = 57;
constexpr std::int16_t kRussianLower = 58;
constexpr std::int16_t kRussianUpper = 59;
// The one code that gives an empty label. It needs the 16-bit type, as 255 does not fit a signed
// byte.
constexpr std::int16_t kNone = 255;
}  // namespace numberformat
