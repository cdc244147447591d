#pragma once
// The first pass over a sheet part: whether its root is a sheet that may hold cells (a worksheet, a dialog
// sheet or a macro sheet: SheetNames.h), whether it holds any cell, the last row and column of a cell
// that holds a value (text outside its formula) or a formula, whether the cells stand in row order, the
// cells that lie outside the grid, and which formula cells were saved with a result and which without. Read
// with a small scanner over the part's bytes when the part keeps to the plain XML it understands, and with
// the parser's event interface otherwise (which also tells why a part is malformed). Either reads the part
// as a stream, piece by piece: a sheet of any size is measured without being held whole.
#include <cstdint>
#include <string>

#include "import/spreadsheet/sheets/SheetExtent.h"
#include "package/PartByteStream.h"
#include "package/xml/XmlReadRefusal.h"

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

// Measures the part again, noting its cells, and answers the total of what each place shows of the shared
// strings whose sizes sizeOf tells. The part was measured well-formed before; a failure to read it raises
// the stream's CFail as measureSheet does.
std::uint64_t placedSharedStringBytes(const PartStreamOpener& open, const SharedStringBytes& sizeOf);
