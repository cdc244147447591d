#pragma once
// A file whose conversion passed the memory budget (foundation/memory/MemoryBudget.h) fails as a lack of
// memory does, with the budget as its reason: "it would need more than 2 GB of memory". Whatever failure
// the refused allocation led to (a part told damaged because its read ran out of memory, say), the budget
// is the cause; and a file that went on past a refused allocation (a part left out with a warning) has
// lost what that allocation was for, so it fails too.
#include <string>

#include "foundation/CFail.h"

// "it would need more than 2 GB of memory", with the budget in force.
std::u16string memoryBudgetReason();
// The failure to report for one raised while the conversion passed the budget.
CFail memoryBudgetFailure(const CFail& raised);
// Raises the budget's failure when the conversion in hand has passed the budget.
void raiseIfMemoryBudgetPassed(std::int32_t line, const char* unit);
