// Sections chosen by their conditions ("[<=9999999]###-####;(###) ###-####"): which section a value takes,
// how it writes the value's sign, and what a value no section takes shows.
#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>

#include "foundation/encoding/Utf8Codec.h"
#include "import/spreadsheet/numberformat/ExFormat.h"
#include "tests/import/spreadsheet/FormatCases.h"

namespace formattest {
namespace {

FormattedCell formattedCell(const char* code, double value) {
    return ExFormat(0, utf8ToUtf16String(code)).formatCellValue(value);
}

TEST(FormatConditionTest, AValueTakesTheFirstSectionWhoseConditionItMeets) {
    expectTexts({
        {"[<=9999999]###-####;(###) ###-####", 5551234567, "(555) 123-4567"},
        {"[<=9999999]###-####;(###) ###-####", 5551234, "555-1234"},
        {"[<100]\"low\";[>=100]\"high\"", 150, "high"},
        {"[<100]\"low\";[>=100]\"high\"", 50, "low"},
        {"[=1]\"one\";[=2]\"two\";0", 1, "one"},
        {"[=1]\"one\";[=2]\"two\";0", 2, "two"},
        {"[=1]\"one\";[=2]\"two\";0", 7, "7"},
        {"[<1000]0\" g\";0.0,\" kg\"", 1500, "1.5 kg"},
        {"[<1000]0\" g\";0.0,\" kg\"", 500, "500 g"},
        {"[>100][Red]0.0;[Blue]0.00", 50, "50.00"},
        {"[>100][Red]0.0;[Blue]0.00", 150, "150.0"},
        {"[Red][>100]0.0;0.00", 150, "150.0"},
        {"[<>5]\"a\"0;\"b\"0", 5, "b5"},
        {"[>=100]\"a\"0;[>=10]\"b\"0;\"c\"0", 50, "b50"},
        {"[>=100]\"a\"0;[>=10]\"b\"0;\"c\"0", 5, "c5"},
        // Limits written with a point, an exponent, a sign or spaces.
        {"[>1.5]\"a\";\"b\"", 2, "a"},
        {"[> 1.5]\"a\";\"b\"", 1.5, "b"},
        {"[>1e3]\"a\";\"b\"", 2000, "a"},
        {"[>-1.5]\"a\";\"b\"", -1, "a"},
    });
}

// A second section without a condition takes what the first leaves; with a third section after it, the
// negative values only, and the third the rest. "[>0]" before a last second section keeps zero.
TEST(FormatConditionTest, ASectionWithoutAConditionTakesWhatTheOthersLeave) {
    expectTexts({
        {"[>5]0;\"b\"0", 3, "b3"},
        {"[>5]0;\"b\"0", 0, "b0"},
        {"[>5]0;0;\"z\"0", 3, "z3"},
        {"[>5]0;0;\"z\"0", -3, "3"},
        {"[>5]0;0;\"z\"0", 0, "z0"},
        {"[>0]\"a\"0;\"b\"0", 0, "a0"},
        {"[>0]\"a\"0;\"b\"0;\"c\"0", 0, "c0"},
        {"[<0]\"a\"0;\"b\"0;\"c\"0", 5, "c5"},
        {"[<=-1]\"m\"0;0;\"z\"0", -0.5, "1"},
    });
}

// The first section writes the sign unless it is meant for the negative values; the second and third
// write the value without it.
TEST(FormatConditionTest, OnlyTheFirstSectionWritesTheSignUnlessItIsForNegatives) {
    expectTexts({
        {"[<=9999999]###-####;(###) ###-####", -5, "--5"},
        {"[<1000]0\" g\";0.0,\" kg\"", -500, "-500 g"},
        {"[<-100]\"a\"0", -500, "-a500"},
        {"[<>5]\"a\"0;\"b\"0", -5, "-a5"},
        {"[<0]\"a\"0;\"b\"0;\"c\"0", -5, "-a5"},  // the second section is for negatives too
        {"[<0]\"neg\"0;0", -5, "neg5"},
        {"[<=0]\"a\"0;\"b\"0", -3, "a3"},
        {"[<0]0;[>0]0;\"z\"", -4, "4"},
        {"[>100][Red]0.0;[Blue]0.00", -50, "50.00"},
        {"[>100]0;(0)", -5, "(5)"},
        {"[>5]0;[<-5]0;\"mid\"0", -3, "mid3"},
        {"[=1]\"one\";[=2]\"two\";0", -7, "7"},
    });
}

TEST(FormatConditionTest, AValueNoSectionTakesShowsInGeneralWithoutItsSign) {
    expectTexts({
        {"[>100]0.00", 5.5, "5.5"},
        {"[>100]0.00", -5.5, "5.5"},
        {"[<0]\"a\"0", 0, "0"},
        {"[=1]\"one\";[=2]\"two\"", 7, "7"},
        {"[=1]\"one\";[=2]\"two\"", -0.25, "0.25"},
        {"[>100]0;[>50]\"b\"0", 20, "20"},
    });
    EXPECT_EQ(formattedCell("[>100][Red]0", 5).colour, kNoFormatColour);
}

TEST(FormatConditionTest, TheColourIsTheChosenSections) {
    EXPECT_EQ(formattedCell("[>100][Red]0.0;[Blue]0.00", 150).colour, 2);
    EXPECT_EQ(formattedCell("[>100][Red]0.0;[Blue]0.00", -150).colour, 4);
    EXPECT_EQ(formattedCell("[>100][Red]0.0;[Blue]0.00", 50).colour, 4);
}

// One format writes a whole column: a section read for one value must not be taken for another value of
// the same sign that the conditions send elsewhere.
TEST(FormatConditionTest, OneFormatChoosesAgainForEachValue) {
    const ExFormat phone(0, u"[<=9999999]###-####;(###) ###-####");
    const ExFormat grams(0, u"[<1000]0\" g\";0.0,\" kg\"");
    struct Step {
        const ExFormat& format;
        double value;
        const char* text;
    };
    for (const Step& step : {Step{phone, 5551234, "555-1234"}, Step{phone, 5551234567, "(555) 123-4567"},
                             Step{phone, 5554321, "555-4321"}, Step{grams, 1500, "1.5 kg"},
                             Step{grams, 500, "500 g"}, Step{grams, 2500, "2.5 kg"}}) {
        EXPECT_EQ(utf16ToUtf8String(step.format.formatCellValue(step.value).text), step.text) << step.value;
    }
}

// A condition whose limit is no number, one on the second section alone, or one on the third: the code
// cannot be used and the cell shows General.
TEST(FormatConditionTest, UnusableConditionsFallBackToGeneral) {
    for (const char* code : {"[>abc]0", "[>]0", "[>1e999]0", "[>5x]0", "[>12345678901234567890123456789012345678901]0",
                             "0;[<-5]\"b\"0", "\"p\"0;[>5]\"n\"0;\"z\"0",
                             "[>100]\"a\"0;\"b\"0;[<0]\"c\"0"}) {
        const FormattedCell cell = formattedCell(code, -8);
        EXPECT_EQ(utf16ToUtf8String(cell.text), "-8") << code;
        EXPECT_TRUE(cell.fellBack) << code;
    }
}

// The section a format names for a value is the one its cells are written with: conditions, not the
// value's sign alone, decide it. A chooser by sign would give "(###) ###-####" to no value of the phone
// code and the first section to 3 under "[>5]0;0;\"z\"0".
TEST(FormatConditionTest, TheSectionNamedForAValueIsTheOneItIsWrittenWith) {
    struct SectionCase {
        std::uint16_t formatId;
        const char* code;
        double value;
        const char* section;  // null: no section takes the value
    };
    const SectionCase cases[] = {
        {0, "[<=9999999]###-####;(###) ###-####", 5551234567, "(###) ###-####"},
        {0, "[<=9999999]###-####;(###) ###-####", 5551234, "[<=9999999]###-####"},
        {0, "[>5]0;0;\"z\"0", 3, "\"z\"0"},
        {0, "[>5]0;0;\"z\"0", -3, "0"},
        {0, "[<0]\"a\";[>0]\"b\"", 0, nullptr},
        {0, "0.0;(0.0);\"-\"", -2, "(0.0)"},
        {0, "0.0;(0.0);\"-\"", 0, "\"-\""},
        {0, "0.0;", -2, ""},
        {2, "", -2, "0.00"},
        {0, "", 5, nullptr},
        {0, "0.0", std::numeric_limits<double>::quiet_NaN(), nullptr},
    };
    for (const SectionCase& c : cases) {
        const ExFormat format(c.formatId, utf8ToUtf16String(c.code));
        const std::optional<std::u16string_view> section = format.sectionFor(c.value);
        ASSERT_EQ(section.has_value(), c.section != nullptr) << "code '" << c.code << "' value " << c.value;
        if (section) {
            EXPECT_EQ(utf16ToUtf8String(std::u16string(*section)), c.section) << "code '" << c.code << "' value " << c.value;
        }
    }
}

}  // namespace
}  // namespace formattest
