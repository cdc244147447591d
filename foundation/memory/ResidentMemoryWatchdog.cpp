#include "foundation/memory/ResidentMemoryWatchdog.h"

#include <system_error>
#include <utility>

ResidentMemoryWatchdog::ResidentMemoryWatchdog(std::shared_ptr<ConversionMemoryBudget> budget,
                                               HeldMemoryReader readHeld,
                                               std::chrono::steady_clock::duration interval)
    : budget(std::move(budget)), readHeld(std::move(readHeld)), interval(interval) {
    if (!this->budget || !this->budget->limited() || !this->readHeld) return;
    try {
        watcher = std::thread(&ResidentMemoryWatchdog::watch, this);
    } catch (const std::system_error&) {
        // Left to the polls' checks.
    }
}

ResidentMemoryWatchdog::~ResidentMemoryWatchdog() {
    if (!watcher.joinable()) return;
    {
        const std::lock_guard lock(endMutex);
        ending = true;
    }
    endAsked.notify_one();
    watcher.join();
}

bool ResidentMemoryWatchdog::waitForEnd() {
    std::unique_lock lock(endMutex);
    return endAsked.wait_for(lock, interval, [this] { return ending; });
}

void ResidentMemoryWatchdog::watch() {
    // Once the budget is passed the conversion is ending: there is nothing more to watch for.
    while (!budget->passed()) {
        if (waitForEnd()) return;
        // Read with no lock held, so that a slow read never holds up the end.
        budget->residentWithin(readHeld());
    }
}
