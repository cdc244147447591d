// The definition of a table row written where the row ends: its row words, its cells' words and right
// edges, the borders a cell takes from its table, and the cell shading.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "model/records/ValueRecords.h"
#include "model/records/cell/XRow.h"
#include "model/records/character/XForm.h"
#include "model/records/paragraph/XRule.h"
#include "model/story/StoryKinds.h"
#include "tests/export/rtf/RTFEmitterHarness.h"

namespace rtftest {
namespace {

// A fixed-width row of `cells` cells over a grid of 400-twip columns, borders all left to the table.
XRows gridRow(std::int16_t cells) {
    XRows rows{};
    rows.styleTag = -1;
    rows.grid.numOfColumns = kMaxGridColumns;
    // The last of the 65 columns ends at 26000, which still fits 16 bits.
    for (int i = 0; i < kMaxGridColumns; ++i) rows.grid.columnRightPos[i] = static_cast<std::int16_t>((i + 1) * 400);
    rows.rows = cells;
    // All cells of the array are prepared, not just the first `cells`, so a test can raise the
    // count afterwards and still find valid cells.
    for (XRow& cell : rows.cells) {
        cell = kDefaultCell;
        cell.gridSpan = 1;
        XTblBorders& own = cell.tcBorders;
        // Type -1 leaves a side to the table. The inside borders keep their default, since in a
        // cell they are the diagonals and have no table border to fall back on.
        for (BorderSpec* b : {&own.top, &own.left, &own.bottom, &own.right}) b->borderType = -1;
    }
    return rows;
}

std::string cellEdges(const std::string& written) {
    std::string edges;
    // Collects the number behind each \cellx, with a blank after it. The 6 is the length of that
    // word, and the minus sign is among the accepted characters because an edge can lie left of
    // the margin.
    for (std::size_t at = written.find("\\cellx"); at != std::string::npos; at = written.find("\\cellx", at + 1)) {
        edges += written.substr(at + 6, written.find_first_not_of("-0123456789", at + 6) - at - 6) + " ";
    }
    return edges;
}

// Two rows through one emitter, the first with its fields set, the second with defaults, so
// nothing of the first may carry over. The first row has index 1 of 3 and gets no \lastrow; the
// second has index 2 and does. The last argument of writeRowDefinition says whether the row
// counter moves on.
TEST(RTFRowDefinitionTest, AFloatingRowWithEveryRowWord) {
    EmitterHarness harness;
    harness.placer.rowIndex = 1;
    harness.placer.rowCount = 3;
    XRows rows = gridRow(1);
    rows.styleTag = 4;
    // A distance of 0 writes no word, as the missing top distance shows, and a negative position
    // is written as its size behind a word of its own: -50 becomes \tposnegx50.
    rows.tblpPr = XTblPlacement{1, 100, 200, 0, 400, 2, 3, 4, -50, 1, 75};
    rows.tblOverlap = 1;
    rows.tblHeader = 1;
    rows.tblLayout = 1;
    rows.cantSplit = 1;
    rows.tblW = WidthSpec{kWidthTwips, 5000};
    rows.bidiVisual = 1;
    rows.jc = 1;
    rows.tblInd = WidthSpec{kWidthTwips, 500};
    // An exact height is written as a negative number, -300; a positive \trrh would mean at least
    // that height.
    rows.trHeight = HeightSpec{kHeightExact, 300};
    rows.tblCellSpacing = WidthSpec{kWidthTwips, 20};
    // \trgaph is half the sum of the left and right margins, (100 + 300) / 2 = 200. The bottom
    // margin is not in twips and writes no word.
    rows.tblCellMar = XTblMargins{{kWidthTwips, 10}, {kWidthTwips, 100}, {1, 30}, {kWidthTwips, 300}};
    XRow& cell = rows.cells[0];
    cell.hmerge = 2;
    cell.vmerge = 1;
    cell.textFlow = 2;
    cell.vAlign = 3;
    cell.noWrap = 1;
    cell.tcFitText = 1;
    // The cell's top margin goes out as \clpadl and its left one as \clpadt, crosswise to their
    // names. The right margin is not in twips, so the table's 300 stands in. The table's left edge
    // is the indent less the first cell's own left margin, 500 - 22 = 478, and the cell ends one
    // column further, at 878.
    cell.tcMar = XTblMargins{{kWidthTwips, 11}, {kWidthTwips, 22}, {kWidthTwips, 33}, {1, 44}};
    cell.tcW = WidthSpec{kWidthTwips, 1000};
    harness.emitter().writeRowDefinition(rows, 1);
    EXPECT_EQ(harness.taken(),
              "\\trowd\\itap1\\irow1\\tpvpg\\tphcol\\tposyil\\tposy75\\tposxr\\tposnegx50"
              "\\tdfrmtxtLeft100\\tdfrmtxtRight200\\tdfrmtxtBottom400\\tabsnoovrlp1"
              "\\trhdr\\ts3\\trautofit1\\trkeep\\trftsWidth3\\trwWidth5000\\rtlrow\\trqc"
              "\\tblindtype3\\tblind500\\trrh-300"
              "\\trspdl20\\trspdt20\\trspdb20\\trspdr20\\trspdfl3\\trspdft3\\trspdfb3\\trspdfr3"
              "\\trgaph200\\trleft478\\trpaddl0\\trpaddfl3\\trpaddr0\\trpaddfr3\\trpaddt10\\trpaddft3"
              "\\clmgf\\clvmrg\\cltxbtlr\\clvertalb\\clNoWrap\\clFitText"
              "\\clpadl11\\clpadfl3\\clpadb33\\clpadfb3\\clpadt22\\clpadft3\\clpadr300\\clpadfr3"
              "\\clftsWidth3\\clwWidth1000\\cellx878 ");
    EXPECT_EQ(harness.placer.rowIndex, 2) << "the row counter moves on";

    // With no margins set, 108 twips serve as left and right margin: the table starts at -108 and
    // the cell ends at -108 + 400 = 292. The cell has no width of its own either, so \clwWidth
    // takes the 400 of its grid column.
    harness.emitter().writeRowDefinition(gridRow(1), 0);
    EXPECT_EQ(harness.taken(),
              "\\trowd\\itap1\\irow2\\lastrow\\trftsWidth0\\trwWidth0\\ltrrow\\trql\\tblindtype0\\tblind0\\trrh0"
              "\\trleft-108\\trpaddl0\\trpaddfl3\\trpaddr0\\trpaddfr3\\cltxlrtb\\clvertalt"
              "\\clpadt108\\clpadft3\\clpadr108\\clpadfr3\\clftsWidth3\\clwWidth400\\cellx292 ");
    EXPECT_EQ(harness.placer.rowIndex, 2) << "without advance the counter stays";
}

// A cell's edge is the right end of the last column it spans, plus the indent, less the left
// margin. For spans 1, 2, 1 the columns end at 400, 1200 and 1600, which gives 300, 1100 and 1500.
// Once a span has used up the grid, later cells end at the same edge. Two spans of 32767 would
// overflow a 16-bit column counter.
TEST(RTFRowDefinitionTest, CellEdgesFollowTheSpansAndStayWithinTheGrid) {
    struct EdgeCase {
        const char* what;
        std::int16_t gridColumns;
        std::int16_t cells;
        std::int16_t spans[3];
        std::int32_t indent;
        const char* edges;  // with a left cell margin of 100
    };
    const EdgeCase cases[] = {
        {"spans 1, 2, 1", 4, 3, {1, 2, 1}, 0, "-100 300 1100 1500 "},
        {"an indent moves the table's edge and every cell edge", 4, 3, {1, 2, 1}, 250, "150 550 1350 1750 "},
        {"so does an indent to the left", 4, 3, {1, 2, 1}, -400, "-500 -100 700 1100 "},
        {"a span past the grid ends at its last column", 4, 3, {1, 9, 1}, 0, "-100 300 1500 1500 "},
        {"a huge span", 65, 2, {32767, 32767, 1}, 0, "-100 25900 25900 "},
        {"a grid that claims too many columns reads its 65", 300, 2, {64, 1, 1}, 0, "-100 25500 25900 "},
    };
    for (const EdgeCase& c : cases) {
        EmitterHarness harness;
        XRows rows = gridRow(c.cells);
        rows.grid.numOfColumns = c.gridColumns;
        rows.tblInd = WidthSpec{kWidthTwips, c.indent};
        rows.tblCellMar.left = WidthSpec{kWidthTwips, 100};
        for (int i = 0; i < c.cells; ++i) rows.cells[i].gridSpan = c.spans[i];
        harness.emitter().writeRowDefinition(rows, 1);
        const std::string written = harness.taken();
        // The 7 is the length of "\trleft"; its number runs up to the next backslash. Put in front
        // of the cell edges, it shows that the table and its cells move together.
        const std::size_t left = written.find("\\trleft") + 7;
        const std::string tableEdge = written.substr(left, written.find('\\', left) - left);
        EXPECT_EQ(tableEdge + " " + cellEdges(written), c.edges) << c.what;
    }

    EmitterHarness harness;
    XRows tooMany = gridRow(kMaxRowCells);
    // A count beyond the cell array must be cut to kMaxRowCells, or cells behind its end would be
    // read. The last edge is 26000 less the default margin of 108.
    tooMany.rows = 300;
    harness.emitter().writeRowDefinition(tooMany, 1);
    const std::string edges = cellEdges(harness.taken());
    EXPECT_EQ(std::count(edges.begin(), edges.end(), ' '), kMaxRowCells) << "only the cells a row holds are written";
    EXPECT_EQ(edges.substr(edges.size() - 6), "25892 ");
}

// A side on the outside of the table takes the matching outer border; a side between two cells
// takes insideH or insideV. First and last row are judged by the placer's index and count, not by
// the rows of the story: in the last case row 1 of 2 is last although the story has 9.
TEST(RTFRowDefinitionTest, BordersLeftToTheTableFollowTheCellsPlaceInItsOwnRows) {
    struct PlaceCase {
        const char* what;
        std::int32_t rowIndex;
        std::int32_t rowCount;
        std::int32_t storyRows;  // rows of the story the table sits in
        const char* expected;
    };
    // Table borders by style: top 1, left 2, bottom 3, right 4, insideH 5, insideV 6.
    const PlaceCase cases[] = {
        {"the first of three rows", 0, 3, 0,
         "\\clbrdrt<border 1>\\clbrdrl<border 2>\\clbrdrb<border 5>\\clbrdrr<border 6>|"
         "\\clbrdrt<border 1>\\clbrdrl<border 6>\\clbrdrb<border 5>\\clbrdrr<border 4>|"},
        {"a middle row", 1, 3, 0,
         "\\clbrdrt<border 5>\\clbrdrl<border 2>\\clbrdrb<border 5>\\clbrdrr<border 6>|"
         "\\clbrdrt<border 5>\\clbrdrl<border 6>\\clbrdrb<border 5>\\clbrdrr<border 4>|"},
        {"the last row of a table in a longer story", 1, 2, 9,
         "\\clbrdrt<border 5>\\clbrdrl<border 2>\\clbrdrb<border 3>\\clbrdrr<border 6>|"
         "\\clbrdrt<border 5>\\clbrdrl<border 6>\\clbrdrb<border 3>\\clbrdrr<border 4>|"},
    };
    for (const PlaceCase& c : cases) {
        EmitterHarness harness;
        harness.placer.rowIndex = c.rowIndex;
        harness.placer.rowCount = c.rowCount;
        harness.block.storyRows = c.storyRows;
        XRows rows = gridRow(2);
        BorderSpec* table[] = {&rows.tblBorders.top,     &rows.tblBorders.left,    &rows.tblBorders.bottom,
                               &rows.tblBorders.right,   &rows.tblBorders.insideH, &rows.tblBorders.insideV};
        // The array follows the order of the numbers, so a border number in the output names the
        // table side it came from.
        for (int i = 0; i < 6; ++i) table[i]->borderType = static_cast<std::int16_t>(i + 1);
        harness.emitter().writeRowDefinition(rows, 1);
        std::string borders;
        const std::string written = harness.taken();
        std::size_t at = 0;
        // Keeps just the border words. The text flow word follows a cell's last border, so finding
        // its 9 characters there marks the end of the cell with a bar.
        while ((at = written.find("\\clbrdr", at)) != std::string::npos) {
            const std::size_t end = written.find('>', at) + 1;
            borders += written.substr(at, end - at);
            if (written.compare(end, 9, "\\cltxlrtb") == 0) borders += "|";
            at = end;
        }
        EXPECT_EQ(borders, c.expected) << c.what;
        EXPECT_EQ(written.find("\\lastrow") != std::string::npos, c.rowIndex + 1 == c.rowCount) << c.what;
    }
}

// The cell's own left border wins over the table's. A border of type 0, its own at the bottom or
// the table's at the right, writes no word, whereas -1 in both cell and table still writes one for
// the top. insideH and insideV of a cell come out as the two diagonals, \cldglu and \cldgll.
TEST(RTFRowDefinitionTest, OwnBordersDiagonalsAndTableBordersWithoutAStyle) {
    EmitterHarness harness;
    XRows rows = gridRow(1);
    rows.tblBorders.top.borderType = -1;  // left to a table that has none either
    XRow& cell = rows.cells[0];
    cell.tcBorders.left.borderType = 9;
    cell.tcBorders.bottom.borderType = 0;
    cell.tcBorders.insideH.borderType = 11;
    cell.tcBorders.insideV.borderType = 12;
    harness.emitter().writeRowDefinition(rows, 1);
    const std::string written = harness.taken();
    EXPECT_NE(written.find("\\trpaddfr3\\clbrdrt<border -1>\\clbrdrl<border 9>\\cldglu<border 11>\\cldgll<border 12>"
                           "\\cltxlrtb"),
              std::string::npos)
        << written;
}

// \itap carries the depth. The group is left open here; the brace behind \nestrow closes it when
// the row end is written.
TEST(RTFRowDefinitionTest, ANestedRowOpensItsPropertiesGroup) {
    EmitterHarness harness;
    harness.placer.depth = 2;
    harness.emitter().writeRowDefinition(gridRow(1), 1);
    EXPECT_EQ(harness.taken().rfind("{\\*\\nesttableprops\\trowd\\itap2\\irow0\\lastrow", 0), 0u);
}

// A pattern writes background, foreground and its own word, in that order; types 0, 1 and 1020
// write one colour as background. Type 1 takes the second colour of the spec and 1020 the first.
// An automatic colour becomes black, number 1, as foreground and white, number 8, as background.
TEST(RTFRowDefinitionTest, CellShadingByPatternAndColours) {
    const RGBColor grey{30000, 30000, 30000};
    struct ShadingCase {
        ShadingSpec shading;
        const char* expected;
    };
    const ShadingCase cases[] = {
        {kDefaultShading, ""},
        {{0, grey, grey}, "\\clcbpat2"},
        {{2, kBlack, kWhite}, "\\clcbpat8\\clcfpat1\\clbgdkhor"},
        {{13, kAutoColor, kBlack}, "\\clcbpat1\\clcfpat1\\clbgdcross"},
        {{1, kBlack, grey}, "\\clcbpat2"},
        {{25, kBlack, kAutoColor}, "\\clcbpat8\\clcfpat1\\clshdng50"},
        {{1020, grey, kWhite}, "\\clcbpat2"},
    };
    for (const ShadingCase& c : cases) {
        EmitterHarness harness;
        harness.emitter().writeCellShading(c.shading);
        EXPECT_EQ(harness.taken(), c.expected) << c.shading.patternType;
    }
}

}  // namespace
}  // namespace rtftest

