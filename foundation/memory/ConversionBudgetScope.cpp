#include "foundation/memory/ConversionBudgetScope.h"

#include <utility>

#include "foundation/memory/MemoryBudget.h"
#include "foundation/memory/ProgramMemoryCount.h"
#include "platform/process/ProcessMemory.h"

ConversionBudgetScope::ConversionBudgetScope(ResidentMemoryWatchdog::HeldMemoryReader readHeld) {
    if (!readHeld) readHeld = platform::heldMemoryBytes;
    budget = newConversionMemoryBudget(memoryBudget(), readHeld());
    adopted.emplace(budget);
    watchdog.emplace(budget, std::move(readHeld));
}

void ConversionBudgetScope::end() {
    watchdog.reset();
    adopted.reset();
}
