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

void CellCursor::enterRow(std::int32_t number) {
    nextColumn = 1;
    columnPast = false;
    if (number > kMaxSheetRow) {
        rowPast = true;
    } else if (number > 0) {
        row = number;
        rowPast = false;
    } else if (!rowPast) {
        // A row without a number after the last row follows it off the sheet.
        if (row < kMaxSheetRow) ++row;
        else rowPast = true;
    }
}

CellPosition CellCursor::place(const char* reference) {
    CellPosition position;
    bool beyondSheet = false;
    if (reference != nullptr) parseCellRef(reference, &position, &beyondSheet);
    return settle(position, beyondSheet);
}

CellPosition CellCursor::place(std::string_view reference) {
    CellPosition position;
    bool beyondSheet = false;
    parseCellRef(reference, &position, &beyondSheet);
    return settle(position, beyondSheet);
}

// A position without a usable column or row takes the next column of the current row; one past the
// sheet's edge, and the cells that would follow it there, take none.
CellPosition CellCursor::settle(CellPosition position, bool beyondSheet) {
    if (beyondSheet) {
        // Which part lies beyond: the one parsed as 0 beside a usable other.
        if (position.column > 0) {
            rowPast = true;
        } else {
            if (position.row > 0) row = position.row;
            rowPast = false;
            columnPast = true;
        }
        return CellPosition{};
    }
    if (position.column > 0 && position.row > 0) {
        rowPast = false;
        columnPast = false;
    } else if (rowPast || columnPast || nextColumn > kMaxSheetColumn) {
        columnPast = !rowPast;
        return CellPosition{};
    } else {
        position.row = row > 0 ? row : 1;
        position.column = nextColumn;
    }
    row = position.row;
    nextColumn = position.column + 1;
    return position;
}
