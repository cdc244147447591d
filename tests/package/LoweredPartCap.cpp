#include "tests/package/LoweredPartCap.h"

#include <atomic>

#include "package/PartSizeLimits.h"

namespace {
// Read on every thread that reads a part (a worksheet is read ahead on one of its own).
std::atomic<std::uint64_t> capInForce{kLargestPart};
}  // namespace

std::uint64_t largestPartReadWhole() {
    return capInForce.load(std::memory_order_relaxed);
}

namespace testsupport {

LoweredPartCap::LoweredPartCap(std::uint64_t bytes) : before(capInForce.exchange(bytes)) {}

LoweredPartCap::~LoweredPartCap() {
    capInForce.store(before);
}

}  // namespace testsupport
