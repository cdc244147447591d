#pragma once
// Where a zip archive begins in its file: a package may stand behind leading bytes (a self-extracting
// program's stub), with offsets that count from the archive's own start. It is found as the zip library
// finds it, from the end records: the bytes before the archive are the distance between where the central
// directory stands and where the end record says it stands. The members' data is read at the offsets
// their entries state plus this distance.
#include <cstdint>
#include <optional>

class ZipByteSource;

// The number of bytes before the archive; no value when the file holds no readable end record.
std::optional<std::uint64_t> bytesBeforeZipArchive(ZipByteSource& source);
