#pragma once
// Where the cells of a worksheet stand as its part is read: a row's "r" gives its number (a row without
// one follows the row before), a cell's "r" its position, and a cell without a usable "r" takes the
// next column of its row. Both passes over a sheet place cells with it, so they agree.
//
// A cell past the sheet's last column or row (its "r" beyond XFD or 1048576, a row numbered beyond the
// last, a row or cell that would follow the last one) has no place: it is never moved onto another
// cell's. It is placed at row and column 0, which no cell of the sheet has, and the first pass refuses
// a sheet that holds such a cell (SheetMeasure.h).
#include <cstdint>
#include <string_view>

#include "import/spreadsheet/sheets/CellReference.h"

// A row's "r" as enterRow takes it: a number too big for 32 bits still names a row past the last one
// (read as no number, its cells would have followed the row before); a negative or missing one is 0.
std::int32_t rowNumberOf(std::string_view text);

class CellCursor {
public:
    // number: the row's "r", or 0 when it has none or an unusable one.
    void enterRow(std::int32_t number);
    // reference: the cell's "r", or null.
    CellPosition place(const char* reference);
    // reference: the cell's "r" as it stands in the part.
    CellPosition place(std::string_view reference);

private:
    CellPosition settle(CellPosition position, bool beyondSheet);

    std::int32_t row = 0;
    std::int32_t nextColumn = 1;
    // The row now read lies past the sheet's last row (until a row or a cell says where the cells stand
    // again); the cells that follow in this row lie past its last column (until the next row or a cell
    // with a place).
    bool rowPast = false;
    bool columnPast = false;
};
