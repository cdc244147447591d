// The number-format engine's elapsed-time brackets, AM/PM letters and the year code e:
// (format code, value) -> the text a cell shows.
#include <gtest/gtest.h>

#include <string>

#include "foundation/encoding/Utf8Codec.h"
#include "import/spreadsheet/numberformat/ExFormat.h"
#include "tests/import/spreadsheet/FormatCases.h"

namespace formattest {
namespace {

constexpr double kSecond = 1.0 / 86400;
constexpr double kMinute = 1.0 / 1440;

// A bracketed unit counts every hour, minute or second since serial 0; the units after it stay within
// their own range, and the bracket's letters give its least width.
TEST(ElapsedTimeFormatTest, BracketedUnitsCountTheWholeTime) {
    expectTexts({
        {"[mm]:ss", 15 * kMinute, "15:00"},
        {"[mm]", 15 * kMinute, "15"},
        {"[ss]", 15 * kMinute, "900"},
        {"[s]", 15 * kMinute, "900"},
        {"[m]:ss.00", 3725 * kSecond, "62:05.00"},
        {"[mm]:ss", 1.5, "2160:00"},
        {"[s]", 2.5, "216000"},
        {"[hh]:mm", 1.5, "36:00"},
        {"[hh]", 0.25, "06"},
        {"[mm]:ss", 5 * kSecond, "00:05"},
        {"[h] mm", 0.1, "2 24"},
        {"[h]:mm:ss.000", 1.00000001, "24:00:00.001"},
        {"[ss].00", 1.5 * kSecond, "01.50"},
        {"[s].00", 1.5 * kSecond, "1.50"},
        // Upper-case letters are the same units.
        {"[M]:SS", 0.01, "14:24"},
        {"[SS]", 0.01, "864"},
        {"[HH]:MM", 1.5, "36:00"},
    });
}

// The time rounds to the smallest unit shown; the larger units count only what is whole after that.
TEST(ElapsedTimeFormatTest, TheSmallestUnitShownRoundsAndTheLargerOnesCarry) {
    expectTexts({
        {"[mm]:ss", 59.9999 * kSecond, "01:00"},
        {"[m]:ss", 59.9999 * kSecond, "1:00"},
        {"[ss]", 59.6 * kSecond, "60"},
        {"[h]:mm:ss", 0.9999999, "24:00:00"},
        {"[m]:ss.0", 119.96 * kSecond, "2:00.0"},
        {"[m]:ss.0", 119.94 * kSecond, "1:59.9"},
        // A bracket alone counts whole units: the seconds below it round, the unit does not.
        {"[m]", 30 * kSecond, "0"},
        {"[h]", 0.99, "23"},
    });
}

TEST(ElapsedTimeFormatTest, ElapsedUnitsDoNotDependOnTheDateSystem) {
    setWorkbookDate1904(true);
    const FormattedCell minutes = ExFormat(0, u"[mm]:ss").formatCellValue(1.5);
    const FormattedCell seconds = ExFormat(0, u"[s]").formatCellValue(0.5);
    setWorkbookDate1904(false);
    EXPECT_EQ(minutes.text, u"2160:00");
    EXPECT_EQ(seconds.text, u"43200");
}

// A/P and a/p show one letter in the case written; AM/PM and A/P make a time of their own.
TEST(ElapsedTimeFormatTest, AmPmLettersKeepTheCaseWritten) {
    expectTexts({
        {"A/P", 0.5, "P"},
        {"a/p", 0.5, "p"},
        {"A/P", 0.25, "A"},
        {"a/p", 0.25, "a"},
        {"AM/PM", 0.75, "PM"},
        {"h A/P", 0.75, "6 P"},
        {"A/P h", 0.9, "P 9"},
        {"yyyy A/P", 39961.6, "2009 P"},
        {"dd/mm/yyyy a/p", 39961.2, "28/05/2009 a"},
    });
}

// The code e is the year in full, in either case and next to the other date codes.
TEST(ElapsedTimeFormatTest, TheYearCodeShowsTheFullYear) {
    expectTexts({
        {"e", 39961, "2009"},
        {"E", 39961, "2009"},
        {"d/m/e", 39961, "28/5/2009"},
        {"e-mm-dd", 39961, "2009-05-28"},
        {"e", 1, "1900"},
        {"mmm e", 2958465, "Dec 9999"},
    });
    // A number's exponent is still an exponent.
    EXPECT_EQ(utf16ToUtf8String(ExFormat(0, u"0.00E+00").formatCellValue(12345).text), "1.23E+04");
    EXPECT_EQ(utf16ToUtf8String(ExFormat(0, u"0.0e+0").formatCellValue(12345).text), "1.2e+4");
}

// A letter read as a date or time beside a number's digits makes no date: that cell shows General.
TEST(ElapsedTimeFormatTest, AYearOrAmPmBesideDigitsFallsBackToGeneral) {
    for (const char16_t* code : {u"Ref 0", u"e 0", u"AM/PM 0", u"0 A/P"}) {
        const FormattedCell cell = ExFormat(0, code).formatCellValue(5);
        EXPECT_EQ(cell.text, u"5") << utf16ToUtf8String(code);
        EXPECT_TRUE(cell.fellBack) << utf16ToUtf8String(code);
    }
    // After the digits the letter is no year either: the cell shows the bare number.
    EXPECT_EQ(utf16ToUtf8String(ExFormat(0, u"0 e").formatCellValue(5).text), "5");
}

}  // namespace
}  // namespace formattest
