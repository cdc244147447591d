// The watchdog on the memory the process really holds, with a stand-in for the reading so that no test
// has to take gigabytes: past the conversion's start plus its budget it marks the budget passed, after
// which the conversion's allocations are refused and its next Stop poll ends it as out of memory; and it
// ends as soon as it is told to.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

#include "foundation/CFail.h"
#include "foundation/FailureCode.h"
#include "foundation/StopPoll.h"
#include "foundation/memory/ConversionBudgetScope.h"
#include "foundation/memory/ConversionMemoryBudget.h"
#include "foundation/memory/Memory.h"
#include "foundation/memory/MemoryBudget.h"
#include "foundation/memory/ResidentMemoryWatchdog.h"
#include "foundation/memory/ThreadMemoryBudget.h"

namespace {

constexpr std::uint64_t kWatchedBudgetBytes = std::uint64_t{1} << 20;
// Far above what the test process holds, so that the polls' own reading of it never trips a budget.
constexpr std::uint64_t kWatchedHeldAtStart = std::uint64_t{1} << 40;
constexpr std::chrono::milliseconds kWatchdogTestInterval{1};

// What the process holds, as a test says, and how often it was read.
class StandInHeldMemory {
public:
    explicit StandInHeldMemory(std::uint64_t bytes) : bytes(bytes) {}
    void set(std::uint64_t held) { bytes.store(held); }
    int readCount() const { return reads.load(); }
    ResidentMemoryWatchdog::HeldMemoryReader reader() {
        return [this] {
            reads.fetch_add(1);
            return bytes.load();
        };
    }

private:
    std::atomic<std::uint64_t> bytes;
    std::atomic<int> reads{0};
};

// Waits for what the watchdog does on its own thread; false if it has not happened after many seconds,
// far more than any number of its intervals.
bool watchdogActsInTime(const std::function<bool()>& happened) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!happened()) {
        if (std::chrono::steady_clock::now() > giveUp) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

TEST(ResidentMemoryWatchdog, MarksTheBudgetPassedOnlyPastTheStartPlusTheBudget) {
    StandInHeldMemory held(kWatchedHeldAtStart + kWatchedBudgetBytes);
    const auto budget = std::make_shared<ConversionMemoryBudget>(kWatchedBudgetBytes, kWatchedHeldAtStart);
    const ResidentMemoryWatchdog watchdog(budget, held.reader(), kWatchdogTestInterval);
    ASSERT_TRUE(watchdog.watching());
    ASSERT_TRUE(watchdogActsInTime([&] { return held.readCount() >= 3; }));
    EXPECT_FALSE(budget->passed());

    held.set(kWatchedHeldAtStart + kWatchedBudgetBytes + 1);
    EXPECT_TRUE(watchdogActsInTime([&] { return budget->passed(); }));
}

// Told to end, the thread does not wait out its interval (an hour here: a test that waited would hang).
TEST(ResidentMemoryWatchdog, EndsWithoutWaitingOutItsInterval) {
    StandInHeldMemory held(kWatchedHeldAtStart);
    const auto budget = std::make_shared<ConversionMemoryBudget>(kWatchedBudgetBytes, kWatchedHeldAtStart);
    {
        const ResidentMemoryWatchdog watchdog(budget, held.reader(), std::chrono::hours(1));
        ASSERT_TRUE(watchdog.watching());
    }
    EXPECT_EQ(held.readCount(), 0);
}

// The program's own counts have no limit to watch; nothing is started for them.
TEST(ResidentMemoryWatchdog, WatchesNothingWithoutALimit) {
    StandInHeldMemory held(kWatchedHeldAtStart);
    const ResidentMemoryWatchdog unlimited(std::make_shared<ConversionMemoryBudget>(), held.reader(), kWatchdogTestInterval);
    EXPECT_FALSE(unlimited.watching());
    const ResidentMemoryWatchdog noBudget(nullptr, held.reader(), kWatchdogTestInterval);
    EXPECT_FALSE(noBudget.watching());
}

// A conversion whose process passed its budget in memory nobody counts, while it was busy in work that
// polls nothing: its next counted allocation is refused, on its own thread and on the threads that work
// for it, and its next poll ends it with the budget's failure rather than a Stop.
TEST(ResidentMemoryWatchdog, AConversionPastItsBudgetIsRefusedMemoryAndEndedAtItsNextPoll) {
    struct Restore {
        ~Restore() { setMemoryBudget(kDefaultMemoryBudgetBytes); }
    } restore;
    setMemoryBudget(kWatchedBudgetBytes);
    StandInHeldMemory held(kWatchedHeldAtStart);
    ConversionBudgetScope conversion(held.reader());
    const StopPollScope polls([] { return false; });
    void* before = allocMemory(1000);
    ASSERT_NE(before, nullptr);

    held.set(kWatchedHeldAtStart + 2 * kWatchedBudgetBytes);
    ASSERT_TRUE(watchdogActsInTime([&] { return conversion.passed(); }));
    EXPECT_TRUE(conversionPassedBudget());
    EXPECT_EQ(allocMemory(16), nullptr);
    void* takenByAWorker = &held;
    std::thread worker([budget = conversionBudgetOfThisThread(), &takenByAWorker]() mutable {
        const AdoptedMemoryBudget adopted(std::move(budget));
        takenByAWorker = allocMemory(16);
    });
    worker.join();
    EXPECT_EQ(takenByAWorker, nullptr);

    EXPECT_TRUE(stopPollRequested());
    EXPECT_EQ(failureCode([] { raiseStopOrPollFailure(__LINE__, "Test"); }), result::kOutOfMemory);
    freeMemory(before);

    // Once the conversion is over, telling how it ended is not refused memory.
    conversion.end();
    void* afterwards = allocMemory(16);
    EXPECT_NE(afterwards, nullptr);
    freeMemory(afterwards);
}

// A batch's one watchdog watches each file's budget in turn, each measured from what the process held when
// its file started (what the file before left included); a budget whose file ended is no longer read for,
// and between files nothing is read at all.
TEST(ResidentMemoryWatchdog, OneWatchdogWatchesEachFileOfABatchFromItsOwnStart) {
    struct Restore {
        ~Restore() { setMemoryBudget(kDefaultMemoryBudgetBytes); }
    } restore;
    setMemoryBudget(kWatchedBudgetBytes);
    StandInHeldMemory held(kWatchedHeldAtStart);
    ResidentMemoryWatchdog watchdog(held.reader(), kWatchdogTestInterval);
    EXPECT_FALSE(watchdog.watching());

    std::optional<ConversionBudgetScope> first;
    first.emplace(watchdog);
    ASSERT_TRUE(watchdog.watching());
    ASSERT_TRUE(watchdogActsInTime([&] { return held.readCount() >= 3; }));
    first->end();
    EXPECT_FALSE(watchdog.watching());
    // A read under way when the file ended finishes; then the watchdog waits, reading nothing.
    std::this_thread::sleep_for(10 * kWatchdogTestInterval);
    const int readsBetweenFiles = held.readCount();
    std::this_thread::sleep_for(50 * kWatchdogTestInterval);
    EXPECT_EQ(held.readCount(), readsBetweenFiles);

    // The first file left the process holding past its own start plus the budget.
    const std::uint64_t heldAtSecond = kWatchedHeldAtStart + kWatchedBudgetBytes + kWatchedBudgetBytes / 2;
    held.set(heldAtSecond);
    ConversionBudgetScope second(watchdog);
    ASSERT_TRUE(watchdog.watching());
    const int readsAtSecond = held.readCount();
    ASSERT_TRUE(watchdogActsInTime([&] { return held.readCount() >= readsAtSecond + 3; }));
    EXPECT_FALSE(second.passed());
    EXPECT_FALSE(first->passed());

    held.set(heldAtSecond + kWatchedBudgetBytes + 1);
    EXPECT_TRUE(watchdogActsInTime([&] { return second.passed(); }));
    EXPECT_FALSE(first->passed());
}

}  // namespace
