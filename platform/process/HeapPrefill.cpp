#include "platform/process/HeapPrefill.h"

#include <system_error>

namespace platform {
namespace {

// How much is populated between two looks for an owner that dropped the prefill, or a thread that waits
// to map memory: under a fifth of a millisecond here, and few enough calls that they cost nothing beside
// the pages.
constexpr std::uintptr_t kPopulatedStretch = std::uintptr_t{256} << 10;

}  // namespace

HeapPrefill::HeapPrefill(std::size_t bytes) : room(growHeapRoom(bytes)) {}

HeapPrefill::~HeapPrefill() {
    abandoned.store(true, std::memory_order_relaxed);
    if (thread.joinable()) thread.join();
}

void HeapPrefill::start() {
    if (room.empty() || thread.joinable()) return;
    try {
        thread = std::thread(&HeapPrefill::populate, this);
    } catch (const std::system_error&) {
        populate();
    }
}

void HeapPrefill::finish() {
    if (thread.joinable()) thread.join();
}

void HeapPrefill::populate() {
    for (std::uintptr_t at = room.from; at < room.end && !abandoned.load(std::memory_order_relaxed);) {
        // The last stretch takes in a short rest, which populateForWriting would leave to fault.
        const std::uintptr_t next = room.end - at < 2 * kPopulatedStretch ? room.end : at + kPopulatedStretch;
        populateForWriting(reinterpret_cast<void*>(at), next - at);
        at = next;
    }
}

}  // namespace platform
