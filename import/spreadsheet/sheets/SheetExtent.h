#pragma once
// What the first pass over a sheet part finds (SheetMeasure.h): the place of its last cell, its cells out of
// order or outside the grid, its formula cells with and without a result, and the shared-string text its
// cells show. The pass's two readers, the scanner (SheetScanner.h) and the parser's handlers, fill it alike
// through one tracker (SheetExtentTracker.h).
#include <cstdint>
#include <functional>

#include "import/spreadsheet/sheets/CellReference.h"

// Formula cells of one kind in a sheet: how many, and the first in row order, wherever the part writes
// it. A cell past the sheet has no place and is not counted.
struct FormulaCells {
    std::int64_t count = 0;
    CellPosition first;

    void add(const CellPosition& cell);
    bool operator==(const FormulaCells&) const = default;
};

struct SheetExtent {
    std::int32_t lastColumn = 0;
    std::int32_t lastRow = 0;
    // The part holds at least one cell ("c"), empty or not: a sheet of rows alone holds none, and is no
    // sheet of the conversion.
    bool hasCells = false;
    // Every cell of the part stands after the one before it, in row order; false once a cell comes
    // before, or at, the place of an earlier one (the walk then gathers the part's cells first).
    bool inOrder = true;
    // Cells holding a value that lie outside the grid (CellCursor.h), above its first row (row 0) or
    // past its last column or row: they have no place in it, so a sheet with any is refused rather than
    // converted without them, or with them moved onto other cells' places.
    std::int64_t cellsBeforeTheSheet = 0;
    std::int64_t cellsPastTheSheet = 0;
    // Formula cells that hold no result beside their formula (SheetExtentTracker.h): a program that
    // writes formulas without computing them leaves these empty, and the conversion tells so.
    FormulaCells withoutResult;
    // Formula cells that hold the result their workbook stored: a workbook that asks to be recalculated
    // when it is opened may have stored results that are stale (a program that writes 0 for every
    // formula asks so), and the conversion tells so.
    FormulaCells withStoredResult;
    // The text the sheet's shared-string cells show, in bytes, as the measure was told each string's
    // (SharedStringBytes): what the sheet's story will hold of them at least. Counted only for a cell of type
    // "s" with a place in the sheet whose value is a plain index; 0 when the measure was told no sizes. A
    // part out of order may write a place twice, and counts both (PlacedSharedStrings.h counts each place
    // once).
    std::uint64_t sharedStringBytes = 0;

    bool operator==(const SheetExtent&) const = default;
};

// The bytes of text the shared string at an index shows (0 for an index the table does not hold).
using SharedStringBytes = std::function<std::uint64_t(std::uint64_t index)>;
