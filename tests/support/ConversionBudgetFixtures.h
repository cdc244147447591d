#pragma once
// What the memory-budget tests share: a budget set for the conversions a test starts, and a process whose
// held memory never moves, so that only the budget's own counts can pass it.
#include <cstdint>

#include "foundation/memory/MemoryBudget.h"

namespace testsupport {

// A process that holds the same all along, and far more than the tests take: the watchdog never trips.
inline std::uint64_t steadyHeldMemory() {
    return std::uint64_t{1} << 40;
}

// The budget every conversion a test starts has; the default again afterwards.
class BudgetForConversions {
public:
    explicit BudgetForConversions(std::uint64_t bytes) { setMemoryBudget(bytes); }
    ~BudgetForConversions() { setMemoryBudget(kDefaultMemoryBudgetBytes); }
    BudgetForConversions(const BudgetForConversions&) = delete;
    BudgetForConversions& operator=(const BudgetForConversions&) = delete;
};

}  // namespace testsupport
