#pragma once
// How much memory the running process holds and has held, for the memory budget, benchmarks and
// diagnostics.
#include <cstdint>

namespace platform {

// The resident set size of this process now, in bytes (resident pages of /proc/self/statm times the page
// size); 0 when the system does not tell. Cheap enough to ask every few milliseconds: one small read, no
// allocation, errno left as it was, safe on any thread.
std::uint64_t residentBytes();
// The memory the process holds for its work, for a budget to be measured against: residentBytes(), except
// under AddressSanitizer, where freed blocks stay resident in its quarantine and shadow memory grows beside
// every block, so the resident size would charge work for all it ever allocated; there it is the bytes the
// sanitizer's allocator holds in live blocks. As cheap as residentBytes().
std::uint64_t heldMemoryBytes();

// The peak resident set size of this process so far, in bytes (VmHWM of /proc/self/status); 0 when the
// system does not tell.
std::uint64_t peakResidentBytes();
// Starts the peak over from the present resident size (clear_refs), so that a benchmark can measure the
// peak of one piece of work; false when the system does not allow it.
bool resetPeakResident();

}  // namespace platform
