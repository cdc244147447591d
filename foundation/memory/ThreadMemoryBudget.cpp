#include "foundation/memory/ThreadMemoryBudget.h"

#include <utility>

constinit ConversionMemoryBudget threadmemorybudget::programs;
thread_local constinit ConversionMemoryBudget* threadmemorybudget::inForce = nullptr;

namespace {

// What keeps the budget in force alive. When the thread ends, its allocations left to count (other
// thread-locals freeing theirs) go to the program's own.
struct MemoryBudgetOwnerOfThread {
    std::shared_ptr<ConversionMemoryBudget> budget;
    ~MemoryBudgetOwnerOfThread() { threadmemorybudget::inForce = nullptr; }
};
thread_local MemoryBudgetOwnerOfThread memoryBudgetOwnerOfThread;

}  // namespace

const ConversionMemoryBudget& programsOwnMemoryBudget() {
    return threadmemorybudget::programs;
}

std::shared_ptr<ConversionMemoryBudget> conversionBudgetOfThisThread() {
    return memoryBudgetOwnerOfThread.budget;
}

std::shared_ptr<ConversionMemoryBudget> putMemoryBudgetOnThisThread(std::shared_ptr<ConversionMemoryBudget> budget) {
    std::shared_ptr<ConversionMemoryBudget> replaced = std::exchange(memoryBudgetOwnerOfThread.budget, std::move(budget));
    threadmemorybudget::inForce = memoryBudgetOwnerOfThread.budget.get();
    return replaced;
}

AdoptedMemoryBudget::AdoptedMemoryBudget(std::shared_ptr<ConversionMemoryBudget> budget)
    : replaced(putMemoryBudgetOnThisThread(std::move(budget))) {}

AdoptedMemoryBudget::~AdoptedMemoryBudget() {
    putMemoryBudgetOnThisThread(std::move(replaced));
}
