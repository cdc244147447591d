#include "foundation/memory/ConversionMemoryBudget.h"

#include <utility>

ConversionMemoryBudget::ConversionMemoryBudget(std::uint64_t budgetBytes, std::uint64_t heldAtStart,
                                               HeldMemoryReader reader)
    : hasLimit(true), budget(budgetBytes), heldWhenStarted(heldAtStart) {
    if (reader) readHeld = std::make_unique<const HeldMemoryReader>(std::move(reader));
}

bool ConversionMemoryBudget::refuseCharge(std::size_t bytes) {
    // Once passed, the conversion fails whatever it does next: what it would take is refused at once,
    // rather than letting it grow while it is being ended.
    if (bytes > kMostChargeableBytes) markPassed();
    return false;
}

bool ConversionMemoryBudget::settleChargeNearLimit(std::int64_t amount, std::int64_t held) {
    if (held > 0 && static_cast<std::uint64_t>(held) > budget) {
        counted.fetch_sub(amount, std::memory_order_relaxed);
        markPassed();
        return false;
    }
    if (!residentWithinAsCountsGrow(held)) {
        counted.fetch_sub(amount, std::memory_order_relaxed);
        return false;
    }
    return true;
}

bool ConversionMemoryBudget::residentWithinAsCountsGrow(std::int64_t held) {
    if (!readHeld) return true;
    std::int64_t due = nextResidentRead.load(std::memory_order_relaxed);
    // Counts that fell well below the next read (a part's bytes freed) start their steps again where
    // they are: growing back into memory freed need not be read at every step, but past it, it must.
    if (held + 2 * kCountedGrowthPerResidentRead < due) {
        nextResidentRead.compare_exchange_strong(due, held + kCountedGrowthPerResidentRead, std::memory_order_relaxed);
        return true;
    }
    if (held < due) return true;
    if (!nextResidentRead.compare_exchange_strong(due, held + kCountedGrowthPerResidentRead, std::memory_order_relaxed)) {
        return true;
    }
    return residentWithin((*readHeld)());
}

bool ConversionMemoryBudget::couldHold(std::size_t bytes) {
    if (!charge(bytes)) return false;
    release(bytes);
    return true;
}

bool ConversionMemoryBudget::hasRoomFor(std::size_t bytes) const {
    if (bytes > kMostChargeableBytes) return false;
    if (!hasLimit) return true;
    if (passed()) return bytes == 0;
    const std::int64_t held = counted.load(std::memory_order_relaxed) + static_cast<std::int64_t>(bytes);
    return held <= 0 || static_cast<std::uint64_t>(held) <= budget;
}

bool ConversionMemoryBudget::residentWithin(std::uint64_t heldNow) {
    if (!hasLimit) return true;
    if (heldNow <= heldWhenStarted || heldNow - heldWhenStarted <= budget) return true;
    markPassed();
    return false;
}

void ConversionMemoryBudget::markPassed() {
    if (hasLimit) passedBudget.store(true, std::memory_order_relaxed);
}
