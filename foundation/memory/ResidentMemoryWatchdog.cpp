#include "foundation/memory/ResidentMemoryWatchdog.h"

#include <system_error>
#include <utility>

ResidentMemoryWatchdog::ResidentMemoryWatchdog(HeldMemoryReader readHeld, std::chrono::steady_clock::duration interval)
    : readHeld(std::move(readHeld)), interval(interval) {}

ResidentMemoryWatchdog::ResidentMemoryWatchdog(std::shared_ptr<ConversionMemoryBudget> budget,
                                               HeldMemoryReader readHeld,
                                               std::chrono::steady_clock::duration interval)
    : ResidentMemoryWatchdog(std::move(readHeld), interval) {
    watch(std::move(budget));
}

ResidentMemoryWatchdog::~ResidentMemoryWatchdog() {
    if (!watcher.joinable()) return;
    {
        const std::lock_guard lock(mutex);
        ending = true;
    }
    changed.notify_one();
    watcher.join();
}

void ResidentMemoryWatchdog::watch(std::shared_ptr<ConversionMemoryBudget> budget) {
    if (budget && (!budget->limited() || !readHeld)) budget.reset();
    // Let go outside the lock: the last hold of a budget ends it (ProgramMemoryCount.h).
    std::shared_ptr<ConversionMemoryBudget> replaced;
    {
        const std::lock_guard lock(mutex);
        if (budget && !watcher.joinable()) {
            try {
                watcher = std::thread(&ResidentMemoryWatchdog::run, this);
            } catch (const std::system_error&) {
                // Left to the polls' checks.
                return;
            }
        }
        replaced = std::exchange(watched, budget);
        ++watchedSerial;
    }
    // A new budget is told at once, to a thread that may be waiting for one with no end; a budget's end
    // is found at the thread's next wake, soon enough for one no longer watched.
    if (budget) changed.notify_one();
}

void ResidentMemoryWatchdog::stopWatching(const ConversionMemoryBudget* budget) {
    std::shared_ptr<ConversionMemoryBudget> replaced;
    const std::lock_guard lock(mutex);
    if (budget == nullptr || watched.get() != budget) return;
    replaced = std::move(watched);
    watched.reset();
    ++watchedSerial;
}

bool ResidentMemoryWatchdog::watching() const {
    const std::lock_guard lock(mutex);
    return watched != nullptr && watcher.joinable();
}

void ResidentMemoryWatchdog::run() {
    std::unique_lock lock(mutex);
    while (!ending) {
        const std::uint64_t serial = watchedSerial;
        const auto toldOtherwise = [&] { return ending || watchedSerial != serial; };
        // Nothing to watch, or a conversion past its budget, which is ending: nothing to read until the
        // next budget.
        if (!watched || watched->passed()) {
            changed.wait(lock, toldOtherwise);
            continue;
        }
        if (changed.wait_for(lock, interval, toldOtherwise)) continue;
        std::shared_ptr<ConversionMemoryBudget> budget = watched;
        lock.unlock();
        // Read with no lock held, so that a slow read never holds up the end or the next file.
        budget->residentWithin(readHeld());
        budget.reset();
        lock.lock();
    }
}
