#include "model/records/paragraph/RecentRowSetReads.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <new>

#include "model/BoundedCount.h"

bool RecentRowSetReads::restore(const ElementImages* store, const ImageElement& rowSet, XRows& rows) const {
    for (const Kept& each : kept) {
        if (each.rowSet == nullptr || each.store != store || !sameImageContent(*each.rowSet, rowSet)) continue;
        // The grid columns past the count were the record's own, and stay so.
        const XTblGrid heldGrid = rows.grid;
        // The reading set the fields up to the cell count and the cells in use, not the bytes between them.
        auto* to = reinterpret_cast<unsigned char*>(&rows);
        constexpr std::size_t kCountEnd = offsetof(XRows, rows) + sizeof(XRows::rows);
        std::memcpy(to, each.bytes.data(), kCountEnd);
        std::memcpy(to + offsetof(XRows, cells), each.bytes.data() + offsetof(XRows, cells),
                    each.bytes.size() - offsetof(XRows, cells));
        const int columns = boundedCount(rows.grid.numOfColumns, kMaxGridColumns);
        for (int i = columns; i < kMaxGridColumns; ++i) rows.grid.columnRightPos[i] = heldGrid.columnRightPos[i];
        return true;
    }
    return false;
}

void RecentRowSetReads::keep(const ElementImages* store, const ImageElement& rowSet, const XRows& rows) noexcept {
    Kept& slot = kept[next];
    next = (next + 1) % kKept;
    const auto* bytes = reinterpret_cast<const unsigned char*>(&rows);
    try {
        slot.bytes.assign(bytes, bytes + rowSetBytesInUse(rows));
    } catch (const std::bad_alloc&) {
        slot = Kept{};
        return;
    }
    slot.store = store;
    slot.rowSet = &rowSet;
}
