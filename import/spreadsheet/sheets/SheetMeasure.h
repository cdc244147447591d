#pragma once
// The first pass over a sheet part: whether its root is a sheet that may hold cells (a worksheet, a dialog
// sheet or a macro sheet: SheetNames.h), whether it holds any cell, the last row and column of a cell
// that holds a value (text outside its formula) or a formula, whether the cells stand in row order, the
// cells that lie outside the grid, and which formula cells were saved with a result and which without. Read
// with a small scanner over the part's bytes when the part keeps to the plain XML it understands, and with
// the parser's event interface otherwise (which also tells why a part is malformed). Either reads the part
// as a stream, piece by piece: a sheet of any size is measured without being held whole.
#include <cstdint>
#include <functional>
#include <string>

#include "import/spreadsheet/sheets/CellReference.h"
#include "package/PartByteStream.h"
#include "package/xml/XmlReadRefusal.h"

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

class PlacedSharedStrings;

// kWorksheet: the root is a worksheet, dialog sheet or macro sheet, whose cells the extent measures;
// kNotAWorksheet: any other root (a chart sheet, a theme, a worksheet of another namespace).
enum class SheetMeasureResult { kWorksheet, kNotAWorksheet, kMalformed };

// error: why the part is malformed (the parser's message and line, or what the read's guards refused, told
// also in *refusal when one is given: XmlReadGuard.h). The part is read through open, piece by piece, and
// opened again for the parser when the scanner leaves it to the parser, which reads it piece by piece too;
// a failure to read it raises the stream's CFail, and Stop heard while the parser reads raises CFail
// kStopQuietly. With sharedStringBytes,
// the extent's sharedStringBytes sums what the shared-string cells show; with placed as well, every cell
// inside the grid is noted there with its place and what it shows.
SheetMeasureResult measureSheet(const PartStreamOpener& open, SheetExtent* extent, std::string* error,
                                XmlReadRefusal* refusal = nullptr, const SharedStringBytes* sharedStringBytes = nullptr,
                                PlacedSharedStrings* placed = nullptr);
SheetMeasureResult measureSheet(const char* bytes, std::int32_t size, SheetExtent* extent, std::string* error,
                                XmlReadRefusal* refusal = nullptr, const SharedStringBytes* sharedStringBytes = nullptr);
// The same pass always through the parser, over the part in memory: what the scanner's answers, and the
// streamed parser's, are held against.
SheetMeasureResult measureSheetWithParser(const char* bytes, std::int32_t size, SheetExtent* extent, std::string* error,
                                          XmlReadRefusal* refusal = nullptr,
                                          const SharedStringBytes* sharedStringBytes = nullptr,
                                          PlacedSharedStrings* placed = nullptr);
// The parser's pass over the rest of a stream, never holding the part whole; what reading it raises is let
// through.
SheetMeasureResult measureSheetWithParser(PartByteStream& stream, SheetExtent* extent, std::string* error,
                                          XmlReadRefusal* refusal = nullptr,
                                          const SharedStringBytes* sharedStringBytes = nullptr,
                                          PlacedSharedStrings* placed = nullptr);
