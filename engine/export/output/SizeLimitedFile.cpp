#include "engine/export/output/SizeLimitedFile.h"

#include "foundation/CFail.h"
#include "platform/files/FileSystem.h"

std::int16_t SizeLimitedFile::write(const void* buffer, std::int32_t count, std::int16_t origin, std::int32_t offset) {
    if (fileHandle == platform::kNoFile) return result::kNotOpen;
    // Where the bytes go decides the end they make: a write inside the file (a mark put back at its start)
    // does not grow it.
    std::int64_t start = 0;
    const std::int16_t moved = platform::seekFile(fileHandle, origin, offset, &start);
    if (moved != result::kSuccess) return moved;
    if (count > 0 && static_cast<std::uint64_t>(start) + static_cast<std::uint64_t>(count) > mostBytes)
        return kOutputPastSizeLimit;
    // Already where the bytes go: the file's own write would seek there a second time.
    return platform::writeFile(fileHandle, buffer, count);
}
