/*
 * Searches the file's tail backwards for an end record whose statements are plausible. Each place
 * with the signature is decoded by recordAt and judged by counts; a refused one does not end the
 * search, which goes on towards the tail's start. Positions in the result count from the file's
 * start.
 */
#include "package/ZipEndRecord.h"

#include "foundation/encoding/ByteOrder.h"

namespace {

constexpr std::uint32_t kEndSignature = 0x06054b50;
constexpr std::uint32_t kZip64LocatorSignature = 0x07064b50;
constexpr std::uint32_t kZip64Marker = 0xFFFFFFFF;

bool signatureAt(std::span<const std::uint8_t> bytes, std::size_t at, std::uint32_t signature) {
    return at + 4 <= bytes.size() && littleEndian32(bytes.data() + at) == signature;
}

ZipEndRecord recordAt(std::span<const std::uint8_t> tail, std::size_t at, std::uint64_t tailStart) {
    const std::uint8_t* record = tail.data() + at;
    ZipEndRecord found;
    found.position = tailStart + at;
    found.entries = littleEndian16(record + 10);
    found.directorySize = littleEndian32(record + 12);
    found.directoryOffset = littleEndian32(record + 16);
    // A locator is seen only when it lies wholly within the tail.
    found.zip64LocatorBefore =
        at >= zipend::kZip64LocatorBytes && signatureAt(tail, at - zipend::kZip64LocatorBytes, kZip64LocatorSignature);
    return found;
}

bool counts(const ZipEndRecord& record, std::uint16_t commentLength, std::uint64_t fileSize) {
    // The comment must fit in the file, though bytes may follow it.
    if (record.position + zipend::kRecordBytes + commentLength > fileSize) return false;
    // A marked size or offset says nothing by itself, so it counts only with a locator to lead to
    // the real values.
    if (record.directorySize == kZip64Marker || record.directoryOffset == kZip64Marker) return record.zip64LocatorBefore;
    // Summed in 64 bits, as two 32-bit values could wrap and seem to fit.
    return std::uint64_t{record.directoryOffset} + record.directorySize <= record.position;
}

}  // namespace

std::optional<ZipEndRecord> findZipEndRecord(std::span<const std::uint8_t> tail, std::uint64_t fileSize) {
    if (tail.size() < zipend::kRecordBytes || tail.size() > fileSize) return std::nullopt;
    const std::uint64_t tailStart = fileSize - tail.size();
    // Starts at the last place a whole record fits; a 22-byte tail is tested at 0 alone.
    for (std::size_t at = tail.size() - zipend::kRecordBytes + 1; at-- > 0;) {
        if (!signatureAt(tail, at, kEndSignature)) continue;
        const ZipEndRecord record = recordAt(tail, at, tailStart);
        if (counts(record, littleEndian16(tail.data() + at + 20), fileSize)) return record;
    }
    return std::nullopt;
}

bool tailHoldsZipEndRecord(std::span<const std::uint8_t> tail, std::uint64_t fileSize) {
    return findZipEndRecord(tail, fileSize).has_value();
}
