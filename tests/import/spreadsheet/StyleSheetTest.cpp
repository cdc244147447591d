// The style sheet: which cell format a cell gets (its own "s", a row's "s" with "customFormat", its
// column's "style", format 0), each format its cell xf alone whatever its apply flags, number formats by
// id, and the fonts of the formats.
#include <gtest/gtest.h>
#include <libxml/parser.h>

#include <string>

#include "foundation/CFail.h"
#include "import/spreadsheet/styles/CStyleSheet.h"
#include "model/records/character/XForm.h"

namespace {

// The parser gives a null document for text it cannot parse, and that null goes to the constructor
// unchecked. The failure test at the end relies on this for its empty text.
CStyleSheet styleSheetOf(const std::string& xml) {
    xmlDoc* document = xmlReadMemory(xml.data(), static_cast<int>(xml.size()), "styles.xml", nullptr, 0);
    return CStyleSheet(document, "");
}

// The tests name formats by their place in cellXfs, counted from 0, so an xf added in the middle
// shifts their numbers. The line breaks between the xf elements are text nodes, which must not be
// counted as formats.
const std::string kStyles =
    "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
    "<numFmts><numFmt numFmtId=\"14\" formatCode=\"yyyy-mm-dd\"/><numFmt numFmtId=\"200\" formatCode=\"0.0\"/></numFmts>"
    "<fonts><font><sz val=\"11\"/><name val=\"Calibri\"/></font>"
    "<font><b val=\"1\"/><i val=\"0\"/><u/><sz val=\"10.5\"/><vertAlign val=\"superscript\"/><name val=\"Arial\"/></font></fonts>"
    "<cellStyleXfs><xf numFmtId=\"200\" fontId=\"1\"/><xf numFmtId=\"200\" fontId=\"1\" applyNumberFormat=\"0\"/>"
    "</cellStyleXfs>"
    "<cellXfs>\n  <xf numFmtId=\"0\" fontId=\"0\"/>\n  <xf numFmtId=\"14\"/>\n  <xf xfId=\"0\"/>\n"
    "  <xf numFmtId=\"14\" applyNumberFormat=\"0\"/>\n  <xf numFmtId=\"999\" fontId=\"7\"/>\n"
    "  <xf numFmtId=\"200\" fontId=\"1\" xfId=\"1\" applyNumberFormat=\"false\" applyFont=\"0\"/>\n"
    "</cellXfs></styleSheet>";

TEST(StyleSheet, ACellTakesItsOwnFormatThenItsRowsThenItsColumnsThenFormatZero) {
    CStyleSheet sheet = styleSheetOf(kStyles);
    const struct {
        const char* title;
        // Indexes into cellXfs, with -1 where that level names no format. They stand in the order
        // of the call, the reverse of precedence: in the case 2, 1, -1 the row's format 1 wins
        // over the column's format 2, which is General.
        std::int32_t column, row, cell;
        // An empty code stands for General.
        const char16_t* code;
    } cases[] = {
        {"the cell's own", 2, 3, 1, u"yyyy-mm-dd"},
        {"the row's", 2, 1, -1, u"yyyy-mm-dd"},
        {"the column's", 1, -1, -1, u"yyyy-mm-dd"},
        {"format 0", -1, -1, -1, u""},
        {"a workbook code under a built-in id replaces it", -1, -1, 1, u"yyyy-mm-dd"},
        {"a cell format without a number format is General, whatever its named style's", -1, -1, 2, u""},
        {"applyNumberFormat 0 changes nothing shown", -1, -1, 3, u"yyyy-mm-dd"},
        {"applyNumberFormat false over a style that does not apply its own", -1, -1, 5, u"0.0"},
        {"an id neither built in nor defined is General", -1, -1, 4, u""},
        {"an index past the list gives the default format", -1, -1, 40, u""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        EXPECT_EQ(sheet.selectCellStyle(c.column, c.row, c.cell).numFmt.formatCode, c.code);
    }
}

// A cell format's own font, applyFont="0" or not; never its named style's.
TEST(StyleSheet, FontsGiveTheirFaceSizeAndName) {
    CStyleSheet sheet = styleSheetOf(kStyles);
    const CFont& own = sheet.resolveStyle(5).font;
    EXPECT_EQ(own.name, "Arial");
    EXPECT_EQ(own.faceFlags(), kFaceBold | kFaceSuperscript) << "i val=0 clears; u without val leaves none";
    // Sizes are in tenths of a point: 11 is held as 110, but 10.5 as 100, its half point dropped.
    EXPECT_EQ(own.size, 100) << "whole points";
    // Format 2 has no fontId, and its named style has font 1, Arial, so a font taken from the
    // style would show here.
    EXPECT_EQ(sheet.resolveStyle(2).font.name, "Calibri") << "font 0, not the named style's";
    EXPECT_EQ(sheet.resolveStyle(4).font.name, "") << "a font id past the list keeps the default font";
    // Stops the test here if the count is wrong, before a font is fetched by index.
    ASSERT_EQ(sheet.fontCount(), 2u);
    EXPECT_EQ(sheet.fontAt(0).size, 110);
}

TEST(StyleSheet, APartThatIsNoStyleSheetFailsWith22) {
    for (const char* xml : {"<other/>", ""}) {
        SCOPED_TRACE(xml);
        try {
            styleSheetOf(xml);
            // Without this line a constructor that threw nothing would let the test pass.
            ADD_FAILURE() << "no failure";
        } catch (const CFail& failure) {
            EXPECT_EQ(failure.error, 22);
        }
    }
}

}  // namespace
