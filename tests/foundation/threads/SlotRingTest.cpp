// The ring between a thread that fills slots and one that takes them: every slot arrives once and in
// order whatever the ring's size, a failure arrives after the slots filled before it, and a taking side
// that stops early never leaves the filling thread waiting.
#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>
#include <vector>

#include "foundation/threads/SlotRing.h"

namespace {

// Fills the ring's slots with 1, 2, ... count, then ends, failing when asked.
void fillNumbers(SlotRing& ring, std::vector<int>& slots, int count, bool fail) {
    for (int number = 1; number <= count; ++number) {
        const int slot = ring.slotToFill();
        if (slot < 0) return;
        slots[static_cast<std::size_t>(slot)] = number;
        ring.handOver(true, false);
    }
    ring.finish(fail ? std::make_exception_ptr(std::runtime_error("damaged")) : nullptr);
}

std::vector<int> takeAll(SlotRing& ring, const std::vector<int>& slots) {
    std::vector<int> taken;
    for (int slot; (slot = ring.slotToTake()) >= 0; ring.giveBack()) {
        taken.push_back(slots[static_cast<std::size_t>(slot)]);
        // The slot stays the taking side's until it is given back.
        EXPECT_EQ(ring.slotToTake(), slot);
    }
    return taken;
}

TEST(SlotRing, EverySlotArrivesOnceAndInOrder) {
    for (const int size : {1, 2, 5}) {
        SlotRing ring(size);
        std::vector<int> slots(static_cast<std::size_t>(ring.size()));
        std::thread filler(fillNumbers, std::ref(ring), std::ref(slots), 1000, false);
        const std::vector<int> taken = takeAll(ring, slots);
        filler.join();
        ASSERT_EQ(taken.size(), 1000u) << size;
        for (std::size_t index = 0; index < taken.size(); ++index) EXPECT_EQ(taken[index], static_cast<int>(index) + 1);
        EXPECT_EQ(ring.slotToTake(), -1);
    }
}

TEST(SlotRing, AFailureArrivesAfterTheSlotsFilledBeforeIt) {
    SlotRing ring(3);
    std::vector<int> slots(3);
    std::thread filler(fillNumbers, std::ref(ring), std::ref(slots), 10, true);
    std::vector<int> taken;
    try {
        for (int slot; (slot = ring.slotToTake()) >= 0; ring.giveBack()) taken.push_back(slots[static_cast<std::size_t>(slot)]);
        ADD_FAILURE() << "the failure was lost";
    } catch (const std::runtime_error&) {
    }
    filler.join();
    EXPECT_EQ(taken, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    // Asked again, the ring still says how the source ended.
    EXPECT_THROW(ring.slotToTake(), std::runtime_error);
}

TEST(SlotRing, AFillingThreadWaitingOnAFullRingStopsWithIt) {
    SlotRing ring(2);
    std::vector<int> slots(2);
    std::thread filler(fillNumbers, std::ref(ring), std::ref(slots), 1000, false);
    ASSERT_GE(ring.slotToTake(), 0);
    ring.stop();
    filler.join();
}

TEST(SlotRing, AnEmptySlotIsNotPassedOn) {
    SlotRing ring(2);
    ASSERT_EQ(ring.slotToFill(), 0);
    ring.handOver(false, false);
    ASSERT_EQ(ring.slotToFill(), 0);
    ring.handOver(true, true);
    ring.awaitHandOver();
    EXPECT_EQ(ring.slotToTake(), 0);
    ring.giveBack();
    EXPECT_EQ(ring.slotToTake(), -1);
}

}  // namespace
