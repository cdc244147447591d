#pragma once
// The shared-string text a sheet part out of row order really shows: the walk places each cell at its
// reference and keeps the later of two cells at one place (GatheredSheetCells.h), so a place written
// twice shows only what its last cell shows, which may be a shorter string, a number or nothing. The
// measure's own sum counts every shared-string cell and is exact only for a part in order; for one out of
// order, the cells are noted with their places and each place counted once.
//
// A note takes 24 bytes a cell, counted against the memory budget; the gathered walk would keep far more
// for the same cells, so a sheet whose notes cannot be kept could not be converted either.
#include <cstdint>
#include <vector>

#include "foundation/memory/CountedAllocator.h"
#include "import/spreadsheet/sheets/CellReference.h"

class PlacedSharedStrings {
public:
    // The cell the part writes next stands at position (inside the grid) and shows bytes of shared-string
    // text (0 for any other cell). Never raises, as it is called from inside the XML library's handlers:
    // without memory for the note, the total is unknown.
    void add(const CellPosition& position, std::uint64_t bytes) noexcept;
    // What the last cell at each place shows, summed; UINT64_MAX when a note could not be kept.
    std::uint64_t total();

private:
    struct Note {
        std::uint64_t place;  // row and column in one number, in row order
        std::uint64_t order;  // the cell's place in the part: of two at one place, the later wins
        std::uint64_t bytes;
    };
    std::vector<Note, CountedAllocator<Note>> notes;  // in the part's order
    bool incomplete = false;
};
