/*
 * Locates the central directory and walks its entries. findZipDirectory reads the file's tail,
 * picks an end record from it and prefers the zip64 statement where one can be read. From the
 * chosen record it works backwards to where the directory really stands, which also yields the
 * count of leading bytes. walkZipDirectory then relies on that place: it steps from header to
 * header and hands each name and header offset to the visitor.
 */
#include "package/ZipCentralDirectory.h"

#include <algorithm>
#include <vector>

#include "foundation/encoding/ByteOrder.h"
#include "package/ZipByteSource.h"
#include "package/ZipEndRecord.h"

namespace {

constexpr std::uint32_t kZip64EndSignature = 0x06064b50;
constexpr std::size_t kZip64EndBytes = 56;
constexpr std::uint32_t kEntrySignature = 0x02014b50;
constexpr std::size_t kEntryHeaderBytes = 46;

struct StatedDirectory {
    std::uint64_t recordPosition;  // of the record that states the directory's place
    std::uint64_t offset;          // from the archive's start
    std::uint64_t size;
    std::uint64_t entries;
};

std::optional<ZipEndRecord> endRecordOf(ZipByteSource& source) {
    // A file shorter than the searched tail is read whole; an empty one gives an empty tail, which
    // findZipEndRecord refuses.
    const auto tailSize = static_cast<std::size_t>(std::min<std::uint64_t>(source.size(), zipend::kSearchedTailBytes));
    std::vector<std::uint8_t> tail(tailSize);
    if (!source.readAllAt(source.size() - tailSize, tail.data(), tailSize)) return std::nullopt;
    return findZipEndRecord(tail, source.size());
}

// The zip64 end record's statement, where the locator before the end record leads to one: first just
// before the locator (the locator counts from the archive's start, which leading bytes move), then where
// the locator says.
std::optional<StatedDirectory> zip64Statement(ZipByteSource& source, const ZipEndRecord& end) {
    if (!end.zip64LocatorBefore) return std::nullopt;
    const std::uint64_t locatorPosition = end.position - zipend::kZip64LocatorBytes;
    std::uint8_t locator[zipend::kZip64LocatorBytes];
    if (!source.readAllAt(locatorPosition, locator, sizeof locator)) return std::nullopt;
    // The min keeps the first candidate from wrapping below 0: with the locator at 40 it becomes
    // 0, and the distance check below then skips it.
    for (const std::uint64_t at : {locatorPosition - std::min<std::uint64_t>(locatorPosition, kZip64EndBytes),
                                   littleEndian64(locator + 8)}) {
        std::uint8_t record[kZip64EndBytes];
        // The record must end at or before the locator. The first test keeps the subtraction in
        // the second from wrapping, since the locator's own offset may be any 64-bit value.
        if (at > locatorPosition || locatorPosition - at < kZip64EndBytes) continue;
        if (!source.readAllAt(at, record, sizeof record) || littleEndian32(record) != kZip64EndSignature) continue;
        return StatedDirectory{at, littleEndian64(record + 48), littleEndian64(record + 40), littleEndian64(record + 32)};
    }
    return std::nullopt;
}

}  // namespace

std::optional<ZipDirectoryPlace> findZipDirectory(ZipByteSource& source) {
    const std::optional<ZipEndRecord> end = endRecordOf(source);
    if (!end) return std::nullopt;
    const StatedDirectory stated = zip64Statement(source, *end).value_or(
        StatedDirectory{end->position, end->directoryOffset, end->directorySize, end->entries});
    // The directory ends where the record that states its place begins.
    if (stated.size > stated.recordPosition || stated.offset > stated.recordPosition - stated.size) return std::nullopt;
    // With the record at 1000, size 200 and stated offset 700, the directory starts at 800 and 100
    // bytes stand before the archive.
    ZipDirectoryPlace place;
    place.bytesBefore = stated.recordPosition - stated.size - stated.offset;
    place.start = stated.recordPosition - stated.size;
    place.size = stated.size;
    place.statedEntries = stated.entries;
    return place;
}

ZipWalkEnd walkZipDirectory(ZipByteSource& source, const ZipDirectoryPlace& place,
                            const std::function<void(const std::string& storedName, std::uint64_t headerOffset)>& visit) {
    // Equals the position of the stating record, so the sum cannot overflow for a place from
    // findZipDirectory.
    const std::uint64_t end = place.start + place.size;
    std::string storedName;
    for (std::uint64_t at = place.start; at < end;) {
        std::uint8_t header[kEntryHeaderBytes];
        if (end - at < kEntryHeaderBytes || !source.readAllAt(at, header, sizeof header) ||
            littleEndian32(header) != kEntrySignature)
            return ZipWalkEnd::damaged;
        // The fixed header is followed by name, extra field and comment, whose three lengths are
        // 16-bit: 46 + 10 + 24 + 0 puts the next header 80 bytes on.
        const std::uint64_t length = kEntryHeaderBytes + std::uint64_t{littleEndian16(header + 28)} +
                                     littleEndian16(header + 30) + littleEndian16(header + 32);
        if (length > end - at) return ZipWalkEnd::damaged;
        // The one string is reused for each entry, so a visitor that keeps the name must copy it.
        storedName.resize(littleEndian16(header + 28));
        if (!source.readAllAt(at + kEntryHeaderBytes, storedName.data(), storedName.size())) return ZipWalkEnd::damaged;
        visit(storedName, at);
        // The length is at least 46, so the walk always moves forward and ends.
        at += length;
    }
    // Reached when the entries fill the stated size exactly; a directory of size 0 is whole, with
    // no visit.
    return ZipWalkEnd::whole;
}
