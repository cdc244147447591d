#pragma once
// The values of a zip entry too large for the 32-bit fields of its header: such a field then holds the
// marker 0xFFFFFFFF (0xFFFF for the disk number) and its value stands in the entry's zip64 field (extra
// field 0x0001), in the order unpacked size, packed size, local header offset, disk number, each present
// only where its own field holds the marker. Writers put it in the local header, the directory entry, or
// both, for any entry of a file of any size (one writer marks every entry past 2 GiB into the file).
#include <cstdint>
#include <span>

inline constexpr std::uint64_t kZip64SizeMarker = 0xFFFFFFFF;
inline constexpr std::uint32_t kZip64DiskMarker = 0xFFFF;

// An entry's values as its header's fixed fields give them, markers included.
struct Zip64EntryValues {
    std::uint64_t unpacked = 0;
    std::uint64_t packed = 0;
    std::uint64_t localHeaderOffset = 0;
    std::uint32_t firstDisk = 0;
};

// Replaces each value that holds its marker by its value in the zip64 field of the entry's extra fields
// (little-endian, 8 bytes each, the disk number 4). Extra fields without a zip64 field leave the values
// as they are: a classic entry may hold 0xFFFFFFFF as a true size. False when the zip64 field is there
// but holds no value for a marked field, or the extra fields are cut short before it: the entry's true
// value is then unknown.
bool applyZip64Values(std::span<const std::uint8_t> extraFields, Zip64EntryValues& values);

// The sizes of a local header (it has no offset or disk fields). Where either size is marked, the format
// has the local zip64 field hold both, the unpacked size first; a field of only 8 bytes (as a writer that
// follows the directory entry's rule writes it) holds the marked one. False as for applyZip64Values.
bool applyLocalZip64Sizes(std::span<const std::uint8_t> extraFields, Zip64EntryValues& values);
