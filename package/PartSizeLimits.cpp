/*
 * Judges the sizes stated for a part against the limits and words the refusal. The wording asks
 * sizeRefusalOf again instead of taking a verdict, so the caller must pass the same sizes and
 * reading to get the matching reason. All sizes in the messages go through byteSizeText.
 */
#include "package/PartSizeLimits.h"

#include "foundation/text/TextFormat.h"
#include "resources/UIStringIds.h"

SizeRefusal sizeRefusalOf(const StatedPartSize& size, PartReading reading) {
    // This test comes first, so a part read whole that breaks both limits is told as too large.
    if (reading == PartReading::whole && size.unpacked > largestPartReadWhole()) return SizeRefusal::tooLarge;
    // Packed data this large unpacks to more than any size an entry can state (the product would overflow).
    if (size.packed > ~std::uint64_t{0} / kLargestInflation) return SizeRefusal::none;
    // The limit itself is allowed: 1000 packed bytes may state up to 1032000. An entry with 0
    // packed bytes passes only if it states 0 unpacked.
    return size.unpacked > size.packed * kLargestInflation ? SizeRefusal::beyondItsPackedData : SizeRefusal::none;
}

std::u16string sizeRefusalReason(const std::string& part, const StatedPartSize& size, PartReading reading) {
    switch (sizeRefusalOf(size, reading)) {
    case SizeRefusal::none:
        return {};
    case SizeRefusal::tooLarge:
        return formatUniResourceToString(uistring::kPartTooLargeReason, part.c_str(),
                                         byteSizeText(size.unpacked).c_str(),
                                         byteSizeText(largestPartReadWhole()).c_str());
    // The product below cannot overflow: for packed sizes where it would, sizeRefusalOf answers
    // none.
    case SizeRefusal::beyondItsPackedData:
        return formatUniResourceToString(uistring::kPartBeyondPackedDataReason, part.c_str(),
                                         byteSizeText(size.unpacked).c_str(), byteSizeText(size.packed).c_str(),
                                         byteSizeText(size.packed * kLargestInflation).c_str(),
                                         static_cast<std::int32_t>(kLargestInflation));
    }
    return {};
}

std::u16string folderPartSizeReason(const std::string& part, std::uint64_t size) {
    return formatUniResourceToString(uistring::kFolderPartTooLargeReason, part.c_str(), byteSizeText(size).c_str(),
                                     byteSizeText(kLargestPart).c_str());
}

std::string byteSizeText(std::uint64_t bytes) {
    constexpr const char* kUnits[] = {"KiB", "MiB", "GiB", "TiB", "PiB", "EiB"};
    if (bytes < 1024) return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
    std::uint64_t unitBytes = 1024;
    std::size_t unit = 0;
    // Stops at the largest unit that still gives at least 1, so 1048576 bytes become 1 MiB and not
    // 1024 KiB.
    while (unit + 1 < std::size(kUnits) && bytes / unitBytes >= 1024) {
        unitBytes *= 1024;
        ++unit;
    }
    // Tenths, rounded half up, without a product that could overflow.
    std::uint64_t whole = bytes / unitBytes;
    // For 1536 bytes the remainder is 512, and (5120 + 512) / 1024 gives 5: "1.5 KiB". Even in EiB
    // the sum stays below 2^64, as the remainder is under 2^60.
    std::uint64_t tenths = ((bytes % unitBytes) * 10 + unitBytes / 2) / unitBytes;
    // Rounding can reach a full unit: 2047 bytes give 1 and ten tenths, told as "2 KiB".
    if (tenths == 10) {
        ++whole;
        tenths = 0;
    }
    std::string text = std::to_string(whole);
    if (tenths != 0) {
        text += '.';
        text += std::to_string(tenths);
    }
    return text + " " + kUnits[unit];
}
