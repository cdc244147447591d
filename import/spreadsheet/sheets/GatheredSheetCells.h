#pragma once
// The cells of a worksheet part that does not keep them in row order (B1 before A1, or one place written
// twice), gathered before the walk and handed out in row order: the walk places each cell at its
// reference, and of two cells at one place the later in the part wins, as spreadsheet programs show it.
// A part in order never comes here; it streams. Memory grows with the places kept, never with the
// grid: a cell past the sheet's last row or column holds nothing the walk shows, and is not kept.
#include <cstdint>
#include <functional>
#include <map>

#include "foundation/memory/CountedAllocator.h"
#include "import/spreadsheet/sheets/CellReference.h"
#include "import/spreadsheet/sheets/WorksheetReader.h"

class GatheredSheetCells {
public:
    // Takes every cell nextCell gives, until it answers null; what it raises passes through.
    GatheredSheetCells(const std::function<const SheetCell*()>& nextCell, CellPosition last);

    // The next cell in row order; null after the last.
    const SheetCell* next();

private:
    void gather(const std::function<const SheetCell*()>& nextCell, CellPosition last);

    // By row, then column; counted against the memory budget, as a part of millions of cells out of
    // order keeps them all here.
    using Cells = std::map<std::uint64_t, SheetCell, std::less<>, CountedAllocator<std::pair<const std::uint64_t, SheetCell>>>;
    Cells cells;
    Cells::const_iterator handedOut;
    bool started = false;
};
