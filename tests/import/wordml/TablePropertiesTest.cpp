// Table, row and cell properties as the row-end marks carry them to the storage.
#include "foundation/FieldMask.h"
#include "model/records/ChangeMask.h"
#include "tests/import/wordml/WordMLImportSupport.h"

namespace wordmltest {
namespace {

// Each test here builds WordprocessingML by hand, imports it as a whole document and checks the
// row definitions stored at the row ends, so a value must survive both reading and storing to
// pass.
class TablePropertiesTest : public WordMLImportTest {
protected:
    // Returns one definition per table row, in story order, taken from the paragraph rules flagged
    // as the last cell of a row. A failed import or an absent table story gives an empty vector,
    // not a test failure, so callers assert the size before indexing.
    std::vector<XRows> rowEnds(const std::string& table) {
        std::vector<XRows> rows;
        if (import(wordDocument(table)) != 0) return rows;
        const auto loaded = story(storykind::kTable);
        // The bound leaves the last rule entry unread, and the null test lives in the condition so
        // that an absent story skips the loop.
        for (std::int32_t i = 0; loaded != nullptr && i + 1 < loaded->ruleCount; ++i) {
            if (loaded->rules[i].lastCellOfRow == 1) rows.push_back(loaded->rules[i].rows);
        }
        return rows;
    }
};

// A table cell of one paragraph of text, its properties (the content of its w:tcPr) given.
std::string cellWithTcPr(const std::string& text, const std::string& properties = "") {
    // The w:tcPr element is written even when no properties are given, so a plain cell here has an
    // empty w:tcPr, not none.
    return "<w:tc><w:tcPr>" + properties + "</w:tcPr><w:p><w:r><w:t>" + text + "</w:t></w:r></w:p></w:tc>";
}

// Merge fields hold 2 where a merge starts (restart), 1 where it continues and 0 where the cell
// names none. The input mixes w:vmerge with w:vMerge and w:hmerge with w:hMerge, so both spellings
// have to be read alike.
TEST_F(TablePropertiesTest, MergedCellsKeepTheirSpansAndMerges) {
    const std::string table =
        "<w:tbl><w:tblPr/><w:tr>" + cellWithTcPr("a", "<w:gridSpan w:val=\"2\"/>") +
        cellWithTcPr("b", "<w:vmerge w:val=\"restart\"/>") + "</w:tr><w:tr>" +
        cellWithTcPr("c", "<w:hmerge w:val=\"restart\"/>") + cellWithTcPr("", "<w:hMerge/>") +
        cellWithTcPr("", "<w:vMerge w:val=\"continue\"/>") + "</w:tr><w:tr>" + cellWithTcPr("d") + cellWithTcPr("e") +
        cellWithTcPr("", "<w:vmerge/>") + "</w:tr></w:tbl>";
    const auto ends = rowEnds(table);
    ASSERT_EQ(ends.size(), 3u);
    EXPECT_EQ(ends[0].cells[0].gridSpan, 2);
    EXPECT_EQ(ends[0].cells[1].vmerge, 2);
    EXPECT_EQ(ends[1].cells[0].hmerge, 2);
    EXPECT_EQ(ends[1].cells[1].hmerge, 1);
    EXPECT_EQ(ends[1].cells[2].vmerge, 1);
    EXPECT_EQ(ends[2].cells[0].vmerge, 0);
    EXPECT_EQ(ends[2].cells[2].vmerge, 1) << "a merge without a value continues the range";
    EXPECT_EQ(changeMaskNumber(ends[0].changeBits), 0u) << "a document cell's properties set no bit";
}

// val="0", "false" and "off" turn an on/off property off; without "val" it is on.
TEST_F(TablePropertiesTest, OnOffPropertiesReadTheirValue) {
    // A null value stands for the attribute being left out, which differs from an empty one.
    const struct {
        const char* value;
        std::int16_t expected;
    } cases[] = {{nullptr, 1}, {"1", 1}, {"on", 1}, {"true", 1}, {"0", 0}, {"false", 0}, {"off", 0}};
    for (const auto& test : cases) {
        const std::string val = test.value != nullptr ? std::string(" w:val=\"") + test.value + "\"" : "";
        SCOPED_TRACE(val);
        // The same value goes onto a table, two row and one cell property, so each level's reading
        // is checked in one import.
        const auto ends = rowEnds("<w:tbl><w:tblPr><w:bidiVisual" + val + "/></w:tblPr><w:tr><w:trPr><w:cantSplit" + val +
                                  "/><w:tblHeader" + val + "/></w:trPr>" + cellWithTcPr("x", "<w:noWrap" + val + "/>") +
                                  "</w:tr></w:tbl>");
        ASSERT_EQ(ends.size(), 1u);
        EXPECT_EQ(ends[0].bidiVisual, test.expected);
        EXPECT_EQ(ends[0].cantSplit, test.expected);
        EXPECT_EQ(ends[0].tblHeader, test.expected);
        EXPECT_EQ(ends[0].cells[0].noWrap, test.expected);
    }
}

TEST_F(TablePropertiesTest, TableValuesAndTheirChangeBits) {
    const auto ends = rowEnds(
        "<w:tbl><w:tblPr><w:tblLook w:val=\"04A0\"/><w:tblOverlap w:val=\"overlap\"/><w:tblStyleRowBandSize/>"
        "<w:tblStyleColBandSize w:val=\"3\"/><w:tblLayout w:type=\"fixed\"/><w:tblpPr w:tblpX=\"-120\"/></w:tblPr>"
        "<w:tr><w:trPr><w:gridBefore w:val=\"2\"/><w:gridAfter w:val=\"99999\"/></w:trPr>" + cellWithTcPr("x") +
        "</w:tr><w:tr><w:tblPrEx><w:tblOverlap w:val=\"never\"/></w:tblPrEx>" + cellWithTcPr("y") + "</w:tr></w:tbl>");
    ASSERT_EQ(ends.size(), 2u);
    const XRows& first = ends[0];
    // The look is read as hexadecimal: "04A0" gives 0x4A0, that is 1184.
    EXPECT_EQ(first.tblLook, 0x4A0);
    EXPECT_EQ(first.tblOverlap, 0) << "only Never sets the overlap";
    EXPECT_EQ(first.tblStyleRowBandSize, 1) << "a band size without a value";
    EXPECT_EQ(first.tblStyleColBandSize, 3);
    EXPECT_EQ(first.tblpPr.floatingTable, 1);
    EXPECT_EQ(first.tblpPr.tblpX, -120);
    EXPECT_EQ(first.gridBefore, 2);
    EXPECT_EQ(first.gridAfter, 0) << "a value that does not fit is ignored";
    // Bit 3 is set though the overlap stayed 0: a bit records that the property was given, not
    // that its value changed.
    for (const int bit : {2, 3, 7, 19, 24, 26}) EXPECT_EQ(testMaskBit(first.changeBits, bit), 1) << bit;
    for (const int bit : {6, 27}) EXPECT_EQ(testMaskBit(first.changeBits, bit), 0) << bit;
    // The exception replaces the table's properties for its row, and its bits are the only ones.
    EXPECT_EQ(ends[1].tblOverlap, 1);
    EXPECT_EQ(testMaskBit(ends[1].changeBits, 3), 1);
    // Bit 24 was set in the first row by the table's own properties, and must not carry over into
    // a row that has a w:tblPrEx.
    EXPECT_EQ(testMaskBit(ends[1].changeBits, 24), 0);
}

TEST_F(TablePropertiesTest, CellWidthsShadingsAndDiagonalBorders) {
    const auto ends = rowEnds("<w:tbl><w:tr>" +
                              cellWithTcPr("x",
                                           "<w:tcW w:w=\"2400\" w:type=\"dxa\"/><w:shd w:val=\"clear\" w:fill=\"FF0000\"/>"
                                           "<w:tcBorders><w:insideH w:val=\"single\"/><w:tl2br w:val=\"single\" w:sz=\"8\"/>"
                                           "</w:tcBorders>") +
                              "</w:tr></w:tbl>");
    ASSERT_EQ(ends.size(), 1u);
    const XRow& only = ends[0].cells[0];
    EXPECT_EQ(only.tcW.w, 2400);
    // Colour parts are stored in 16 bits, so the fill's FF becomes 0xFFFF and 00 stays 0.
    EXPECT_EQ(only.shd.patternFill.red, 0xFFFF);
    EXPECT_EQ(only.shd.patternFill.green, 0);
    // A border type of -1 marks a slot that no border was read into.
    EXPECT_NE(only.tcBorders.insideH.borderType, -1) << "the fifth slot holds the diagonal from top left";
    EXPECT_EQ(only.tcBorders.insideV.borderType, -1) << "a cell's insideH is not read";
    EXPECT_EQ(only.tcBorders.top.borderType, -1);
}

TEST_F(TablePropertiesTest, ACellIsDescribedByItsOwnPropertiesNotANestedTables) {
    // The span of 4 sits only on the inner cell; if the search for cell properties went down into
    // nested tables, the outer cell would wrongly show it.
    const std::string inner = "<w:tbl><w:tr>" + cellWithTcPr("in", "<w:gridSpan w:val=\"4\"/>") + "</w:tr></w:tbl>";
    const auto ends = rowEnds("<w:tbl><w:tr><w:tc>" + inner + "<w:p/></w:tc></w:tr></w:tbl>");
    ASSERT_FALSE(ends.empty());
    // The rows field counts the cells of the row, here the single outer one.
    EXPECT_EQ(ends[0].rows, 1);
    EXPECT_EQ(ends[0].cells[0].gridSpan, 0);
}

}  // namespace
}  // namespace wordmltest
