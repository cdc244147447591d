/*
 * Tests an open file first for a signature's bytes at their fixed offset, then by the fallback the
 * signature names. Read and size failures count as no match, so callers get a plain yes or no.
 */
#include "engine/translators/SignatureMatch.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

#include "engine/translators/TranslatorDescriptor.h"
#include "foundation/files/CFile.h"
#include "package/ZipEndRecord.h"

namespace {

bool holdsBytesAtOffset(CFile& file, const ContentSignature& signature) {
    // Comparing zero bytes would match every file, so an empty slot is refused; the upper bound
    // keeps the read inside the local array.
    if (signature.length == 0 || signature.length > kMaxSignatureBytes) return false;
    if (signature.offset > static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max())) return false;
    std::uint8_t bytes[kMaxSignatureBytes] = {};
    // A read that meets the end of the file answers non-zero: a short file does not match.
    const std::int16_t readResult = file.read(bytes, static_cast<std::int32_t>(signature.length), kFromStart,
                                              static_cast<std::int32_t>(signature.offset));
    return readResult == 0 && std::memcmp(bytes, signature.bytes, signature.length) == 0;
}

bool endsWithZipEndRecord(CFile& file) {
    std::uint64_t fileSize = 0;
    if (file.getFullSize(fileSize) != 0) return false;
    // Offsets are read as 32-bit values; a file past that reach is left to its start signature.
    if (fileSize > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) return false;
    // A file shorter than the searched tail is read whole: tailBytes equals fileSize and tailStart
    // is 0. The minimum also keeps the subtraction below from wrapping.
    const std::size_t tailBytes = static_cast<std::size_t>(std::min<std::uint64_t>(fileSize, zipend::kSearchedTailBytes));
    std::vector<std::uint8_t> tail(tailBytes);
    const auto tailStart = static_cast<std::int32_t>(fileSize - tailBytes);
    if (file.read(tail.data(), static_cast<std::int32_t>(tailBytes), kFromStart, tailStart) != 0) return false;
    return tailHoldsZipEndRecord(tail, fileSize);
}

}  // namespace

// A zip starting with "PK" is settled by the first test; the tail is read only when that fails.
bool fileHoldsSignature(CFile& file, const ContentSignature& signature) {
    if (holdsBytesAtOffset(file, signature)) return true;
    switch (signature.fallback) {
        case SignatureFallback::none:
            return false;
        case SignatureFallback::zipEndRecord:
            return endsWithZipEndRecord(file);
    }
    return false;
}
