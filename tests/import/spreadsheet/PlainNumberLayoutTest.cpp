// A number section recognised as plain is written by copying its printed digits between fixed text;
// that copy must give exactly what the general layout gives by reading the section, for every value
// (signs, zeros, values that round to zero, thousands, texts too long for a cell), and a section the
// copy would get wrong must not be recognised.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "import/spreadsheet/numberformat/ExFormat.h"
#include "import/spreadsheet/numberformat/FormatDigits.h"
#include "import/spreadsheet/numberformat/FormatSection.h"
#include "import/spreadsheet/numberformat/FormatWriters.h"
#include "import/spreadsheet/numberformat/PlainNumberLayout.h"

namespace {

// The digits a cell prints for the section, as the engine prints them for a decimal or whole section.
DigitText printedFor(double value, const FormatSectionInfo& info) {
    DigitText digits;
    if (info.has(formatkind::kDecimal)) printFixed(value, info.fractionDigits, digits);
    else printRoundedWhole(value, digits);
    return digits;
}

// The text a layout writes; nullopt when it fails (a text too long for a cell).
template <typename Layout>
std::optional<std::u16string> laidOut(Layout layout) {
    try {
        FormatText out;
        layout(out);
        return std::u16string(out.view());
    } catch (const CFail&) {
        return std::nullopt;
    }
}

TEST(PlainNumberLayout, WritesWhatTheGeneralLayoutWrites) {
    const std::u16string_view codes[] = {
        u"0",         u"0.00",      u"#,##0",           u"#,##0.00",         u"0%",          u"0.0%",
        u"#,##0.00_)", u"(#,##0)",  u"\"$\"#,##0.00",   u"0.00\" kg\"",      u"[Red]-0.0",   u"$ #,##0 \\x",
        u"_(0.000_)", u"+0",        u"0.0000000000",    u"[Blue]#,##0.00%",  u"\\#0",        u"-#,##0.0 %",
        // Spaces' widths and fills after any character, one beyond the BMP included.
        u"_-#,##0.00\\ \"€\"_-", u"0_€", u"0_😀", u"*😀#,##0", u"\\😀0",
    };
    const double values[] = {0,      0.5,   -0.5,    0.004,   -0.004,   5,       -5,     999.995, -999.995,
                             1234.5, -1234567.891, 0.125, 2.5,  1e15,     -1e20,   123456789012.345, 1e250};
    for (const std::u16string_view code : codes) {
        const FormatSectionInfo info = parseSection(code);
        const std::optional<PlainNumberLayout> layout = readPlainNumberLayout(code, info);
        ASSERT_TRUE(layout) << std::string(code.begin(), code.end());
        for (const double value : values) {
            const std::optional<std::u16string> plain = laidOut([&](FormatText& out) {
                DigitText digits = printedFor(value, info);
                writePlainNumber(*layout, digits, info, out);
            });
            const std::optional<std::u16string> general = laidOut([&](FormatText& out) {
                DigitText digits = printedFor(value, info);
                applyNumberFormat(value, digits, code, info, out);
            });
            EXPECT_EQ(plain, general) << std::string(code.begin(), code.end()) << " value " << value;
        }
    }
}

TEST(PlainNumberLayout, SectionsThatPlaceDigitsOrTheMinusThemselvesAreNotPlain) {
    const std::u16string_view codes[] = {
        u"#.00",          // no digit before the point for values below one
        u"0.0#",          // trailing zeros dropped
        u"0.00?",         // spaces for missing decimals
        u"00",            // a whole part padded with zeros
        u"0.",            // a point the printed digits do not have
        u"#,##0,",        // scaled by a thousand
        u"0.00E+00",      // an exponent
        u"# ?/?",         // a fraction
        u"[$\u20AC-407]0.00",  // a currency that writes the minus before itself
        u"0\"open",       // quoted text left open
        u"General",       // no placeholders at all
        u"0_",            // a spacing mark without its character
        u"yyyy-mm-dd",    // a date
        u"0 0",           // two runs of placeholders
    };
    for (const std::u16string_view code : codes) {
        FormatSectionInfo info;
        try {
            info = parseSection(code);
        } catch (const CFail&) {
            continue;
        }
        EXPECT_FALSE(readPlainNumberLayout(code, info)) << std::string(code.begin(), code.end());
    }
}

// "_x" writes one space on either side of the digits, "*x" nothing, each taking the whole character.
TEST(PlainNumberLayout, SpaceWidthsWriteOneSpaceAndFillsNothing) {
    struct LayoutCase {
        std::u16string_view code;
        std::u16string_view before;
        std::u16string_view after;
    };
    for (const LayoutCase& c : {LayoutCase{u"_(#,##0.00_)", u" ", u" "}, {u"_-* #,##0\\ \"€\"_-", u" ", u" € "},
                                {u"0_😀", u"", u" "}, {u"*😀0", u"", u""}, {u"\\_0\\_", u"_", u"_"}}) {
        const std::optional<PlainNumberLayout> layout = readPlainNumberLayout(c.code, parseSection(c.code));
        ASSERT_TRUE(layout) << std::string(c.code.begin(), c.code.end());
        EXPECT_EQ(layout->before, c.before);
        EXPECT_EQ(layout->after, c.after);
    }
}

TEST(PlainNumberLayout, FormatsShowTheSameTextThroughEverySection) {
    // The engine keeps what it read of each section; each sign still takes its own section.
    const ExFormat format(0, u"#,##0.00_);[Red](#,##0.00);\"zero\";@");
    EXPECT_EQ(format.formatCellValue(1234.5).text, u"1,234.50 ");
    EXPECT_EQ(format.formatCellValue(-1234.5).text, u"(1,234.50)");
    EXPECT_EQ(format.formatCellValue(0).text, u"zero");
    EXPECT_EQ(format.formatCellValue(0.001).text, u"0.00 ");
    EXPECT_EQ(format.formatCellValue(1234.5).text, u"1,234.50 ");
}

}  // namespace
