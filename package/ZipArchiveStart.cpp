#include "package/ZipArchiveStart.h"

#include <algorithm>
#include <vector>

#include "foundation/encoding/ByteOrder.h"
#include "package/ZipByteSource.h"
#include "package/ZipEndRecord.h"

namespace {

constexpr std::uint32_t kArchiveStartEndRecordSignature = 0x06054b50;
constexpr std::uint32_t kArchiveStartZip64LocatorSignature = 0x07064b50;
constexpr std::uint32_t kArchiveStartZip64EndSignature = 0x06064b50;
constexpr std::size_t kArchiveStartZip64LocatorSize = 20;
constexpr std::size_t kArchiveStartZip64EndSize = 56;

// Where the directory's end record stands, searched from the file's end as the zip library searches it.
std::optional<std::uint64_t> endRecordPosition(ZipByteSource& source) {
    const std::uint64_t fileSize = source.size();
    const auto tailSize = static_cast<std::size_t>(std::min<std::uint64_t>(fileSize, zipend::kSearchedTailBytes));
    std::vector<std::uint8_t> tail(tailSize);
    const std::uint64_t tailStart = fileSize - tailSize;
    if (tailSize < zipend::kRecordBytes || !source.readAllAt(tailStart, tail.data(), tailSize)) return std::nullopt;
    for (std::size_t at = tailSize - zipend::kRecordBytes + 1; at-- > 0;)
        if (littleEndian32(tail.data() + at) == kArchiveStartEndRecordSignature) return tailStart + at;
    return std::nullopt;
}

struct DirectoryPlace {
    std::uint64_t recordPosition;  // of the record that states the directory's place
    std::uint64_t statedOffset;
    std::uint64_t size;
};

// The directory's place as the zip64 end record states it, where a locator before the end record
// points to one.
std::optional<DirectoryPlace> zip64DirectoryPlace(ZipByteSource& source, std::uint64_t endRecord) {
    std::uint8_t locator[kArchiveStartZip64LocatorSize];
    if (endRecord < kArchiveStartZip64LocatorSize || !source.readAllAt(endRecord - kArchiveStartZip64LocatorSize, locator, sizeof locator) ||
        littleEndian32(locator) != kArchiveStartZip64LocatorSignature)
        return std::nullopt;
    // The locator counts from the archive's start: behind leading bytes the record is not where it says,
    // and is looked for where writers put it, just before the locator.
    const std::uint64_t locatorPosition = endRecord - kArchiveStartZip64LocatorSize;
    std::uint8_t record[kArchiveStartZip64EndSize];
    for (const std::uint64_t recordPosition : {littleEndian64(locator + 8), locatorPosition - kArchiveStartZip64EndSize}) {
        if (recordPosition > locatorPosition || locatorPosition - recordPosition < kArchiveStartZip64EndSize) continue;
        if (source.readAllAt(recordPosition, record, sizeof record) &&
            littleEndian32(record) == kArchiveStartZip64EndSignature)
            return DirectoryPlace{recordPosition, littleEndian64(record + 48), littleEndian64(record + 40)};
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::uint64_t> bytesBeforeZipArchive(ZipByteSource& source) {
    const std::optional<std::uint64_t> endRecord = endRecordPosition(source);
    if (!endRecord) return std::nullopt;
    std::optional<DirectoryPlace> place = zip64DirectoryPlace(source, *endRecord);
    if (!place) {
        std::uint8_t record[zipend::kRecordBytes];
        if (!source.readAllAt(*endRecord, record, sizeof record)) return std::nullopt;
        place = DirectoryPlace{*endRecord, littleEndian32(record + 16), littleEndian32(record + 12)};
    }
    // The directory ends where the record that states its place begins.
    if (place->statedOffset > place->recordPosition || place->size > place->recordPosition - place->statedOffset)
        return std::nullopt;
    return place->recordPosition - place->statedOffset - place->size;
}
