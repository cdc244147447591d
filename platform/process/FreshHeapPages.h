#pragma once
// The heap's fresh pages are made resident in one call as the heap grows, not by a fault at the first
// touch of each: a document's tree is hundreds of thousands of small blocks laid one after another over
// fresh pages, and on a virtual machine the fault of each page cost nearly half the time of reading the
// XML that fills it (a quarter of a conversion's time). Only what the heap has taken from the system since
// the last look is populated, so the process holds no more than faulting would have given it: the heap's
// end moves on by what its blocks are about to fill.
//
// The heap here is the C library's main one, which grows at the end of the data segment (Heap.cpp keeps
// every block below 32 MB in it). A heap that grows otherwise (other threads' arenas, a sanitizer's
// allocator) is left to fault page by page, since its growth cannot be seen from here; so is a system
// without the populating advice, where faulting is the only way the pages come.
#include <cstddef>
#include <cstdint>

namespace platform {

// Makes the pages of [start, start + bytes) resident in one call, for memory about to be written whole (a
// member being inflated into its block): a large block grows the heap past what the look below populates.
// What the pages hold is left as it is; a piece under 64 KiB is left to fault.
void populateForWriting(void* start, std::size_t bytes);
// The stretch of the heap a growth for blocks about to come took from the system.
struct HeapRoom {
    std::uintptr_t from = 0;
    std::uintptr_t end = 0;

    bool empty() const { return end <= from; }
};
// Grows the heap's free room by bytes at once, with a block taken and given back (the heap keeps what is
// freed at its end), leaving its pages untouched; the room, for populateForWriting to make resident ahead
// of the blocks that fill it (HeapPrefill.h). The next look takes it as populated. None, and no growth kept,
// for less than 64 KiB, a system that refuses the advice, or a block the heap would not carve at the data
// segment's end (one mapped on its own, which is given back at once; a sanitizer's allocator).
HeapRoom growHeapRoom(std::size_t bytes);

namespace freshheap {
// The heap grows by at least 128 KB at a time, which serves hundreds of small blocks: a look every 16
// allocations finds each growth before more than a few of its pages are touched.
constexpr unsigned kAllocationsBetweenLooks = 16;
// This thread's allocations since its last look (constinit: read without a call to set it up first).
extern thread_local constinit unsigned allocationsSinceLook;
// Looks at the heap's end and populates what the heap gained since the last look.
void lookAtHeapEnd();
}  // namespace freshheap

// Looks at the heap's end every so many calls and populates what the heap gained since the last look.
// Safe from any thread, and inline: between looks it is a count on the thread, for every allocation.
inline void populateHeapGrowth() {
    if (++freshheap::allocationsSinceLook < freshheap::kAllocationsBetweenLooks) return;
    freshheap::allocationsSinceLook = 0;
    freshheap::lookAtHeapEnd();
}

}  // namespace platform
