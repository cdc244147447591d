#pragma once
// The tests' own size of a part read whole: this program's definition of largestPartReadWhole (the seam in
// PartSizeLimits.h), kLargestPart unless a LoweredPartCap lowers it for one test, so that parts of a few
// kilobytes show what a part past the cap meets. A test program that wants it compiles LoweredPartCap.cpp.
#include <cstdint>

namespace testsupport {

class LoweredPartCap {
public:
    explicit LoweredPartCap(std::uint64_t bytes);
    ~LoweredPartCap();
    LoweredPartCap(const LoweredPartCap&) = delete;
    LoweredPartCap& operator=(const LoweredPartCap&) = delete;

private:
    std::uint64_t before;
};

}  // namespace testsupport
