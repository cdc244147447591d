#pragma once
// The sizes of a zip entry too large for the 32-bit fields of its directory entry: those fields then hold
// the marker 0xFFFFFFFF and the sizes stand in the entry's zip64 field (extra field 0x0001). The zip library
// we build on takes them from there only where a long is 32 bits; on this system it hands out the marker
// itself, so the sizes are read here.
#include <cstddef>
#include <cstdint>
#include <span>

#include "package/PartSizeLimits.h"

inline constexpr std::uint64_t kZip64SizeMarker = 0xFFFFFFFF;

// Replaces each size that holds the marker by its value in the zip64 field of the entry's extra fields
// (little-endian 8-byte values, the unpacked size first, each present only where its field holds the
// marker). A size whose value is missing, or extra fields that are cut short, leave the size as it is.
void applyZip64Sizes(std::span<const unsigned char> extraFields, StatedPartSize& size);

// The checksum of a member whose unpacked size the zip library reads as the marker: it reads such a member
// by the sizes it is given, but checks the data against the checksum only once the size it holds is used
// up, which never happens, so the member's reader checks it. Holds nothing to check for any other member.
class Zip64DataChecksum {
public:
    Zip64DataChecksum() = default;
    explicit Zip64DataChecksum(std::uint32_t expected) : expected(expected), checked(true) {}
    void add(const void* bytes, std::size_t count);
    bool matches() const { return !checked || running == expected; }

private:
    std::uint32_t expected = 0;
    std::uint32_t running = 0;
    bool checked = false;
};
