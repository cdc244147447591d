#pragma once
// The sections of a number-format code ("positive;negative;zero;text") and what one section holds.
#include <array>
#include <cstdint>
#include <string_view>

#include "import/spreadsheet/numberformat/FormatSectionInfo.h"
#include "import/spreadsheet/numberformat/FormatText.h"

// Where the second, third and fourth sections begin in the code; 0 when absent.
using SectionStarts = std::array<std::uint16_t, 3>;

// The count of sections (1 to 4). A backslash or an underscore hides the character after it from the
// count; quotes do not. A fifth section fails with 22.
int countSections(std::u16string_view code, SectionStarts& starts);

// The section a value is written with, up to (not including) its own ';': a negative value takes the
// second section, zero the third, others the first; a missing section falls back to the first.
std::u16string_view chooseSection(std::u16string_view code, const SectionStarts& starts, double value);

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

// The unit an elapsed-time bracket counts: 'h', 'm' or 's' for "[h]", "[hh]", "[m]", "[mm]", "[s]" and
// "[ss]" in either case; 0 for any other bracket text (a colour, a condition, a currency).
inline char16_t elapsedUnit(std::u16string_view inside) {
    if (inside.empty() || inside.size() > 2) return 0;
    const char16_t unit = foldDateLetter(inside[0]);
    if (unit != u'h' && unit != u'm' && unit != u's') return 0;
    if (inside.size() == 2 && foldDateLetter(inside[1]) != unit) return 0;
    return unit;
}

// The length of the AM/PM marker ("AM/PM" 5, "A/P" 3, in any case) at `at`; 0 for none.
std::size_t amPmMarkLength(std::u16string_view section, std::size_t at);
