/*
 * Compares a requested seek with the tracked position; an end seek matches only at offset 0 of a
 * stream.
 */
#include "foundation/files/FilePosition.h"

#include "platform/files/FileSystem.h"

bool FilePosition::isHere(std::int16_t origin, std::int32_t offset) const {
    switch (origin) {
        case platform::kFromStart: return offset == position;
        case platform::kFromCurrent: return offset == 0;
        case platform::kFromEnd: return offset == 0 && !canSeek;
        default: return false;
    }
}
