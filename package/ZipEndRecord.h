#pragma once
// A zip package found by its end: the end-of-central-directory record stands in the last 22 bytes plus
// the longest comment (65,535 bytes), wherever the archive begins. A package behind leading bytes (a
// self-extracting program's stub, or any bytes put before it) is a zip package all the same. The record
// is looked for from the end backwards, so that a comment holding the record's signature does not hide
// it; a record counts where its comment stays inside the file and the directory it states fits before it
// (or it marks its values as zip64 ones, with the zip64 locator before it).
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace zipend {
constexpr std::size_t kRecordBytes = 22;
constexpr std::size_t kLongestComment = 0xFFFF;
// How much of a file's end can hold its end record.
constexpr std::size_t kSearchedTailBytes = kRecordBytes + kLongestComment;
// The zip64 end locator, which stands just before the end record of a zip64 archive.
constexpr std::size_t kZip64LocatorBytes = 20;
}  // namespace zipend

// The values of the classic end record, as it states them (zip64 markers included).
struct ZipEndRecord {
    std::uint64_t position = 0;  // of the record, in the file
    std::uint32_t entries = 0;
    std::uint32_t directorySize = 0;
    std::uint32_t directoryOffset = 0;
    bool zip64LocatorBefore = false;  // the zip64 locator's signature stands just before the record
};

// The end record in the tail (the file's last bytes, at most zipend::kSearchedTailBytes of a file of
// fileSize bytes); no value when none counts.
std::optional<ZipEndRecord> findZipEndRecord(std::span<const std::uint8_t> tail, std::uint64_t fileSize);

// Whether the tail holds an end record that counts.
bool tailHoldsZipEndRecord(std::span<const std::uint8_t> tail, std::uint64_t fileSize);
