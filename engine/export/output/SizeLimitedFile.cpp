#include "engine/export/output/SizeLimitedFile.h"

#include "foundation/CFail.h"

std::int16_t SizeLimitedFile::write(const void* buffer, std::int32_t count, std::int16_t origin, std::int32_t offset) {
    // Where the bytes go decides the end they make: a write inside the file does not grow it. Moving
    // there asks the system nothing when the file is there already (a writer writing in order), and a
    // stream counts only the bytes written to it, so a file appended to is judged by this output alone.
    std::int64_t start = 0;
    const std::int16_t placed = placeWrite(origin, offset, start);
    if (placed != result::kSuccess) return placed;
    if (count > 0 && static_cast<std::uint64_t>(start) + static_cast<std::uint64_t>(count) > mostBytes)
        return kOutputPastSizeLimit;
    return writeHere(buffer, count);
}
