#include "platform/process/FreshHeapPages.h"

#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdlib>

#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23  // Linux 5.14 on; older systems refuse it, and the heap faults page by page
#endif

namespace platform {
namespace {

// The heap grows by its pad (128 KB) past what a block asks for: a growth much larger was made for one
// large block, which its owner may fill only in part (a text buffer sized for the longest piece), and is
// left to fault page by page as it is filled.
constexpr std::uintptr_t kLargestPopulatedGrowth = 256 * 1024;

// The least piece populateForWriting makes resident.
constexpr std::size_t kLeastPopulatedPiece = 64 * 1024;

// The end of the heap as last populated; 0 before the first look, which takes the heap as it stands.
std::atomic<std::uintptr_t> populatedEnd{0};
std::atomic<bool> adviceRefused{false};

std::uintptr_t pageStart(std::uintptr_t address) {
    static const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE) > 0 ? sysconf(_SC_PAGESIZE) : 4096);
    return address & ~(page - 1);
}

void populate(std::uintptr_t from, std::uintptr_t end) {
    if (end <= from || adviceRefused.load(std::memory_order_relaxed)) return;
    // A range given back meanwhile answers ENOMEM: nothing to do.
    if (madvise(reinterpret_cast<void*>(pageStart(from)), end - pageStart(from), MADV_POPULATE_WRITE) != 0 &&
        errno == EINVAL)
        adviceRefused.store(true, std::memory_order_relaxed);
}

}  // namespace

thread_local constinit unsigned freshheap::allocationsSinceLook = 0;

void freshheap::lookAtHeapEnd() {
    if (adviceRefused.load(std::memory_order_relaxed)) return;
    const auto end = reinterpret_cast<std::uintptr_t>(sbrk(0));
    std::uintptr_t seen = populatedEnd.load(std::memory_order_relaxed);
    if (end == seen) return;
    // The first look, or a heap given back to the system: only later growth is populated.
    if (seen == 0 || end < seen) {
        populatedEnd.compare_exchange_strong(seen, end, std::memory_order_relaxed);
        return;
    }
    // One thread populates each stretch.
    if (!populatedEnd.compare_exchange_strong(seen, end, std::memory_order_relaxed)) return;
    if (end - seen > kLargestPopulatedGrowth) return;
    populate(seen, end);
}

void populateForWriting(void* start, std::size_t bytes) {
    const auto from = reinterpret_cast<std::uintptr_t>(start);
    // A few pages are left to fault: the call would cost more than it spares.
    if (start == nullptr || bytes < kLeastPopulatedPiece || bytes > UINTPTR_MAX - from) return;
    populate(from, from + bytes);
}

HeapRoom growHeapRoom(std::size_t bytes) {
    if (bytes < kLeastPopulatedPiece || adviceRefused.load(std::memory_order_relaxed)) return {};
    void* block = std::malloc(bytes);
    if (block == nullptr) return {};
    const auto from = reinterpret_cast<std::uintptr_t>(block);
    std::free(block);
    const auto heapEnd = reinterpret_cast<std::uintptr_t>(sbrk(0));
    // A block mapped on its own lies past the data segment's end, and is unmapped by the free above.
    if (from > heapEnd || bytes > heapEnd - from) return {};
    // The room is its owner's to populate: the next look need not.
    populatedEnd.store(heapEnd, std::memory_order_relaxed);
    return HeapRoom{from, from + bytes};
}

}  // namespace platform
