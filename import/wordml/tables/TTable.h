#pragma once
// The table whose row is being delivered, for the position of each cell: first or last row, first or
// last cell, and the horizontal and vertical band a cell lies in. It is rebuilt only when a row of
// another table comes (also between an outer and a nested table).
//
// Cell position flags:
//   0x1 first row     0x2 last row      0x4 first cell     0x8 last cell
//   0x10 / 0x20 odd / even row band     0x40 / 0x80 odd / even cell band
//   0x100 first row, last cell   0x200 first row, first cell   0x400 last row, last cell   0x800 last row, first cell
#include <libxml/tree.h>

#include <cstdint>
#include <vector>

#include "foundation/CBase.h"

class TTable : public CBase {
public:
    // Makes the element the current table. Band sizes come with a table style; without one the sizes of
    // the previous table stay. A size below 1 counts as 1.
    void setTable(xmlNode* table, const std::int16_t* rowBandSize, const std::int16_t* colBandSize);
    // The position flags of a direct cell of a direct row; 0 for any other cell.
    std::int32_t getCellPosition(const xmlNode* cell) const;

    const xmlNode* currentTable() const { return table; }

private:
    // Where a direct cell stands: its row, its place among the row's direct cells, and the row's last place;
    // and its position flags, worked out once per table rather than for each paragraph that asks.
    struct CellPlace {
        const xmlNode* cell;
        std::int32_t row;
        std::int32_t column;
        std::int32_t lastCell;
        std::int32_t flags;
    };

    const CellPlace* placeOf(const xmlNode* cell) const;
    std::int32_t positionFlags(const CellPlace& place) const;

    xmlNode* table = nullptr;
    // Every row asks for the place of each of its cells: a search of the places by element, whatever the
    // table's size. Lists kept from table to table cost no allocation per cell, as a map would.
    std::vector<CellPlace> places;          // in document order
    std::vector<std::size_t> placesByCell;  // indexes into places, in the order of their elements
    // Rows ask for their cells in order, and each paragraph of a cell for its cell again: the place found
    // last and the one after it answer most look-ups without a search.
    mutable std::size_t lastFound = 0;
    std::int32_t rowCount = 0;
    std::int16_t rowBandSize = 1;
    std::int16_t colBandSize = 1;
};
