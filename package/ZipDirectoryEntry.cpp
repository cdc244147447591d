/*
 * Reads a single directory entry in three steps: the fixed header, the extra fields that resolve
 * its marked values, and the stored name. Failure at any step gives no entry at all, so a caller
 * never sees one with an unresolved zip64 value.
 */
#include "package/ZipDirectoryEntry.h"

#include <vector>

#include "foundation/encoding/ByteOrder.h"
#include "package/Zip64ExtraField.h"
#include "package/ZipByteSource.h"

namespace {
constexpr std::uint32_t kDirectoryEntryHeaderSignature = 0x02014b50;
constexpr std::size_t kDirectoryEntryHeaderSize = 46;
}  // namespace

std::optional<ZipDirectoryEntry> readZipDirectoryEntry(ZipByteSource& source, std::uint64_t headerOffset) {
    std::uint8_t header[kDirectoryEntryHeaderSize];
    if (!source.readAllAt(headerOffset, header, sizeof header) || littleEndian32(header) != kDirectoryEntryHeaderSignature)
        return std::nullopt;
    // The order here is that of Zip64EntryValues, not of the header: the unpacked size at 24 comes
    // before the packed size at 20.
    Zip64EntryValues values{littleEndian32(header + 24), littleEndian32(header + 20), littleEndian32(header + 42),
                            littleEndian16(header + 34)};
    const std::size_t nameLength = littleEndian16(header + 28);
    std::vector<std::uint8_t> extraFields(littleEndian16(header + 30));
    // The extra fields stand after the name, so the name's length is needed first: a 10-byte name
    // puts them 56 bytes past the header's start.
    if (!source.readAllAt(headerOffset + kDirectoryEntryHeaderSize + nameLength, extraFields.data(), extraFields.size()) ||
        !applyZip64Values(extraFields, values))
        return std::nullopt;
    ZipDirectoryEntry entry;
    entry.stated = {values.unpacked, values.packed};
    entry.flags = littleEndian16(header + 8);
    entry.method = littleEndian16(header + 10);
    entry.checksum = littleEndian32(header + 16);
    entry.localHeaderOffset = values.localHeaderOffset;
    entry.storedName.resize(nameLength);
    if (!source.readAllAt(headerOffset + kDirectoryEntryHeaderSize, entry.storedName.data(), nameLength)) return std::nullopt;
    return entry;
}
