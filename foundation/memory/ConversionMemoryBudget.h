#pragma once
// The memory one conversion is allowed and what it is counted as holding. Each conversion has an object
// of its own, so that what is charged to one, and given back later (a stopped conversion's tree freed on
// a thread of its own while the next file is converted), never changes another's room. The threads of a
// conversion count against it together: every member is safe to use from any thread.
//
// Which object a thread's allocations count against is ThreadMemoryBudget.h's concern; the free functions
// of MemoryBudget.h are what the memory layers call.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

class ConversionMemoryBudget {
public:
    // What the process holds now, in bytes (platform::heldMemoryBytes, or a test's stand-in); 0 when the
    // system does not tell.
    using HeldMemoryReader = std::function<std::uint64_t()>;
    // The counts' growth after which a charge reads what the process holds (below).
    static constexpr std::int64_t kCountedGrowthPerResidentRead = std::int64_t{1} << 20;

    // The program's own counts, outside any conversion: nothing is refused for them but sizes no
    // allocation could have, and they never pass a budget.
    constexpr ConversionMemoryBudget() = default;
    // A conversion allowed budgetBytes, started when the process held heldAtStart bytes
    // (platform::heldMemoryBytes), which are the program's, not the conversion's.
    //
    // With readHeld, a charge also reads what the process holds each time the counts have grown by
    // kCountedGrowthPerResidentRead since the last read, and is refused once the process is past its
    // start plus the budget. The counts miss what the heap keeps around blocks and what libraries take
    // for themselves, and the watchdog that reads for the rest (ResidentMemoryWatchdog.h) reads every
    // 50 ms, in which a conversion that gathers small records grows by 5 to 8 MiB: read as the counts
    // grow, such a conversion is refused within about a MiB of the point where it passes its budget.
    ConversionMemoryBudget(std::uint64_t budgetBytes, std::uint64_t heldAtStart, HeldMemoryReader readHeld = {});
    ConversionMemoryBudget(const ConversionMemoryBudget&) = delete;
    ConversionMemoryBudget& operator=(const ConversionMemoryBudget&) = delete;

    // Counts bytes about to be taken: false, with nothing counted, when the conversion would then hold
    // more than its budget (which marks it passed), or when it has already passed it. Nothing is refused
    // for no bytes at all: a block shrunk or resized within what it holds takes nothing new.
    bool charge(std::size_t bytes);
    // Counts bytes already taken, whatever the budget.
    void chargeHeld(std::size_t bytes) { counted.fetch_add(static_cast<std::int64_t>(bytes), std::memory_order_relaxed); }
    // Whether bytes more could be taken now, without counting them; false marks the conversion passed.
    bool couldHold(std::size_t bytes);
    // Whether bytes more would fit now, asked without consequence: false counts and marks nothing.
    bool hasRoomFor(std::size_t bytes) const;
    void release(std::size_t bytes) { counted.fetch_sub(static_cast<std::int64_t>(bytes), std::memory_order_relaxed); }

    // Whether the process, holding heldNow bytes, is within what the conversion's start left it plus the
    // budget; false marks the conversion passed. Always true without a limit.
    bool residentWithin(std::uint64_t heldNow);
    // Marks the conversion as having passed its budget: every later charge is refused. Without a limit,
    // nothing is marked.
    void markPassed();

    bool passed() const { return passedBudget.load(std::memory_order_relaxed); }
    bool limited() const { return hasLimit; }
    std::uint64_t budgetBytes() const { return budget; }
    std::uint64_t heldAtStart() const { return heldWhenStarted; }
    // What the conversion holds by the counts: negative when it gave back more than it took (blocks that
    // were held before it started, freed by it).
    std::int64_t countedBytes() const { return counted.load(std::memory_order_relaxed); }

private:
    // More than any allocation could be, and little enough that the counts cannot overflow with it added.
    static constexpr std::size_t kMostChargeableBytes = static_cast<std::size_t>(INT64_MAX / 2);

    // The charge of bytes no allocation could have, or of any once the budget is passed: refused.
    bool refuseCharge(std::size_t bytes);
    // The charge of amount, already added to the counts (now held), when the fast path of charge could not
    // take it: the budget is passed, or what the process holds is due to be read.
    bool settleChargeNearLimit(std::int64_t amount, std::int64_t held);
    // Whether the counts, now at held, are below the next read of what the process holds and have not fallen
    // so far below it that the read is to start its steps again (residentWithinAsCountsGrow).
    bool residentReadNotDue(std::int64_t held) const {
        const std::int64_t due = nextResidentRead.load(std::memory_order_relaxed);
        return held < due && held >= due - 2 * kCountedGrowthPerResidentRead;
    }
    // Whether the process, its counts now at held, is still within its budget: read only when the counts
    // have grown a step past the last read (one thread reads for a step; the others go on).
    bool residentWithinAsCountsGrow(std::int64_t held);

    // Null for the program's own and where nothing reads: a pointer, so that the program's own stays a
    // constant the threads may use before any constructor runs.
    std::unique_ptr<const HeldMemoryReader> readHeld;
    bool hasLimit = false;
    std::uint64_t budget = 0;
    std::uint64_t heldWhenStarted = 0;
    std::atomic<std::int64_t> counted{0};
    std::atomic<bool> passedBudget{false};
    // The count at which a charge next reads what the process holds.
    std::atomic<std::int64_t> nextResidentRead{kCountedGrowthPerResidentRead};
};

// Every block of the XML library's tree and of the memory layer is charged here, from whichever thread
// takes or frees it: inline, the common charge (no limit, or a limit far off and no read of the process
// due) is an addition and three comparisons. The rarer cases are the out-of-line members'.
inline bool ConversionMemoryBudget::charge(std::size_t bytes) {
    if (bytes == 0) return true;
    // Without a limit nothing is ever marked passed.
    if (bytes > kMostChargeableBytes || passed()) return refuseCharge(bytes);
    const auto amount = static_cast<std::int64_t>(bytes);
    const std::int64_t held = counted.fetch_add(amount, std::memory_order_relaxed) + amount;
    if (!hasLimit) return true;
    // A count below nothing (blocks held before the conversion, freed by it) is within any budget.
    const bool withinBudget = held <= 0 || static_cast<std::uint64_t>(held) <= budget;
    if (withinBudget && residentReadNotDue(held)) return true;
    return settleChargeNearLimit(amount, held);
}
