#pragma once
// A ring of slots that one thread fills and another takes, in order: the filling thread works ahead of
// the taking one by as many slots as the ring has and waits while all are full; the taking one waits while
// none is. Once its source has ended the filling thread says so, and how: a failure is raised on the
// taking side after the slots filled before it. The ring holds no data: its user keeps the slots in an
// array of the ring's size and reaches them by the numbers the ring gives out.
#include <condition_variable>
#include <exception>
#include <mutex>

class SlotRing {
public:
    explicit SlotRing(int slotCount);
    int size() const { return slots; }

    // The filling side. The next free slot, waiting for one; -1 once the ring is stopped.
    int slotToFill();
    // Hands over the slot slotToFill gave; one that holds nothing is not passed on. ended: the source
    // has ended with this slot, failed when failure is not null.
    void handOver(bool holdsAnything, bool ended, std::exception_ptr failure = nullptr);
    // The source has ended with no slot to hand over.
    void finish(std::exception_ptr failure = nullptr);

    // The taking side. The first filled slot, the same one until it is given back, waiting for one; -1
    // when the source has ended and every slot filled before has been taken. Raises the source's failure
    // in place of that -1.
    int slotToTake();
    void giveBack();
    // Waits until a slot is filled or the source has ended, taking nothing.
    void awaitHandOver();

    // From now on slotToFill answers -1: for the taking side when it stops taking.
    void stop();

private:
    std::mutex mutex;
    std::condition_variable changed;
    const int slots;
    // The filled slots, from head on.
    int head = 0;
    int filledCount = 0;
    bool sourceEnded = false;
    std::exception_ptr failure;
    bool stopping = false;
};
