#pragma once
// Text that a batch makes ahead for the last resort (StopWatchdog.h), which reads it from another thread
// at any moment and may end the program while it reads. Each value is published whole, as a block its
// writer made and never changes again; the watchdog reads the block the pointer names at the moment it
// looks, so it never sees a value half written or one that is being replaced.
//
// A block that a newer one replaces is freed, unless the last resort has begun to read: the program is
// then ending, and the block is left to it. The order of the two atomic steps (the writer swaps the
// pointer, then looks whether reading began; the reader marks that it reads, then takes the pointer)
// makes sure the reader never holds a block that its writer freed.
#include <atomic>
#include <memory>

namespace platform {

// Marked once by the last resort before it reads any published block; never cleared.
inline std::atomic<bool> lastResortReading{false};

template <class Block>
class PublishedForLastResort {
public:
    PublishedForLastResort() = default;
    PublishedForLastResort(const PublishedForLastResort&) = delete;
    PublishedForLastResort& operator=(const PublishedForLastResort&) = delete;

    // Writers: one thread at a time (StopWatchdog.cpp keeps a lock for them).
    void publish(std::unique_ptr<Block> block) {
        Block* replaced = current.exchange(block.release());
        if (replaced != nullptr && !lastResortReading.load()) delete replaced;
    }
    void clear() { publish(nullptr); }
    // For writers, under their lock: the block in force, which only they replace.
    const Block* inForce() const { return current.load(); }

    // For the last resort, after it marked lastResortReading.
    const Block* read() const { return current.load(); }

private:
    std::atomic<Block*> current{nullptr};
};

}  // namespace platform
