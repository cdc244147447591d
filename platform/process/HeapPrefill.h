#pragma once
// The room a tree about to be built on several threads will take at least, grown at once and made
// resident ahead of its blocks on a thread of its own, while the caller goes on to build the tree.
//
// Fresh memory is dear on a virtual machine (0.7 ms a megabyte, and no cheaper when several threads fault
// or populate side by side), and threads that fault fresh pages side by side wait on one another in the
// system's page lists. Made resident in one call on the caller's thread, the 11 MB of a 200-page
// document's tree held that thread 8 ms before any piece of it started. Populated here from the room's low
// end, where the heap carves its next blocks, the pages come faster than the pieces fill them; a page a
// piece reaches first it faults as it would have, and a page populated twice costs nothing more.
//
// The room is populated a stretch at a time, with a look between two for an owner that no longer wants
// it: a prefill dropped (the tree built, a failure, Stop) ends its thread within one stretch, and what it
// has not reached is left to fault. Where no thread can be started, the room is populated on the caller's.
#include <atomic>
#include <cstddef>
#include <thread>

#include "platform/process/FreshHeapPages.h"

namespace platform {

class HeapPrefill {
public:
    // Grows the heap's free room by bytes (growHeapRoom: nothing for a small size, a system without the
    // advice, or a heap that does not grow at the data segment's end), untouched until start.
    explicit HeapPrefill(std::size_t bytes);
    // Leaves what is not resident yet to fault, and ends the thread.
    ~HeapPrefill();
    HeapPrefill(const HeapPrefill&) = delete;
    HeapPrefill& operator=(const HeapPrefill&) = delete;

    // Starts making the room resident. Called once the threads that fill it have started: a thread's start
    // maps its stack, which waits while a stretch is populated.
    void start();
    // Waits until the whole room is resident.
    void finish();

private:
    void populate();

    const HeapRoom room;
    std::atomic<bool> abandoned{false};
    std::thread thread;
};

}  // namespace platform
