/*
 * Loads a file into one owned buffer, which each further read replaces. The length is set before
 * the file layer fills the buffer, so the bytes count only when read answers 0.
 */
#include "import/appleworks/file/WholeFile.h"

#include <climits>

#include "foundation/CFail.h"
#include "foundation/files/CFile.h"
#include "foundation/memory/Memory.h"
#include "import/appleworks/file/AppleWorksFamily.h"

namespace appleworks {

WholeFile::~WholeFile() {
    freeMemory(data);
}

std::int16_t WholeFile::read(CFile& file, std::uint32_t size) {
    freeMemory(data);
    length = 0;
    // The allocator and length both take the size as a signed 32-bit number.
    if (size >= static_cast<std::uint32_t>(INT_MAX)) return kBadFile;
    data = static_cast<std::uint8_t*>(allocMemory(static_cast<std::int32_t>(size)));
    throwIfNull(data, __LINE__, kUnit);
    length = static_cast<std::int32_t>(size);
    if (size == 0) return 0;
    return file.read(data, length, kFromStart, 0);
}

}  // namespace appleworks
