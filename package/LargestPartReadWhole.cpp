// Alone in its file, outside the unity batches (CMakeLists.txt): a test program that defines
// largestPartReadWhole itself links its own, and this file is then never taken from the library.
#include "package/PartSizeLimits.h"

std::uint64_t largestPartReadWhole() {
    return kLargestPart;
}
