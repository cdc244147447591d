#include "model/records/cell/XRow.h"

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

std::int32_t firstCellLeftMargin(const XRows& rows) {
    if (rows.cells[0].tcMar.left.type == kWidthTwips) return rows.cells[0].tcMar.left.w;
    if (rows.tblCellMar.left.type == kWidthTwips) return rows.tblCellMar.left.w;
    return kUsualCellSideMargin;
}
