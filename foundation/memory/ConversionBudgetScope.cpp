#include "foundation/memory/ConversionBudgetScope.h"

#include <utility>

#include "foundation/memory/MemoryBudget.h"
#include "foundation/memory/ProgramMemoryCount.h"
#include "platform/process/ProcessMemory.h"

ConversionBudgetScope::ConversionBudgetScope(ResidentMemoryWatchdog::HeldMemoryReader readHeld) {
    if (!readHeld) readHeld = platform::heldMemoryBytes;
    budget = newConversionMemoryBudget(memoryBudget(), readHeld(), readHeld);
    adopted.emplace(budget);
    ownWatchdog.emplace(budget, std::move(readHeld));
}

ConversionBudgetScope::ConversionBudgetScope(ResidentMemoryWatchdog& watchdog) {
    ResidentMemoryWatchdog::HeldMemoryReader readHeld = watchdog.heldMemoryReader();
    if (!readHeld) readHeld = platform::heldMemoryBytes;
    const std::uint64_t heldAtStart = readHeld();
    budget = newConversionMemoryBudget(memoryBudget(), heldAtStart, std::move(readHeld));
    adopted.emplace(budget);
    watchdog.watch(budget);
    sharedWatchdog = &watchdog;
}

void ConversionBudgetScope::end() {
    if (sharedWatchdog != nullptr) sharedWatchdog->stopWatching(budget.get());
    sharedWatchdog = nullptr;
    ownWatchdog.reset();
    adopted.reset();
}
