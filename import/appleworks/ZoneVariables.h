#pragma once
// The variable entries of a text zone (its 32-byte entries, 36 in version 6: notes, anchors of tables
// and pictures, page-number fields, field texts) found by their text position. The walker asks at every
// anchor and field byte; an index sorted once per zone makes each question a search instead of a pass
// over every entry, so a document's cost stays linear in its anchors.
#include <cstdint>
#include <span>
#include <vector>

#include "import/appleworks/file/BlockTable.h"

namespace appleworks {

class ZoneVariables {
public:
    ZoneVariables() = default;
    // Indexes the count entries of entrySize bytes that the block holds. Lack of memory raises CFail 12.
    ZoneVariables(const BlockView& entries, std::int32_t count, std::int32_t entrySize);

    // The offsets (in the entries block) of the entries at the position, in the zone's own order.
    std::span<const std::int32_t> at(std::int64_t position) const;

private:
    std::vector<std::int32_t> positions;  // ascending
    std::vector<std::int32_t> offsets;    // offsets[i] belongs to positions[i]
};

}  // namespace appleworks
