#include "foundation/memory/ProgramMemoryCount.h"

#include <algorithm>
#include <mutex>
#include <utility>
#include <vector>

namespace {

struct LiveBudgets {
    std::mutex lock;
    std::vector<const ConversionMemoryBudget*> alive;
    std::int64_t leftByEnded = 0;
};

// Never destroyed: a budget may end on a thread that outlives the program's static objects.
LiveBudgets& liveBudgets() {
    static LiveBudgets* const budgets = new LiveBudgets;
    return *budgets;
}

// Takes the ending budget out of the live ones, keeping what it still counts.
struct EndBudget {
    void operator()(ConversionMemoryBudget* budget) const {
        LiveBudgets& live = liveBudgets();
        {
            const std::lock_guard<std::mutex> held(live.lock);
            live.alive.erase(std::remove(live.alive.begin(), live.alive.end(), budget), live.alive.end());
            live.leftByEnded += budget->countedBytes();
        }
        delete budget;
    }
};

}  // namespace

std::shared_ptr<ConversionMemoryBudget> newConversionMemoryBudget(std::uint64_t budgetBytes, std::uint64_t heldAtStart,
                                                                  ConversionMemoryBudget::HeldMemoryReader readHeld) {
    // The deleter is in place before the budget is listed: a failure to list it ends it unlisted.
    std::shared_ptr<ConversionMemoryBudget> budget(
        new ConversionMemoryBudget(budgetBytes, heldAtStart, std::move(readHeld)), EndBudget{});
    LiveBudgets& live = liveBudgets();
    const std::lock_guard<std::mutex> held(live.lock);
    live.alive.push_back(budget.get());
    return budget;
}

std::int64_t programCountedBytes(const ConversionMemoryBudget& programsOwn) {
    LiveBudgets& live = liveBudgets();
    const std::lock_guard<std::mutex> held(live.lock);
    std::int64_t total = programsOwn.countedBytes() + live.leftByEnded;
    for (const ConversionMemoryBudget* budget : live.alive) total += budget->countedBytes();
    return total;
}
