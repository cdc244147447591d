/*
 * Builds a sorted index over a zone's fixed-size entries and answers which of them stand at a text
 * position. The constructor sorts entry numbers rather than the entries, then fills two parallel
 * vectors, so that a range found in the positions is also the range of the matching offsets.
 */
#include "import/appleworks/ZoneVariables.h"

#include <algorithm>
#include <new>
#include <numeric>

#include "foundation/CFail.h"
#include "import/appleworks/file/AppleWorksFamily.h"

namespace appleworks {

ZoneVariables::ZoneVariables(const BlockView& entries, std::int32_t count, std::int32_t entrySize) {
    try {
        // A negative count gives an empty index.
        std::vector<std::int32_t> order(static_cast<std::size_t>(std::max(count, 0)));
        std::iota(order.begin(), order.end(), 0);
        // Entries of one position keep the zone's order: the first of them answers a look-up.
        std::sort(order.begin(), order.end(), [&](std::int32_t a, std::int32_t b) {
            const std::int32_t positionA = entries.i32(a * entrySize);
            const std::int32_t positionB = entries.i32(b * entrySize);
            return positionA != positionB ? positionA < positionB : a < b;
        });
        positions.reserve(order.size());
        offsets.reserve(order.size());
        for (const std::int32_t index : order) {
            positions.push_back(entries.i32(index * entrySize));
            offsets.push_back(index * entrySize);
        }
    } catch (const std::bad_alloc&) {
        throwFail(result::kOutOfMemory, __LINE__, kUnit);
    }
}

// With positions 5, 9, 9 a look-up of 9 finds items 1 up to 3 and answers two offsets; one of 7
// answers an empty span. The span points into this object's vector and must not outlive it.
std::span<const std::int32_t> ZoneVariables::at(std::int64_t position) const {
    // Compared in 64 bits: the position may lie outside what a 32-bit entry can name.
    const auto [first, last] = std::equal_range(positions.begin(), positions.end(), position,
                                                [](auto a, auto b) { return static_cast<std::int64_t>(a) < b; });
    const auto begin = static_cast<std::size_t>(first - positions.begin());
    const auto end = static_cast<std::size_t>(last - positions.begin());
    return {offsets.data() + begin, end - begin};
}

}  // namespace appleworks
