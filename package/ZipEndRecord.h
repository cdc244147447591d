#pragma once
// A zip package found by its end: the end-of-central-directory record stands in the last 22 bytes plus
// the longest comment, wherever the archive begins. A package behind leading bytes (a self-extracting
// program's stub, or any bytes put before it) is a zip package all the same, and the zip reader reads it.
#include <cstddef>
#include <cstdint>
#include <span>

namespace zipend {
constexpr std::size_t kRecordBytes = 22;
constexpr std::size_t kLongestComment = 0xFFFF;
// How much of a file's end can hold its end record.
constexpr std::size_t kSearchedTailBytes = kRecordBytes + kLongestComment;
}  // namespace zipend

// Whether the tail (the file's last bytes, at most zipend::kSearchedTailBytes of a file of fileSize
// bytes) holds an end record whose comment stays inside the file and whose central directory, by its
// size and offset, fits inside the file before the record. Sizes given as zip64 markers count when the
// zip64 locator stands before the record.
bool tailHoldsZipEndRecord(std::span<const std::uint8_t> tail, std::uint64_t fileSize);
