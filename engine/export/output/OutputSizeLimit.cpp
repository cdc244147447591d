#include "engine/export/output/OutputSizeLimit.h"

#include <atomic>
#include <limits>

namespace {
std::atomic<std::uint64_t> leastOutputSizeLimit{kLeastOutputSizeLimit};
// The limit of the innermost scope on this thread, when there is one.
thread_local std::uint64_t scopedOutputSizeLimit = 0;
thread_local bool outputSizeLimitScoped = false;
}  // namespace

std::uint64_t outputSizeLimitFor(std::uint64_t inputBytes) {
    const std::uint64_t least = leastOutputSizeLimit.load(std::memory_order_relaxed);
    // An input past 16 EiB / 1,000 could not be written anyway: its limit is the most a count holds.
    if (inputBytes > std::numeric_limits<std::uint64_t>::max() / kOutputBytesPerInputByte)
        return std::numeric_limits<std::uint64_t>::max();
    const std::uint64_t byInput = inputBytes * kOutputBytesPerInputByte;
    return byInput > least ? byInput : least;
}

std::uint64_t outputSizeLimitInForce() {
    return outputSizeLimitScoped ? scopedOutputSizeLimit : outputSizeLimitFor(0);
}

OutputSizeLimitScope::OutputSizeLimitScope(std::uint64_t limit)
    : outerLimit(scopedOutputSizeLimit), outerSet(outputSizeLimitScoped) {
    scopedOutputSizeLimit = limit;
    outputSizeLimitScoped = true;
}

OutputSizeLimitScope::~OutputSizeLimitScope() {
    scopedOutputSizeLimit = outerLimit;
    outputSizeLimitScoped = outerSet;
}

void setLeastOutputSizeLimitForTesting(std::uint64_t bytes) {
    leastOutputSizeLimit.store(bytes != 0 ? bytes : kLeastOutputSizeLimit, std::memory_order_relaxed);
}
