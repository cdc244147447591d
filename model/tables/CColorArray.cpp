#include "model/tables/CColorArray.h"

#include "foundation/CFail.h"
#include "foundation/SourceUnits.h"
#include "foundation/memory/Memory.h"

CColorArray::CColorArray() : CIndexedArray(unit::kCommon) {}

CColorArray::~CColorArray() {
    freeOwnedBlocks();
}

std::int32_t CColorArray::add(const RGBColor& color) {
    if (equalRGBColor(color, kAutoColor)) return 1;
    const std::int32_t found = find(color);
    if (found > 0) return found;
    auto* copy = static_cast<RGBColor*>(allocMemory(static_cast<std::int32_t>(sizeof(RGBColor))));
    throwIfNull(copy, __LINE__, unit::kCommon);
    copyRGBColor(copy, &color);
    appendOwnedBlock(copy);
    return count;
}

std::int32_t CColorArray::find(const RGBColor& color) const {
    ensureIndexed();
    const std::uint64_t key = colorKey(color);
    if (lastFoundIndex > 0 && key == lastFoundKey) return lastFoundIndex;
    const auto found = indexByColor.find(key);
    if (found == indexByColor.end()) return -1;
    lastFoundKey = key;
    lastFoundIndex = found->second;
    return found->second;
}

void CColorArray::indexItem(void* item, std::int32_t index) const {
    indexByColor.try_emplace(colorKey(*static_cast<const RGBColor*>(item)), index);
}

void CColorArray::insertAt(std::int32_t index, const void* items, std::int32_t n) {
    lastFoundIndex = 0;
    CIndexedArray::insertAt(index, items, n);
}

void CColorArray::storeItems(std::int32_t index, const void* items, std::int32_t n) {
    lastFoundIndex = 0;
    CIndexedArray::storeItems(index, items, n);
}

void CColorArray::removeAt(std::int32_t index, std::int32_t n) {
    lastFoundIndex = 0;
    CIndexedArray::removeAt(index, n);
}

void CColorArray::removeAll() {
    lastFoundIndex = 0;
    CIndexedArray::removeAll();
}

void CColorArray::clearIndexes() const {
    indexByColor.clear();
    lastFoundIndex = 0;
}

const RGBColor* CColorArray::get(std::int32_t index) const {
    return pointerAt<const RGBColor>(index);
}
