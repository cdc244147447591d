#include <gtest/gtest.h>

#include <cstring>

#include "model/records/cell/XRow.h"
#include "model/records/paragraph/XRule.h"

namespace {

// A paragraph record is copied up to its last cell in use: a copy of a row of no cells over a record
// that held a row with cells keeps the old cells past the count, and a reader of cell 0 must not see them.
TEST(XRowCells, ARowOfNoCellsCopiedOverARowWithCellsReadsAsEmpty) {
    static XRule held;
    static XRule noCells;
    initXRule(&held);
    held.rows.rows = 2;
    held.rows.cells[0].tcMar.left = {kWidthTwips, 500};
    held.rows.cells[0].gridSpan = 2;
    initXRule(&noCells);
    noCells.rows.rows = 0;

    copyXRule(&held, &noCells);
    ASSERT_EQ(held.rows.cells[0].gridSpan, 2) << "the copy stops at the last cell in use";
    EXPECT_TRUE(equalXRow(cellOfRow(held.rows, 0), emptyCell()));
    EXPECT_EQ(firstCellLeftMargin(held.rows), kUsualCellSideMargin);
    held.rows.tblCellMar.left = {kWidthTwips, 230};
    EXPECT_EQ(firstCellLeftMargin(held.rows), 230) << "the table's margin, not the old first cell's";
}

TEST(XRowCells, OnlyTheCellsInUseAreAnsweredFromTheRecord) {
    static XRows rows;
    std::memset(&rows, 0x5A, sizeof rows);
    for (int i = 0; i < kMaxRowCells; ++i) rows.cells[i].gridSpan = static_cast<std::int16_t>(i + 1);
    struct Case {
        std::int16_t count;
        int index;
        bool fromRecord;
    };
    const Case cases[] = {
        {2, 0, true},   {2, 1, true},    {2, 2, false},  {2, -1, false},
        {0, 0, false},  {-3, 0, false},  // a negative count has no cells
        {999, 64, true}, {999, 65, false},  // a count past the capacity covers the record, no further
    };
    for (const Case& c : cases) {
        rows.rows = c.count;
        const XRow& cell = cellOfRow(rows, c.index);
        if (c.fromRecord) {
            EXPECT_EQ(&cell, &rows.cells[c.index]) << c.count << " cells, index " << c.index;
        } else {
            EXPECT_TRUE(equalXRow(cell, emptyCell())) << c.count << " cells, index " << c.index;
        }
    }
}

TEST(XRowCells, TheFirstCellsLeftMarginIsItsOwnElseItsTablesElseTheUsualOne) {
    struct Case {
        const char* what;
        WidthSpec own;
        WidthSpec table;
        std::int32_t expected;
    };
    const Case cases[] = {
        {"its own", {kWidthTwips, 144}, {kWidthTwips, 230}, 144},
        {"its table's", {1, 144}, {kWidthTwips, 230}, 230},
        {"the usual one", {1, 144}, {0, 230}, kUsualCellSideMargin},
    };
    for (const Case& c : cases) {
        XRows rows = freshRowSet();
        rows.rows = 1;
        rows.cells[0].tcMar.left = c.own;
        rows.tblCellMar.left = c.table;
        EXPECT_EQ(firstCellLeftMargin(rows), c.expected) << c.what;
    }
}

}  // namespace
