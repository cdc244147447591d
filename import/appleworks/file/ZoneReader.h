#pragma once
// Reads one zone of an AppleWorks file with every block that hangs from it. A zone begins with the tag
// "DSET" and its data (a list block whose byte 12 is the zone kind); what follows depends on the kind.
// A zone position without the tag holds no zone: the cursor stays where it was.
#include <cstdint>

#include "import/appleworks/file/BlockReader.h"
#include "import/appleworks/file/ZoneLayout.h"

namespace appleworks {

class ZoneReader {
public:
    explicit ZoneReader(BlockReader& blockReader) : reader(blockReader) {}

    // The zone's data with everything hanging from it; kNoBlock where no zone stands or its data is empty.
    BlockHandle readZone();

private:
    void readTextZone(BlockHandle zone);
    void readDrawZone(BlockHandle zone);
    void rebuildDrawZone(BlockHandle zone);
    void readDrawObject(BlockHandle zone, std::int32_t objectOffset);
    void readPictureObject(BlockHandle zone, std::int32_t objectOffset);
    void readSpreadsheetZone(BlockHandle zone);
    void readSpreadsheetColumns(BlockHandle zone);
    void readZoneKind5(BlockHandle zone);
    void readTableZone(BlockHandle zone);
    // Reads count blocks into the slots of a parent block, one slot every stride bytes from offset, for
    // each slot whose file content is not 0.
    void readBlocksIntoUsedSlots(BlockHandle parent, std::int32_t offset, std::int32_t count, std::int32_t stride);

    BlockReader& reader;
};

// The indexed text-block entry of a text zone, or zeros when the zone is no text zone or the index is
// beyond its entries.
struct TextBlockEntry {
    std::int32_t start;
    std::int16_t length;
    BlockHandle text;
};
TextBlockEntry textZoneEntryAt(const BlockView& zoneData, std::uint16_t index);

}  // namespace appleworks
