/*
 * Counts cells and keeps the earliest by row, then column, in whatever order they come.
 */
#include "import/spreadsheet/sheets/SheetExtent.h"

void FormulaCells::add(const CellPosition& cell) {
    const bool beforeFirst = cell.row < first.row || (cell.row == first.row && cell.column < first.column);
    if (count == 0 || beforeFirst) first = cell;
    ++count;
}
