#pragma once
// The limits a part of a zip package is held to, judged from the sizes its directory entry states before
// any of it is unpacked: a part read whole that is larger than one block may hold is refused (a zip bomb
// would fill memory), and so is any part that claims more than its packed bytes can unpack to (a damaged or
// forged entry). A part read as a stream (a worksheet) is never held whole, so only the second limit holds
// for it. Each refusal is told with the part, the size its entry claims and the limit it passes
// (sizeRefusalReason).
#include <cstdint>
#include <string>

// The sizes an entry states for its part: unpacked, and packed (the bytes it takes in the package).
struct StatedPartSize {
    std::uint64_t unpacked = 0;
    std::uint64_t packed = 0;
};

// The largest part read whole: such a part is read into one block.
constexpr std::uint64_t kLargestPart = std::uint64_t{256} * 1024 * 1024;
// The size the limits of a part read whole hold it to: kLargestPart. It is defined alone in a file of its
// own (LargestPartReadWhole.cpp), a seam where a test program links a lower size of its own, so that parts
// of a few kilobytes show what a part past it meets (tests/package/LoweredPartCap.h).
std::uint64_t largestPartReadWhole();
// The most one packed byte unpacks to. Deflate, the packing of zip packages, codes at best a run of 258 bytes
// in two bits (a length code and a distance code of one bit each), so no deflated data unpacks to more than
// 1032 times its size: an entry that claims more states a size its data cannot give. Real parts come close
// (zlib packs a run of one byte 1028 to 1; a long attribute or a run of empty cells passes 1000 to 1), and
// every one of them stays within this.
constexpr std::uint64_t kLargestInflation = 1032;

enum class SizeRefusal : std::int8_t { none, tooLarge, beyondItsPackedData };

// How a part is read: whole into one block, held to kLargestPart, or as a stream piece by piece, held to no
// size of its own (the memory budget bounds what its reader keeps of it).
enum class PartReading : std::int8_t { whole, stream };

SizeRefusal sizeRefusalOf(const StatedPartSize& size, PartReading reading = PartReading::whole);

// Why a part was refused for its size, with the figures: "it is too large: the part 'xl/sharedStrings.xml' of
// its package is 5 GiB unpacked, more than the 256 MiB a part may have". Empty for a size that is not refused.
std::u16string sizeRefusalReason(const std::string& part, const StatedPartSize& size,
                                 PartReading reading = PartReading::whole);

// Why a part of an unpacked package folder was refused for its size: "it is too large: the part
// 'xl/worksheets/sheet1.xml' of its folder is 2 GiB, more than the 256 MiB a part may have".
std::u16string folderPartSizeReason(const std::string& part, std::uint64_t size);

// "335 bytes", "337.6 KiB", "256 MiB", "5 GiB": a size in the largest binary unit it reaches, to a tenth.
std::string byteSizeText(std::uint64_t bytes);
