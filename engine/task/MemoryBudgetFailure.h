#pragma once
// A file whose conversion passed the memory budget (foundation/memory/MemoryBudget.h) fails as a lack of
// memory does, of kind outOfMemory, with the budget as its reason: "it would need more than 2 GB of
// memory". Whatever failure the refused allocation led to (a read that ran out of memory, a part left
// out with a warning, whose loss is found after), the budget is the cause; and a file that went on past a
// refused allocation has lost what that allocation was for, so it fails too. Damage found in the file's
// own bytes (FailureKind.h: a part cut short or not well-formed, told with the words it was found with)
// is no lack of memory: with more memory it would fail the same, so it is told as found. So is a Stop or
// a cancel, the person's. Which it is, the failure's kind says, never its code: 12 is also XML that does
// not parse.
#include <string>

#include "foundation/CFail.h"

// "it would need more than 2 GB of memory", with the budget in force.
std::u16string memoryBudgetReason();
// The failure to report for one raised while the conversion passed the budget: the budget's, or the one
// raised where it is not the budget's to tell (damage found in the file, a Stop, a cancel).
CFail memoryBudgetFailure(const CFail& raised);
// Raises the budget's failure when the conversion in hand has passed the budget.
void raiseIfMemoryBudgetPassed(std::int32_t line, const char* unit);
