/*
 * Turns a table element into a flat list of its direct cells, each with the flags for its place,
 * and answers look-ups from that list. setTable has to come first: it walks the rows in document
 * order, fills in the last place of each row, sorts an index by element pointer and only then
 * works out the flags. getCellPosition goes through placeOf, which tries the place found last and
 * its neighbour before a binary search. Band sizes outlive a change of table, while places, row
 * count and last place found start over.
 */
#include "import/wordml/tables/TTable.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <numeric>
#include <vector>

#include "package/xml/XmlElementSearch.h"

namespace {

constexpr std::int32_t kFirstRow = 0x1;
constexpr std::int32_t kLastRow = 0x2;
constexpr std::int32_t kFirstCell = 0x4;
constexpr std::int32_t kLastCell = 0x8;
constexpr std::int32_t kOddRowBand = 0x10;
constexpr std::int32_t kEvenRowBand = 0x20;
constexpr std::int32_t kOddCellBand = 0x40;
constexpr std::int32_t kEvenCellBand = 0x80;
constexpr std::int32_t kFirstRowLastCell = 0x100;
constexpr std::int32_t kFirstRowFirstCell = 0x200;
constexpr std::int32_t kLastRowLastCell = 0x400;
constexpr std::int32_t kLastRowFirstCell = 0x800;

// A band size below 1 would divide by zero or flip the bands: it counts as 1.
std::int16_t usableBandSize(std::int16_t size) {
    return size < 1 ? 1 : size;
}

}  // namespace

void TTable::setTable(xmlNode* element, const std::int16_t* rowBand, const std::int16_t* colBand) {
    // A repeated call for the current table also ignores its band sizes, as the flags are already
    // worked out with the old ones.
    if (element == table) return;
    table = element;
    places.clear();
    rowCount = 0;
    for (xmlNode* row = element != nullptr ? element->children : nullptr; row != nullptr; row = row->next) {
        if (!xmlIsElement(row, "w", "tr")) continue;
        const std::size_t rowStart = places.size();
        std::int32_t column = 0;
        for (xmlNode* child = row->children; child != nullptr; child = child->next) {
            if (xmlIsElement(child, "w", "tc")) places.push_back(CellPlace{child, rowCount, column++, 0, 0});
        }
        // The last place is known only once the row has been walked: three cells get 0, 1 and 2 as
        // column and 2 as lastCell. A row without cells adds no place but still counts as a row.
        for (std::size_t i = rowStart; i < places.size(); ++i) places[i].lastCell = column - 1;
        if (rowCount < INT32_MAX) ++rowCount;
    }
    placesByCell.resize(places.size());
    std::iota(placesByCell.begin(), placesByCell.end(), std::size_t{0});
    std::sort(placesByCell.begin(), placesByCell.end(), [this](std::size_t a, std::size_t b) {
        return std::less<const xmlNode*>()(places[a].cell, places[b].cell);
    });
    lastFound = 0;
    if (rowBand != nullptr) rowBandSize = usableBandSize(*rowBand);
    if (colBand != nullptr) colBandSize = usableBandSize(*colBand);
    // Comes last because the flags need the final row count and both band sizes.
    for (CellPlace& place : places) place.flags = positionFlags(place);
}

const TTable::CellPlace* TTable::placeOf(const xmlNode* cell) const {
    for (std::size_t at = lastFound; at < places.size() && at <= lastFound + 1; ++at) {
        if (places[at].cell != cell) continue;
        lastFound = at;
        return &places[at];
    }
    // The comparison must be the one placesByCell was sorted with, or the search could miss a
    // listed cell.
    const auto found = std::lower_bound(placesByCell.begin(), placesByCell.end(), cell,
                                        [this](std::size_t index, const xmlNode* key) {
                                            return std::less<const xmlNode*>()(places[index].cell, key);
                                        });
    if (found == placesByCell.end() || places[*found].cell != cell) return nullptr;
    lastFound = *found;
    return &places[*found];
}

std::int32_t TTable::getCellPosition(const xmlNode* cell) const {
    const CellPlace* found = placeOf(cell);
    return found != nullptr ? found->flags : 0;
}

// Bands are counted as the row (cell) number divided by the band size, so with a size of 2 rows 1, 2
// and 3 are even, odd and odd.
std::int32_t TTable::positionFlags(const CellPlace& place) const {
    const std::int32_t r = place.row;
    const std::int32_t c = place.column;
    const std::int32_t lastCell = place.lastCell;
    const std::int32_t lastRow = rowCount - 1;
    // The cases add up: the only cell of a one-row table, with band sizes of 1, gets 0xF0F for its
    // edges and corners plus 0x50 for two odd bands, so 0xF5F.
    std::int32_t flags = 0;
    if (r == 0) {
        flags |= kFirstRow;
        if (c == 0) flags |= kFirstRowFirstCell;
        if (c == lastCell) flags |= kFirstRowLastCell;
    }
    if (r == lastRow) {
        flags |= kLastRow;
        if (c == 0) flags |= kLastRowFirstCell;
        if (c == lastCell) flags |= kLastRowLastCell;
    }
    if (c == 0) flags |= kFirstCell;
    if (c == lastCell) flags |= kLastCell;
    flags |= ((r + 1) / usableBandSize(rowBandSize)) % 2 == 1 ? kOddRowBand : kEvenRowBand;
    flags |= ((c + 1) / usableBandSize(colBandSize)) % 2 == 1 ? kOddCellBand : kEvenCellBand;
    return flags;
}
