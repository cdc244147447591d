#pragma once
// The limits a part of a zip package is held to, judged from the sizes its directory entry states before
// any of it is unpacked: a part larger than one block may hold is refused (a zip bomb would fill memory), and
// so is one that claims more than its packed bytes can unpack to (a damaged or forged entry). Each refusal
// is told with the part, the size its entry claims and the limit it passes (sizeRefusalReason).
#include <cstdint>
#include <string>

// The sizes an entry states for its part: unpacked, and packed (the bytes it takes in the package).
struct StatedPartSize {
    std::uint64_t unpacked = 0;
    std::uint64_t packed = 0;
};

// The largest part handed out: a part is read whole into one block.
constexpr std::uint64_t kLargestPart = std::uint64_t{256} * 1024 * 1024;
// The most one packed byte unpacks to. Deflate, the packing of zip packages, codes at best a run of 258 bytes
// in two bits (a length code and a distance code of one bit each), so no deflated data unpacks to more than
// 1032 times its size: an entry that claims more states a size its data cannot give. Real parts come close
// (zlib packs a run of one byte 1028 to 1; a long attribute or a run of empty cells passes 1000 to 1), and
// every one of them stays within this.
constexpr std::uint64_t kLargestInflation = 1032;

enum class SizeRefusal : std::int8_t { none, tooLarge, beyondItsPackedData };

SizeRefusal sizeRefusalOf(const StatedPartSize& size);

// Why a part was refused for its size, with the figures: "it is too large: the part 'xl/sharedStrings.xml' of
// its package is 5 GiB unpacked, more than the 256 MiB a part may have". Empty for a size that is not refused.
std::u16string sizeRefusalReason(const std::string& part, const StatedPartSize& size);

// Why a part of an unpacked package folder was refused for its size: "it is too large: the part
// 'xl/worksheets/sheet1.xml' of its folder is 2 GiB, more than the 256 MiB a part may have".
std::u16string folderPartSizeReason(const std::string& part, std::uint64_t size);

// "335 bytes", "337.6 KiB", "256 MiB", "5 GiB": a size in the largest binary unit it reaches, to a tenth.
std::string byteSizeText(std::uint64_t bytes);
