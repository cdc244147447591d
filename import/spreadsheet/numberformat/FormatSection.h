#pragma once
// The sections of a number-format code ("positive;negative;zero;text") and what one section holds.
#include <array>
#include <cstdint>
#include <string_view>

#include "import/spreadsheet/numberformat/FormatSectionInfo.h"
#include "import/spreadsheet/numberformat/FormatText.h"

// Where the second, third and fourth sections begin in the code; 0 when absent.
using SectionStarts = std::array<std::uint16_t, 3>;

// The count of sections (1 to 4). A backslash, an underscore or a fill mark hides the character after it
// from the count; quotes do not. A fifth section fails with 22.
int countSections(std::u16string_view code, SectionStarts& starts);

// The text of section number (0 to 3), up to its own ';'. A missing section is empty; so is an empty one
// ("0;"), which starts at the code's end.
std::u16string_view sectionText(std::u16string_view code, const SectionStarts& starts, std::size_t number);

// A section's condition, such as "[<=9999999]" or "[>-1.5]": the section is for the values that meet it.
struct SectionCondition {
    enum class Test : std::uint8_t { none, less, lessOrEqual, greater, greaterOrEqual, equal, notEqual };
    Test test = Test::none;
    double limit = 0;

    bool metBy(double value) const;
};

// The condition in a section's brackets; Test::none when it has none. A limit that is not a number fails
// with 22.
SectionCondition readSectionCondition(std::u16string_view section);

// Which of the number sections (0 to 2) a value is written with, and whether that section writes the
// value's sign, read once for a code.
//
// Without conditions a negative value takes the second section and zero the third (a missing one falls
// back to the first), and the second section writes the value without its sign, as its own text does.
// With a condition on the first section (and on the second, or not) a value takes the first section whose
// condition it meets; a second section without a condition takes what the first leaves, or with a third
// section after it the negative values; the third section takes the rest. A value no section takes is
// written in General without its sign. A section chosen by a condition writes the sign only when it is
// the first and not meant for negative values ("[<0]a;[>0]b" is, "[<0]a;b;c" is not, nor a lone "[<0]a"): the second and
// third sections write the value without it. A condition on the second section alone, or on the third,
// fails with 22.
class SectionRule {
public:
    static constexpr int kNoSection = -1;

    SectionRule() = default;
    // count: the code's sections for numbers, the text section left out ("0;@" has one).
    SectionRule(std::u16string_view code, const SectionStarts& starts, int count);

    // The section number for value, or kNoSection.
    int sectionFor(double value) const;
    // Whether the section writes a negative value without its minus sign.
    bool dropsSign(int section) const;

private:
    int numberSections = 1;
    SectionCondition first;
    SectionCondition second;
};

// Reads the kinds of token and the placeholder counts of one section; fails with 22 for a
// contradictory section (scaling commas before more digits, a signed or over-long written denominator,
// a numerator with more placeholders than the integer part, more than 255 placeholders in a part).
FormatSectionInfo parseSection(std::u16string_view section);

// The step of a scientific section's exponent: an integer part of several placeholders that begins
// with '#' ("##0.0E+0") writes an exponent that is a multiple of its count of placeholders, with one
// to that many digits before the point (engineering notation); 1 for any other section.
int exponentStep(std::u16string_view section, const FormatSectionInfo& info);

// The code position just after the quoted text that starts at position, or the end.
std::size_t skipQuoted(std::u16string_view code, std::size_t position);
// Writes the quoted text that starts at position without its quotes; answers the position of its
// closing quote (the code's last position when it has none).
std::size_t writeQuoted(std::u16string_view code, std::size_t position, FormatText& out);
// The position of the ']' that closes the bracket at position, or the end.
std::size_t findClosingBracket(std::u16string_view code, std::size_t position);

inline bool isDigitPlaceholder(char16_t c) {
    return c == u'#' || c == u'0' || c == u'?';
}

// Date and time letters read alike in either case, as workbooks write them ("DD-MMM-YYYY", "HH:MM"):
// D, M, Y, H and S as their lower-case letters; any other character as itself.
inline char16_t foldDateLetter(char16_t c) {
    switch (c) {
    case u'D': case u'M': case u'Y': case u'H': case u'S': return static_cast<char16_t>(c - u'A' + u'a');
    default: return c;
    }
}

// The unit an elapsed-time bracket counts: 'h', 'm' or 's' for a run of one letter ("[h]", "[mm]",
// "[sss]") in either case, its count padded to the run's length; 0 for any other bracket text (a colour, a
// condition, a currency, "[hm]").
inline char16_t elapsedUnit(std::u16string_view inside) {
    if (inside.empty()) return 0;
    const char16_t unit = foldDateLetter(inside[0]);
    if (unit != u'h' && unit != u'm' && unit != u's') return 0;
    for (const char16_t c : inside)
        if (foldDateLetter(c) != unit) return 0;
    return unit;
}

// Whether a code character hides the one after it from reading: an escape ('\\'), a space's width ('_')
// or a column's fill ('*'), none of which is a code of its own.
inline bool hidesNextCharacter(char16_t c) {
    return c == u'\\' || c == u'_' || c == u'*';
}

// The locale id a currency or locale bracket names: the hexadecimal digits after the last '-' of "$-407",
// "$€-407" or "$-1010409"; 0 for any other bracket text and for digits that are no id.
std::uint32_t bracketLocaleId(std::u16string_view inside);

// The currency text a currency bracket writes: what stands between its '$' and its first '-' ("USD" of
// "$USD-409", "€" of "$€-407"); empty for a bracket without one ("$-407") and for any other bracket text.
std::u16string_view bracketCurrencyText(std::u16string_view inside);

// Whether a bracket asks for native numerals ("[DBNum1]" to "[DBNum9]", in any case).
bool isNativeNumeralBracket(std::u16string_view inside);

// The length of the run of one letter, in either case, that starts at `at` ("aaaa" 4); 0 past the end.
std::size_t letterRunLength(std::u16string_view section, std::size_t at);

// Whether a weekday code starts at `at`: "aaa" (the short name) or "aaaa" and longer (the full name), in
// either case.
bool isWeekdayRun(std::u16string_view section, std::size_t at);

// Whether the locale's calendar counts its years by eras (Japanese: "ggg e" shows "令和 5").
bool countsEras(std::uint32_t localeId);

// The length of the AM/PM marker ("AM/PM" 5, "A/P" 3, in any case) at `at`; 0 for none.
std::size_t amPmMarkLength(std::u16string_view section, std::size_t at);
