#include "import/spreadsheet/sheets/CellsShownInGeneral.h"

#include "import/PartProblems.h"

CellsShownInGeneral::CellsShownInGeneral() : teller(warnCellsShownInGeneral) {}

void CellsShownInGeneral::add(const std::string& sheet, const CellPosition& cell, std::u16string_view code) {
    if (count++ > 0) return;
    firstSheet = sheet;
    first = cell;
    firstCode = code;
}

void CellsShownInGeneral::tell(XParamBlock& block) const {
    if (count == 0) return;
    teller(block, count, firstSheet, formatCellRef(first.column, first.row), firstCode);
}
