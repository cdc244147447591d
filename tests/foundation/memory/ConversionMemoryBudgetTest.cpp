// Each conversion has a memory budget of its own: what one holds, and frees after it ended, never changes
// the room of another; the threads that work for it count against it; a thread that works for none counts
// against the program's own, which has no limit; and a budget once passed refuses whatever would take more.
#include <gtest/gtest.h>

#include <cstdint>
#include <future>
#include <limits>
#include <memory>
#include <thread>

#include "foundation/memory/ConversionBudgetScope.h"
#include "foundation/memory/ConversionMemoryBudget.h"
#include "foundation/memory/Memory.h"
#include "foundation/memory/MemoryBudget.h"
#include "foundation/memory/ReleaseAfterStop.h"
#include "foundation/memory/ThreadMemoryBudget.h"
#include "tests/support/ConversionBudgetFixtures.h"

namespace {

constexpr std::uint64_t kConversionTestMebibyte = std::uint64_t{1} << 20;
constexpr std::int32_t kMostOfAMebibyte = 900 * 1024;

using testsupport::BudgetForConversions;
using testsupport::steadyHeldMemory;

// Holds up the thread that frees a block until opened; opened at the latest when the test ends, so that
// a failed check never leaves that thread waiting.
class FreeingGate {
public:
    ~FreeingGate() { open(); }
    void open() {
        if (opened) return;
        opened = true;
        opening.set_value();
    }
    // Held by the block: freed with freeMemory once the gate is open.
    std::shared_ptr<void> holding(void* block) {
        return {block, [gatePassage = passage](void* held) {
                    gatePassage.wait();
                    freeMemory(held);
                }};
    }

private:
    std::promise<void> opening;
    std::shared_future<void> passage = opening.get_future().share();
    bool opened = false;
};

TEST(ConversionMemoryBudget, OncePassedRefusesWhateverWouldTakeMore) {
    ConversionMemoryBudget budget(1000, 0);
    EXPECT_TRUE(budget.charge(600));
    EXPECT_FALSE(budget.charge(500));
    EXPECT_TRUE(budget.passed());
    EXPECT_EQ(budget.countedBytes(), 600);
    // Even what the budget has room for: the conversion is failing.
    EXPECT_FALSE(budget.charge(1));
    EXPECT_FALSE(budget.couldHold(1));
    // A block shrunk, or resized within what it holds, takes nothing new.
    EXPECT_TRUE(budget.charge(0));
    budget.release(600);
    EXPECT_EQ(budget.countedBytes(), 0);
    EXPECT_FALSE(budget.charge(1));
}

// What the process holds as a test says, and how often it was read.
struct CountedHeldMemory {
    std::uint64_t bytes = 0;
    int reads = 0;
    ConversionMemoryBudget::HeldMemoryReader reader() {
        return [this] {
            ++reads;
            return bytes;
        };
    }
};

constexpr std::int64_t kReadStep = ConversionMemoryBudget::kCountedGrowthPerResidentRead;

// Charges the bytes in blocks of the size given; answers whether every charge was taken.
bool chargeInBlocks(ConversionMemoryBudget& budget, std::int64_t bytes, std::size_t block) {
    for (std::int64_t charged = 0; charged < bytes; charged += static_cast<std::int64_t>(block)) {
        if (!budget.charge(block)) return false;
    }
    return true;
}

// Memory the counts miss (the heap's own, a library's) passes the budget while the counts grow within
// it: the charge that next reads what the process holds refuses, without waiting for the watchdog.
TEST(ConversionMemoryBudget, ACountedGrowthReadsWhatTheProcessHoldsAndIsRefusedPastTheBudget) {
    constexpr std::uint64_t kStart = 500 * kConversionTestMebibyte;
    CountedHeldMemory held{kStart};
    ConversionMemoryBudget budget(100 * kConversionTestMebibyte, kStart, held.reader());
    ASSERT_TRUE(chargeInBlocks(budget, 3 * kReadStep, 4096));
    EXPECT_EQ(held.reads, 3) << "once a step, from the first step on";
    EXPECT_FALSE(budget.passed());

    held.bytes = kStart + 100 * kConversionTestMebibyte + 1;
    EXPECT_FALSE(chargeInBlocks(budget, kReadStep + 4096, 4096));
    EXPECT_TRUE(budget.passed());
    EXPECT_LE(budget.countedBytes(), 4 * kReadStep) << "the refused charge is not counted";
}

// Counts that go up and down within a step read nothing more; counts that fell and grow again read
// again from where they fell; a budget told no reader never reads.
TEST(ConversionMemoryBudget, WhatTheProcessHoldsIsReadOnlyAsTheCountsGrowBySteps) {
    CountedHeldMemory held{1000};
    ConversionMemoryBudget budget(100 * kConversionTestMebibyte, 1000, held.reader());
    ASSERT_TRUE(chargeInBlocks(budget, kReadStep, 4096));
    const int readsAfterOneStep = held.reads;
    EXPECT_EQ(readsAfterOneStep, 1);
    for (int churn = 0; churn < 10000; ++churn) {
        budget.release(4096);
        ASSERT_TRUE(budget.charge(4096));
    }
    EXPECT_EQ(held.reads, readsAfterOneStep);

    ASSERT_TRUE(chargeInBlocks(budget, 8 * kReadStep, 4096));
    budget.release(8 * kReadStep);
    const int readsBeforeRegrowth = held.reads;
    ASSERT_TRUE(chargeInBlocks(budget, 4 * kReadStep, 4096));
    EXPECT_GE(held.reads - readsBeforeRegrowth, 3);

    ConversionMemoryBudget withoutReader(100 * kConversionTestMebibyte, 1000);
    EXPECT_TRUE(chargeInBlocks(withoutReader, 8 * kReadStep, 4096));
}

struct ResidentWithinCase {
    const char* what;
    std::uint64_t budget;
    std::uint64_t heldAtStart;
    std::uint64_t heldNow;
    bool within;
};

TEST(ConversionMemoryBudget, TheProcessIsWithinWhatItsStartLeftItPlusTheBudget) {
    constexpr std::uint64_t kMost = std::numeric_limits<std::uint64_t>::max();
    const ResidentWithinCase cases[] = {
        {"less than at the start", 50, 100, 20, true},
        {"the system does not tell", 50, 100, 0, true},
        {"the start plus the budget", 50, 100, 150, true},
        {"a byte more", 50, 100, 151, false},
        {"a start and budget past the counters' range", kMost, kMost - 10, kMost, true},
        {"a budget past the counters' range", kMost, 100, kMost, true},
    };
    for (const ResidentWithinCase& c : cases) {
        ConversionMemoryBudget budget(c.budget, c.heldAtStart);
        EXPECT_EQ(budget.residentWithin(c.heldNow), c.within) << c.what;
        EXPECT_EQ(budget.passed(), !c.within) << c.what;
    }
}

// On a thread that works for no conversion: nothing is refused but a size no allocation could have,
// and nothing is ever marked passed.
TEST(ConversionMemoryBudgets, AThreadOfNoConversionCountsAgainstTheProgramsOwnWithoutALimit) {
    BudgetForConversions small(kConversionTestMebibyte);
    std::thread outsideAnyConversion([] {
        EXPECT_EQ(conversionBudgetOfThisThread(), nullptr);
        EXPECT_FALSE(memoryBudgetOfThisThread().limited());
        EXPECT_TRUE(conversionCouldHold(std::size_t{1} << 50));
        EXPECT_FALSE(chargeMemory(std::numeric_limits<std::size_t>::max()));
        EXPECT_FALSE(conversionPassedBudget());
        EXPECT_TRUE(residentMemoryWithinBudget());
        void* block = allocMemory(2 * kConversionTestMebibyte);
        EXPECT_NE(block, nullptr);
        freeMemory(block);
    });
    outsideAnyConversion.join();
}

// The fault a single program-wide count had: a stopped conversion's tree, freed on a thread of its own
// while the next file is converted, was uncounted from the count the next one is measured by, which
// then had the freed bytes as room beyond its budget.
TEST(ConversionMemoryBudgets, WhatAStoppedConversionFreesLaterGivesTheNextNoRoom) {
    const BudgetForConversions small(kConversionTestMebibyte);
    FreeingGate gate;
    std::shared_ptr<ConversionMemoryBudget> stopped;
    {
        const ConversionBudgetScope stoppedConversion(steadyHeldMemory);
        stopped = conversionBudgetOfThisThread();
        void* tree = allocMemory(kMostOfAMebibyte);
        ASSERT_NE(tree, nullptr);
        releaseAfterStop(gate.holding(tree), true);
    }
    const ConversionBudgetScope next(steadyHeldMemory);
    ASSERT_NE(conversionBudgetOfThisThread(), stopped);
    EXPECT_EQ(conversionMemoryBytes(), 0);
    void* nextBlock = allocMemory(kMostOfAMebibyte);
    ASSERT_NE(nextBlock, nullptr);

    gate.open();
    waitForBackgroundReleases();
    EXPECT_EQ(stopped->countedBytes(), 0);
    EXPECT_EQ(conversionMemoryBytes(), kMostOfAMebibyte);
    EXPECT_EQ(allocMemory(200 * 1024), nullptr);
    EXPECT_TRUE(next.passed());
    EXPECT_FALSE(stopped->passed());
    freeMemory(nextBlock);
}

// The program's total holds every budget's count: a conversion's while it runs, what it leaves counted
// after it ends, and that uncounted again when a thread of no conversion frees it.
TEST(ConversionMemoryBudgets, TheProgramsTotalHoldsEachConversionsCountsWhileAndAfterItRuns) {
    const std::int64_t before = countedMemoryBytes();
    void* outlivesItsConversion = nullptr;
    {
        const ConversionBudgetScope conversion(steadyHeldMemory);
        void* freedWithin = allocMemory(2000);
        outlivesItsConversion = allocMemory(1000);
        ASSERT_NE(freedWithin, nullptr);
        ASSERT_NE(outlivesItsConversion, nullptr);
        EXPECT_EQ(countedMemoryBytes() - before, 3000);
        freeMemory(freedWithin);
        EXPECT_EQ(countedMemoryBytes() - before, 1000);
    }
    EXPECT_EQ(countedMemoryBytes() - before, 1000);
    std::thread([&] { freeMemory(outlivesItsConversion); }).join();
    EXPECT_EQ(countedMemoryBytes(), before);
}

// A thread the conversion starts counts against its budget while it adopts it, and against its own
// again afterwards; a thread that adopts nothing leaves the conversion's count alone.
TEST(ConversionMemoryBudgets, AThreadAdoptsTheBudgetOfTheConversionThatStartsIt) {
    const ConversionBudgetScope conversion(steadyHeldMemory);
    const std::shared_ptr<ConversionMemoryBudget> ours = conversionBudgetOfThisThread();
    ASSERT_NE(ours, nullptr);
    void* takenForUs = nullptr;
    void* takenForItself = nullptr;
    std::thread worker([budget = conversionBudgetOfThisThread(), &takenForUs, &takenForItself]() mutable {
        {
            const AdoptedMemoryBudget adopted(std::move(budget));
            takenForUs = allocMemory(1000);
        }
        EXPECT_EQ(conversionBudgetOfThisThread(), nullptr);
        takenForItself = allocMemory(5000);
    });
    worker.join();
    ASSERT_NE(takenForUs, nullptr);
    EXPECT_EQ(conversionMemoryBytes(), 1000);
    EXPECT_EQ(ours->countedBytes(), 1000);

    void* takenByAnother = nullptr;
    std::thread notAdopting([&takenByAnother] { takenByAnother = allocMemory(3000); });
    notAdopting.join();
    EXPECT_EQ(conversionMemoryBytes(), 1000);
    // Given back where they were counted: freed here, they would be uncounted from this conversion.
    std::thread([&] {
        freeMemory(takenByAnother);
        freeMemory(takenForItself);
    }).join();
    EXPECT_EQ(conversionMemoryBytes(), 1000);
    freeMemory(takenForUs);
    EXPECT_EQ(conversionMemoryBytes(), 0);
}

// A scope's budget is the one set for conversions, measured from what the process held at its start; it
// is on the thread until the scope ends, and the budget before it is in force again afterwards.
TEST(ConversionMemoryBudgets, AScopePutsItsBudgetOnTheThreadUntilItEnds) {
    const BudgetForConversions budgetSet(3 * kConversionTestMebibyte);
    const std::shared_ptr<ConversionMemoryBudget> before = conversionBudgetOfThisThread();
    ConversionBudgetScope conversion(steadyHeldMemory);
    const std::shared_ptr<ConversionMemoryBudget> ours = conversionBudgetOfThisThread();
    ASSERT_NE(ours, nullptr);
    EXPECT_NE(ours, before);
    EXPECT_EQ(ours->budgetBytes(), 3 * kConversionTestMebibyte);
    EXPECT_EQ(ours->heldAtStart(), steadyHeldMemory());

    conversion.end();
    EXPECT_EQ(conversionBudgetOfThisThread(), before);
    conversion.end();
    EXPECT_EQ(conversionBudgetOfThisThread(), before);
}

}  // namespace
