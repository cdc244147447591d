#pragma once
// What a batch's file freed stays with the heap for the next file (Heap.cpp), and the resident size it
// swells is what the next file's memory budget is measured above: left there, a large file's freed
// memory would let the next file take that much more before its budget is found passed. It is given
// back to the system between files, but only when it matters: when the process holds more than a little
// above what it held after the last giving back (or at the batch's start). Giving back walks every free
// block of the heap and advises the system of each, and the next file faults the pages in again: done
// after every file, it cost a small document more system time than its conversion.
//
// "A little" is 64 MiB, or a sixteenth of a smaller budget: the most by which a file's budget may be
// measured above what the program would hold with its heap given back.
#include <cstdint>
#include <functional>

namespace platform {

// Gives back to the system what the heap keeps freed.
void giveBackFreedHeap();

class HeapReturnBetweenFiles {
public:
    // What the process holds now, in bytes (heldMemoryBytes unless a test stands in for it), and the
    // giving back (giveBackFreedHeap unless a test stands in for it). Notes what is held now: the batch's
    // start.
    explicit HeapReturnBetweenFiles(std::uint64_t budgetBytes, std::function<std::uint64_t()> readHeld = {},
                                    std::function<void()> giveBack = {});

    // After a file with another to follow: gives the freed heap back if the process holds more than a
    // little above what was noted, and notes what it holds then. True when it gave back.
    bool fileEnded();

    std::uint64_t allowedAbove() const { return slack; }

private:
    std::function<std::uint64_t()> readHeld;
    std::function<void()> giveBack;
    std::uint64_t slack;
    std::uint64_t noted;
};

}  // namespace platform
