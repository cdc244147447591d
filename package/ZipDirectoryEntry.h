#pragma once
// One entry of a package's central directory, read from its bytes with its zip64 values in place
// (Zip64ExtraField.h): what a member's data is checked against and where it stands.
#include <cstdint>
#include <optional>
#include <string>

#include "package/PartSizeLimits.h"

class ZipByteSource;

struct ZipDirectoryEntry {
    StatedPartSize stated;
    std::uint16_t method = 0;
    std::uint16_t flags = 0;
    std::uint32_t checksum = 0;
    std::uint64_t localHeaderOffset = 0;  // from the archive's start
    std::string storedName;  // as the entry stores it: the member's local header must store the same
};

// The entry whose header stands at this offset of the file; no value when its header cannot be read,
// is no directory header, or marks a value its zip64 field does not hold.
std::optional<ZipDirectoryEntry> readZipDirectoryEntry(ZipByteSource& source, std::uint64_t headerOffset);
