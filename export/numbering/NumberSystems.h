#pragma once
// The families of number systems the list numbers are written in, each in a file of its own. Every
// function answers "" for a number its system cannot write; ListNumberText.cpp writes that number in
// decimal. The values are never negative there.
#include <cstdint>
#include <string>

namespace numbersystem {

// Western digits, and the same digits in other scripts' forms, one for one.
std::u16string decimal(std::int32_t value);
// The digits of the value drawn from the ten given (zero first): full-width, Devanagari, Thai …
std::u16string substitutedDigits(std::int32_t value, std::u16string_view digits);
std::u16string hex(std::int32_t value);
std::u16string zeroPadded(std::int32_t value);  // 01 … 09, 10 …
std::u16string inDash(std::int32_t value);      // "- 1 -"

// Roman numerals, 1 to 3999.
std::u16string roman(std::int32_t value, bool upper);

// Alphabets and symbol series (LetterSequences.cpp), by format code; "" for a code that is none.
std::u16string letterSequence(std::int32_t value, std::int16_t format);

// English number words: "1st", "One", "First" (EnglishNumberWords.cpp).
std::u16string englishOrdinal(std::int32_t value);
std::u16string englishCardinalText(std::int32_t value);
std::u16string englishOrdinalText(std::int32_t value);

// The counting systems of Chinese, Japanese and Korean ideographs and of Korean Hangul (IdeographCounting.cpp), by
// format code; "" for a code that is none.
std::u16string ideographCounting(std::int32_t value, std::int16_t format);

std::u16string hebrewNumeral(std::int32_t value);     // hebrew1: letters by value, 1 to 999
std::u16string thaiCounting(std::int32_t value);      // Thai number words
std::u16string vietnameseCounting(std::int32_t value);  // Vietnamese number words
std::u16string hindiCounting(std::int32_t value);     // Hindi number words

}  // namespace numbersystem
