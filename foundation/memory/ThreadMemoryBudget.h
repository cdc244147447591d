#pragma once
// Which budget a thread's allocations count against. A conversion puts its budget on the thread that runs
// it (ConversionBudgetScope.h); a thread it starts, or one that frees what it left, adopts the same budget
// for as long as it works for it (AdoptedMemoryBudget). A thread with no conversion's budget counts
// against the program's own, which has no limit.
#include <memory>

#include "foundation/memory/ConversionMemoryBudget.h"

namespace threadmemorybudget {
// The program's own budget, which has no limit.
extern constinit ConversionMemoryBudget programs;
// The budget in force on this thread (null: the program's own): a plain pointer, so that reaching it is a
// thread-local read (constinit: with no initialisation to run first) and stays valid while the thread's
// other thread-locals are destroyed. Set only by putMemoryBudgetOnThisThread.
extern thread_local constinit ConversionMemoryBudget* inForce;
}  // namespace threadmemorybudget

// The budget this thread's allocations count against now: its conversion's, else the program's own.
// Inline, since every counted allocation and free asks it.
inline ConversionMemoryBudget& memoryBudgetOfThisThread() {
    ConversionMemoryBudget* const budget = threadmemorybudget::inForce;
    return budget != nullptr ? *budget : threadmemorybudget::programs;
}
// The program's own budget, which every thread without a conversion's counts against.
const ConversionMemoryBudget& programsOwnMemoryBudget();
// The conversion's budget on this thread, for a thread that is to work for the same conversion; null when
// the thread counts against the program's own.
std::shared_ptr<ConversionMemoryBudget> conversionBudgetOfThisThread();
// Puts budget on this thread (null: the program's own) until another is put there; answers the one it
// replaces.
std::shared_ptr<ConversionMemoryBudget> putMemoryBudgetOnThisThread(std::shared_ptr<ConversionMemoryBudget> budget);

// While it lives, this thread counts against the budget it was given (null: the program's own); then
// against the one it counted against before.
class AdoptedMemoryBudget {
public:
    explicit AdoptedMemoryBudget(std::shared_ptr<ConversionMemoryBudget> budget);
    ~AdoptedMemoryBudget();
    AdoptedMemoryBudget(const AdoptedMemoryBudget&) = delete;
    AdoptedMemoryBudget& operator=(const AdoptedMemoryBudget&) = delete;

private:
    std::shared_ptr<ConversionMemoryBudget> replaced;
};
