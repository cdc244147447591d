/*
 * Builds one shared starting row set and answers questions about a row's cells. The margin look-up
 * goes through the checked cell look-up, which falls back on a cell of that shared set.
 */
#include "model/records/cell/XRow.h"

#include <algorithm>
#include <cstring>

#include "model/records/RecordFields.h"
#include "model/records/RecordTables.h"

bool equalXRow(const XRow& a, const XRow& b) {
    return equalRecords(kXRowTable, &a, &b);
}

bool equalXRows(const XRows& a, const XRows& b) {
    return equalRecords(kXRowsTable, &a, &b);
}

namespace {

XRow cellWithoutBorders() {
    XRow cell = kDefaultCell;
    cell.tcBorders = {kBorderNotGiven, kBorderNotGiven, kBorderNotGiven,
                      kBorderNotGiven, kBorderNotGiven, kBorderNotGiven};
    return cell;
}

}  // namespace

const XRows& freshRowSet() {
    static const XRows fresh = [] {
        XRows rows;
        // XRows has no initialisers of its own, so each field not set below owes its zero to this
        // call.
        std::memset(&rows, 0, sizeof rows);
        rows.tblStyleRowBandSize = 1;
        rows.tblStyleColBandSize = 1;
        rows.shd = kDefaultShading;
        rows.defRow = cellWithoutBorders();
        for (XRow& cell : rows.cells) cell = cellWithoutBorders();
        return rows;
    }();
    return fresh;
}

const XRow& emptyCell() {
    return freshRowSet().cells[0];
}

const XRow& cellOfRow(const XRows& rows, int index) {
    // A stored count of 70 is taken as 65 and one of -1 as 0, so the index test below cannot pass
    // the array's end.
    const int inUse = std::clamp<int>(rows.rows, 0, kMaxRowCells);
    return index >= 0 && index < inUse ? rows.cells[index] : emptyCell();
}

std::int32_t firstCellLeftMargin(const XRows& rows) {
    const WidthSpec& own = cellOfRow(rows, 0).tcMar.left;
    if (own.type == kWidthTwips) return own.w;
    if (rows.tblCellMar.left.type == kWidthTwips) return rows.tblCellMar.left.w;
    return kUsualCellSideMargin;
}
