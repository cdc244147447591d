#include "import/wordml/tables/TTable.h"

#include <cstdint>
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
    if (element == table) return;
    table = element;
    places = {};  // a fresh table, so that a large table before never makes clearing a small one slow
    rowCount = 0;
    std::vector<const xmlNode*> cells;
    for (xmlNode* row = element != nullptr ? element->children : nullptr; row != nullptr; row = row->next) {
        if (!xmlIsElement(row, "w", "tr")) continue;
        cells.clear();
        for (xmlNode* child = row->children; child != nullptr; child = child->next) {
            if (xmlIsElement(child, "w", "tc")) cells.push_back(child);
        }
        const auto lastCell = static_cast<std::int32_t>(cells.size()) - 1;
        for (std::int32_t c = 0; c <= lastCell; ++c)
            places.emplace(cells[static_cast<std::size_t>(c)], CellPlace{rowCount, c, lastCell});
        if (rowCount < INT32_MAX) ++rowCount;
    }
    if (rowBand != nullptr) rowBandSize = usableBandSize(*rowBand);
    if (colBand != nullptr) colBandSize = usableBandSize(*colBand);
}

// Bands are counted as the row (cell) number divided by the band size, so with a size of 2 rows 1, 2
// and 3 are even, odd and odd.
std::int32_t TTable::getCellPosition(const xmlNode* cell) const {
    const auto found = places.find(cell);
    if (found == places.end()) return 0;
    const auto [r, c, lastCell] = found->second;
    const std::int32_t lastRow = rowCount - 1;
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