namespace rtftest {
namespace {

// The answers tell the caller what the mark was: 5 a cell, 4 a row end, 9 either of them in a
// nested table, 1 plain text. A row at depth 1 must be defined once, at its start or else at its
// end. A nested row is defined at its end even if its start was announced, because its properties
// group belongs there.
TEST(RTFCellMarkTest, CellsAndRowEndsAtEachDepth) {
    struct MarkCase {
        const char* what;
        std::int16_t depth;
        bool announced;  // the row started with beginTableRow
        std::int16_t cellOfRow;
        std::int16_t lastCellOfRow;
        std::int16_t answer;
        const char* expected;  // each row definition shown as "<row>"
    };
    const MarkCase cases[] = {
        {"a cell", 1, false, 1, 0, 5, "\\cell"},
        {"a row end defines a row not defined at its start", 1, false, 1, 1, 4, "<row>\\row"},
        {"a row defined at its start is not defined again", 1, true, 1, 1, 4, "<row>\\row"},
        {"a nested cell", 2, false, 1, 0, 9, "\\nestcell"},
        {"a nested row is defined at its end only", 2, true, 1, 1, 9, "<row>\\nestrow}"},
        {"a mark outside a table is text", 1, false, 0, 0, 1, ""},
    };
    for (const MarkCase& c : cases) {
        EmitterHarness harness;
        harness.placer.depth = c.depth;
        XRule rule{};
        rule.cellOfRow = c.cellOfRow;
        rule.lastCellOfRow = c.lastCellOfRow;
        rule.rows = gridRow(1);
        XForm form{};
        RTFFieldState fields{};
        if (c.announced) harness.emitter().beginTableRow(rule.rows);
        EXPECT_EQ(harness.placer.rowIndex, 0) << c.what << ": a row's start leaves the counter";
        EXPECT_EQ(harness.emitter().writeControlCode(storycode::kCellEnd, form, rule, fields), c.answer) << c.what;
        std::string written = harness.taken();
        // Replaces a definition from \trowd to the blank behind its \cellx. This relies on the row
        // having one cell, since the first \cellx is then the last. The loop ends because "<row>"
        // holds no \trowd, and a second definition would show up as a second "<row>".
        for (std::size_t definition = written.find("\\trowd"); definition != std::string::npos;
             definition = written.find("\\trowd")) {
            const std::size_t end = written.find(' ', written.find("\\cellx", definition)) + 1;
            written.replace(definition, end - definition, "<row>");
        }
        // Dropping the group's opening leaves its closing brace in the text, so the nested row
        // still has to show that it closed the group.
        const std::string nestedGroup = "{\\*\\nesttableprops";
        if (written.rfind(nestedGroup, 0) == 0) written.erase(0, nestedGroup.size());
        EXPECT_EQ(written, c.expected) << c.what;
        EXPECT_EQ(harness.placer.rowIndex, c.lastCellOfRow) << c.what << ": the row counter moves at a row's end";
    }
}

}  // namespace
}  // namespace rtftest
