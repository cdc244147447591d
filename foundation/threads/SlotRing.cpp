/*
 * Keeps the slot numbers of a ring in step between a filling and a taking thread. One mutex guards
 * head, count and flags, and both sides wait on one condition variable, so each change notifies
 * all waiters.
 */
#include "foundation/threads/SlotRing.h"

#include <algorithm>

// At least one slot, because the index arithmetic divides by the slot count.
SlotRing::SlotRing(int slotCount) : slots(std::max(slotCount, 1)) {}

int SlotRing::slotToFill() {
    std::unique_lock<std::mutex> lock(mutex);
    changed.wait(lock, [this] { return stopping || filledCount < slots; });
    if (stopping) return -1;
    // The taking side only ever takes filled slots from head on, so this one is the filling side's alone.
    return (head + filledCount) % slots;
}

void SlotRing::handOver(bool holdsAnything, bool ended, std::exception_ptr failed) {
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (holdsAnything) ++filledCount;
        if (ended) {
            sourceEnded = true;
            failure = failed;
        }
    }
    changed.notify_all();
}

void SlotRing::finish(std::exception_ptr failed) { handOver(false, true, failed); }

int SlotRing::slotToTake() {
    std::unique_lock<std::mutex> lock(mutex);
    changed.wait(lock, [this] { return filledCount > 0 || sourceEnded; });
    // Filled slots are tested before the failure, so the ones handed over earlier are still taken
    // first.
    if (filledCount > 0) return head;
    if (failure != nullptr) std::rethrow_exception(failure);
    return -1;
}

void SlotRing::giveBack() {
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (filledCount == 0) return;
        // With 3 slots, head 2 and 2 filled, head wraps to 0 and the next slot to fill stays 1.
        head = (head + 1) % slots;
        --filledCount;
    }
    changed.notify_all();
}

void SlotRing::awaitHandOver() {
    std::unique_lock<std::mutex> lock(mutex);
    changed.wait(lock, [this] { return filledCount > 0 || sourceEnded; });
}

void SlotRing::stop() {
    {
        std::lock_guard<std::mutex> lock(mutex);
        stopping = true;
    }
    changed.notify_all();
}
