#pragma once
// Where the cells of a worksheet stand as its part is read: a row's "r" gives its number (a row without
// one follows the row before), a cell's "r" its position, and a cell without a usable "r" takes the
// next column of its row. Both passes over a sheet place cells with it, so they agree.
//
// A cell outside the sheet's grid has no place: it is never moved onto another cell's. That is a cell
// whose "r" names row 0 ("A0"), or a column or row past XFD or 1048576; a cell without a usable "r" in a
// row numbered 0 or less, or past the last; and a cell that would follow one of these, or follow the
// last column or row. It is placed at row and column 0, which no cell of the sheet has, with the side of
// the grid it lies on; the first pass refuses a sheet that holds such a cell (SheetMeasure.h).
#include <cstdint>
#include <optional>
#include <string_view>

#include "import/spreadsheet/sheets/CellReference.h"

// A row's "r" as enterRow takes it: a number too big for 32 bits still names a row past the last one
// (read as no number, its cells would have followed the row before); a negative one, however long, is
// a row before the first, as 0 is.
std::int32_t rowNumberOf(std::string_view text);

// Where the cursor put a cell: its position, or row and column 0 for a cell outside the grid.
struct PlacedCell {
    CellPosition position;
    GridSide side = GridSide::kInside;
};

class CellCursor {
public:
    // number: the row's "r" (rowNumberOf), or none when the row has no "r".
    void enterRow(std::optional<std::int32_t> number);
    // reference: the cell's "r", or null.
    PlacedCell place(const char* reference);
    // reference: the cell's "r" as it stands in the part.
    PlacedCell place(std::string_view reference);

private:
    PlacedCell settle(CellPosition position, GridSide side);

    // The last row inside the grid that cells were placed in or that a row named; 0 before the first, so
    // that a first row without a number is row 1.
    std::int32_t row = 0;
    std::int32_t nextColumn = 1;
    // Which side of the grid the row now read lies on (until a row or a cell says where the cells stand
    // again); and whether the cells that follow in this row lie past its last column (until the next row
    // or a cell with a place).
    GridSide rowSide = GridSide::kInside;
    bool columnPast = false;
};
