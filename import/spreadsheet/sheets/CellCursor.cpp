#include "import/spreadsheet/sheets/CellCursor.h"

#include <cstdint>
#include <optional>

#include "package/xml/XmlNodeHelpers.h"

std::int32_t rowNumberOf(std::string_view text) {
    const std::optional<std::int32_t> number =
        parseCheckedInteger(text.data(), static_cast<std::int32_t>(text.size()), 0);
    if (number) return *number;
    return text.starts_with('-') ? 0 : INT32_MAX;
}

void CellCursor::enterRow(std::optional<std::int32_t> number) {
    nextColumn = 1;
    columnPast = false;
    if (!number) {
        // A row without a number follows the row before: off the sheet after the last row, and still
        // off it after a row past the last, whose number no row can follow.
        if (rowSide == GridSide::kPast) return;
        if (row < kMaxSheetRow) {
            ++row;
            rowSide = GridSide::kInside;
        } else {
            rowSide = GridSide::kPast;
        }
    } else if (*number > kMaxSheetRow) {
        rowSide = GridSide::kPast;
    } else if (*number <= 0) {
        // Row 0 lies above the grid; the row after it, without a number, is row 1.
        row = 0;
        rowSide = GridSide::kBefore;
    } else {
        row = *number;
        rowSide = GridSide::kInside;
    }
}

PlacedCell CellCursor::place(const char* reference) {
    CellPosition position;
    GridSide side = GridSide::kInside;
    if (reference != nullptr) parseCellRef(reference, &position, &side);
    return settle(position, side);
}

PlacedCell CellCursor::place(std::string_view reference) {
    CellPosition position;
    GridSide side = GridSide::kInside;
    parseCellRef(reference, &position, &side);
    return settle(position, side);
}

// A position without a usable column or row takes the next column of the current row; one outside the
// grid, and the cells that would follow it there, take none.
PlacedCell CellCursor::settle(CellPosition position, GridSide side) {
    if (side == GridSide::kPast) {
        // Which part lies beyond: the one parsed as 0 beside a usable other.
        if (position.column > 0) {
            rowSide = GridSide::kPast;
        } else {
            if (position.row > 0) row = position.row;
            rowSide = GridSide::kInside;
            columnPast = true;
        }
        return {CellPosition{}, GridSide::kPast};
    }
    if (side == GridSide::kBefore) {
        // As a row past the last, named by a cell: the row counted so far stays for the rows that follow.
        rowSide = GridSide::kBefore;
        columnPast = false;
        return {CellPosition{}, GridSide::kBefore};
    }
    if (position.column > 0 && position.row > 0) {
        rowSide = GridSide::kInside;
        columnPast = false;
    } else if (rowSide != GridSide::kInside) {
        return {CellPosition{}, rowSide};
    } else if (columnPast || nextColumn > kMaxSheetColumn) {
        columnPast = true;
        return {CellPosition{}, GridSide::kPast};
    } else {
        position.row = row > 0 ? row : 1;
        position.column = nextColumn;
    }
    row = position.row;
    nextColumn = position.column + 1;
    return {position, GridSide::kInside};
}
