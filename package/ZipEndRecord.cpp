#include "package/ZipEndRecord.h"

namespace {

constexpr std::uint8_t kEndSignature[] = {'P', 'K', 5, 6};
constexpr std::uint8_t kZip64LocatorSignature[] = {'P', 'K', 6, 7};
constexpr std::size_t kZip64LocatorBytes = 20;
constexpr std::uint32_t kZip64Marker = 0xFFFFFFFF;

std::uint32_t little16(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint32_t>(bytes[at] | (bytes[at + 1] << 8));
}

std::uint32_t little32(std::span<const std::uint8_t> bytes, std::size_t at) {
    return little16(bytes, at) | (little16(bytes, at + 2) << 16);
}

bool signatureAt(std::span<const std::uint8_t> bytes, std::size_t at, const std::uint8_t (&signature)[4]) {
    if (at + sizeof signature > bytes.size()) return false;
    for (std::size_t i = 0; i < sizeof signature; ++i)
        if (bytes[at + i] != signature[i]) return false;
    return true;
}

// The record at `at` in the tail, which begins at tailStart in the file.
bool recordFits(std::span<const std::uint8_t> tail, std::size_t at, std::uint64_t tailStart, std::uint64_t fileSize) {
    const std::uint64_t recordStart = tailStart + at;
    if (recordStart + zipend::kRecordBytes + little16(tail, at + 20) > fileSize) return false;
    const std::uint32_t directorySize = little32(tail, at + 12);
    const std::uint32_t directoryOffset = little32(tail, at + 16);
    if (directorySize == kZip64Marker || directoryOffset == kZip64Marker)
        return at >= kZip64LocatorBytes && signatureAt(tail, at - kZip64LocatorBytes, kZip64LocatorSignature);
    return std::uint64_t{directoryOffset} + directorySize <= recordStart;
}

}  // namespace

bool tailHoldsZipEndRecord(std::span<const std::uint8_t> tail, std::uint64_t fileSize) {
    if (tail.size() < zipend::kRecordBytes || tail.size() > fileSize) return false;
    const std::uint64_t tailStart = fileSize - tail.size();
    // Searched from the end, as the zip reader searches: a comment may hold the signature's bytes too.
    for (std::size_t at = tail.size() - zipend::kRecordBytes + 1; at-- > 0;)
        if (signatureAt(tail, at, kEndSignature) && recordFits(tail, at, tailStart, fileSize)) return true;
    return false;
}
