/*
 * Reads what stands behind the zones and keeps the handles of the main blocks in the contents. The
 * blocks are told apart only by their order in the file, so a read left out or moved makes the
 * following ones take the wrong bytes. Each call of readSection consumes one tag with its data and
 * answers false at "ETBL" or at the end marker; checkEndMarker reads on from where that leaves the
 * cursor.
 */
#include "import/appleworks/file/SectionReader.h"

#include <iterator>

#include "foundation/CFail.h"
#include "import/appleworks/file/AppleWorksFamily.h"
#include "import/appleworks/file/EndMarker.h"

namespace appleworks {
namespace {

// Packs four characters into the number readU32 gives for them, so tags can be case labels: "STYL"
// is 0x5354594C. The array size 5 counts the closing zero.
constexpr std::uint32_t tag(const char (&text)[5]) {
    return (static_cast<std::uint32_t>(static_cast<std::uint8_t>(text[0])) << 24) |
           (static_cast<std::uint32_t>(static_cast<std::uint8_t>(text[1])) << 16) |
           (static_cast<std::uint32_t>(static_cast<std::uint8_t>(text[2])) << 8) |
           static_cast<std::uint8_t>(text[3]);
}

constexpr std::int32_t kExtrasEntriesStart = 12;
constexpr std::int32_t kExtrasSlot = 6;
constexpr std::int32_t kEndTableHeader = 16;
constexpr std::int32_t kSkippedBlocksPerEntry = 3;

}  // namespace

void SectionReader::readZoneExtras() {
    const BlockHandle extras = reader.readBlock();
    contents.zoneExtras = extras;
    if (extras == kNoBlock) return;
    const std::int32_t entrySize = reader.family.zoneExtraEntrySize;
    const std::int32_t entries =
        reader.view(extras).entriesThatFit(reader.view(extras).u16(0), kExtrasEntriesStart, entrySize);
    for (std::int32_t i = 0; i < entries; ++i) {
        const std::int32_t entry = kExtrasEntriesStart + i * entrySize;
        // An entry whose first byte is not 0 has no blocks in the file, so nothing may be read for
        // it.
        if (reader.view(extras).u8(entry) != 0) continue;
        const BlockHandle first = reader.readBlockInto(extras, entry + kExtrasSlot);
        // The second block's handle goes into the first 4 bytes of the first block's data.
        if (first != kNoBlock) reader.readBlockInto(first, 0);
    }
}

bool SectionReader::readSection() {
    FileCursor& cursor = reader.cursor;
    const std::uint32_t sectionTag = cursor.readU32();
    switch (sectionTag) {
    case tag("ETBL"): {
        const std::int32_t lengthAt = cursor.position();
        const std::uint32_t length = cursor.readU32();
        // A length of 40 moves 24 bytes on from the end of the length field. The subtraction is
        // done in 64 bits, so a length below 16 gives a small negative step, not a huge one.
        cursor.skipGiven(static_cast<std::int64_t>(length) - kEndTableHeader, lengthAt);
        return false;
    }
    case tag("HDNI"): contents.hdni = reader.readBlock(); return true;
    case tag("STYL"): readStyleSection(); return true;
    case tag("WMBT"):
        cursor.skip(4);
        contents.wmbt = reader.readBlock();
        return true;
    case kEndMarker[0]:
        cursor.skip(-4);  // the end-marker check reads the marker whole
        return false;
    default:  // "BBAR", "DSUM", "MARK", "MCRO", "oBlN" and any other tag: a block nothing uses
        reader.skipBlock();
        return true;
    }
}

bool SectionReader::checkEndMarker() {
    for (std::size_t i = 0; i < std::size(kEndMarker); ++i) {
        // Too few bytes answer false here instead of raising, which leaves the choice of the
        // failure to the caller.
        if (reader.cursor.remaining() < 4) return false;
        const std::uint32_t word = reader.cursor.readU32();
        if (i < kComparedMarkerWords && word != kEndMarker[i]) return false;
    }
    return true;
}

BlockHandle SectionReader::readStyleTable(BlockHandle root, std::int32_t slot) {
    const BlockHandle table = reader.readListBlockInto(root, slot);
    // The inner list follows its table directly in the file, and only when the table itself is
    // there.
    if (table != kNoBlock) reader.readListBlockInto(table, style::kTableInnerList);
    return table;
}

// Each entry slot of the last list receives a block; a non-empty one is followed by three blocks that
// nothing uses.
void SectionReader::readPerEntryBlocks(BlockHandle list) {
    if (list == kNoBlock) return;
    const std::int32_t entries = reader.view(list).entriesThatFit(reader.view(list).u16(0), style::kPerEntrySlotsStart, 4);
    for (std::int32_t i = 0; i < entries; ++i) {
        // An empty entry has no such followers: skipping three blocks for it would swallow those
        // of the next entries.
        if (reader.readBlockInto(list, style::kPerEntrySlotsStart + 4 * i) == kNoBlock) continue;
        for (std::int32_t s = 0; s < kSkippedBlocksPerEntry; ++s) reader.skipBlock();
    }
}

void SectionReader::readStyleSection() {
    const AppleWorksFamily& family = reader.family;
    reader.cursor.skip(8);
    const BlockHandle root = reader.readListBlock();
    // An empty root has no lists behind it, and an earlier section's styleRoot stays in place.
    if (root == kNoBlock) return;
    // A later style section replaces an earlier one; its blocks stay owned by the table.
    contents.styleRoot = root;
    reader.readListBlockInto(root, style::kHeadOnlyList);
    readStyleTable(root, style::kTable1);
    readStyleTable(root, style::kTable2);
    readStyleTable(root, style::kTable3);
    readStyleTable(root, style::kTable4);
    // The table is read only for a family that has it; otherwise the next list would land in its
    // slot.
    if (family.hasTable5) readStyleTable(root, style::kTable5);
    reader.readListBlockInto(root, family.styleSlotMapSlot);
    reader.readListBlockInto(root, family.middleListSlots[0]);
    reader.readListBlockInto(root, family.middleListSlots[1]);
    // The blocks of this list's entries come right after it, before the trailing lists.
    readPerEntryBlocks(reader.readListBlockInto(root, family.middleListSlots[2]));
    for (const std::int32_t slot : family.trailingListSlots) reader.readListBlockInto(root, slot);
}

}  // namespace appleworks
