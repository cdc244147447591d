#include "foundation/memory/CIndexedArray.h"

#include <new>

#include "foundation/FailureCode.h"

CIndexedArray::CIndexedArray(const char* unit) : CArray(0, kPointerItemSize), unit(unit) {}

void CIndexedArray::insertAt(std::int32_t index, const void* items, std::int32_t n) {
    const std::int32_t first = count + 1;
    const bool appending = index == first && !indexStale;
    // The insert stores its items through storeItems, which marks the indexes stale: an append takes its
    // own records in below instead.
    CArray::insertAt(index, items, n);
    indexStale = !appending;
    if (!appending) return;
    // The records are the table's now, whatever happens to the indexes: they are built again when these
    // cannot take them.
    try {
        for (std::int32_t i = 0; i < n; ++i) {
            if (void* item = static_cast<void* const*>(items)[i]) indexItem(item, first + i);
        }
    } catch (const std::bad_alloc&) {
        indexStale = true;
    }
}

void CIndexedArray::storeItems(std::int32_t index, const void* items, std::int32_t n) {
    CArray::storeItems(index, items, n);
    indexStale = true;
}

void CIndexedArray::removeAt(std::int32_t index, std::int32_t n) {
    CArray::removeAt(index, n);
    indexStale = true;
}

void CIndexedArray::removeAll() {
    CArray::removeAll();
    indexStale = true;
}

void CIndexedArray::ensureIndexed() const {
    if (!indexStale) return;
    clearIndexes();
    raisingOutOfMemory(__LINE__, unit, [this] {
        for (std::int32_t i = 1; i <= count; ++i) {
            if (void* item = pointerAt<void>(i)) indexItem(item, i);
        }
    });
    indexStale = false;
}
