#include "foundation/memory/ThreadMemoryBudget.h"

#include <utility>

namespace {

constinit ConversionMemoryBudget programMemoryBudget;

// The allocations' way to the budget in force: a plain pointer, so that reaching it costs no more than a
// thread-local read and stays valid while the thread's other thread-locals are destroyed.
thread_local ConversionMemoryBudget* memoryBudgetInForce = nullptr;

// What keeps the budget in force alive. When the thread ends, its allocations left to count (other
// thread-locals freeing theirs) go to the program's own.
struct MemoryBudgetOwnerOfThread {
    std::shared_ptr<ConversionMemoryBudget> budget;
    ~MemoryBudgetOwnerOfThread() { memoryBudgetInForce = nullptr; }
};
thread_local MemoryBudgetOwnerOfThread memoryBudgetOwnerOfThread;

}  // namespace

ConversionMemoryBudget& memoryBudgetOfThisThread() {
    return memoryBudgetInForce != nullptr ? *memoryBudgetInForce : programMemoryBudget;
}

const ConversionMemoryBudget& programsOwnMemoryBudget() {
    return programMemoryBudget;
}

std::shared_ptr<ConversionMemoryBudget> conversionBudgetOfThisThread() {
    return memoryBudgetOwnerOfThread.budget;
}

std::shared_ptr<ConversionMemoryBudget> putMemoryBudgetOnThisThread(std::shared_ptr<ConversionMemoryBudget> budget) {
    std::shared_ptr<ConversionMemoryBudget> replaced = std::exchange(memoryBudgetOwnerOfThread.budget, std::move(budget));
    memoryBudgetInForce = memoryBudgetOwnerOfThread.budget.get();
    return replaced;
}

AdoptedMemoryBudget::AdoptedMemoryBudget(std::shared_ptr<ConversionMemoryBudget> budget)
    : replaced(putMemoryBudgetOnThisThread(std::move(budget))) {}

AdoptedMemoryBudget::~AdoptedMemoryBudget() {
    putMemoryBudgetOnThisThread(std::move(replaced));
}
