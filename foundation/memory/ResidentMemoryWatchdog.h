#pragma once
// A thread that watches the memory the process really holds while a conversion runs. The counted layers
// miss what libraries take for themselves, and the Stop poll that also checks it (StopPoll.h) is asked
// only where a read goes through a poll; the watchdog reads the process's memory every 50 ms whatever the
// conversion is doing. Past the conversion's start plus its budget it marks the budget passed: the
// conversion's next counted allocation is refused and its next Stop poll ends the work as out of memory.
//
// The thread takes no lock the conversion needs (its own, to be told to end, is all) and allocates
// nothing while it watches. It ends as soon as it is told to, without waiting out its interval.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "foundation/memory/ConversionMemoryBudget.h"

class ResidentMemoryWatchdog {
public:
    // What the process holds now, in bytes (platform::heldMemoryBytes, or a test's stand-in); 0 when the
    // system does not tell.
    using HeldMemoryReader = std::function<std::uint64_t()>;
    static constexpr std::chrono::milliseconds kReadInterval{50};

    // Starts watching budget. Where no thread can be started, nothing is watched: the polls still check.
    ResidentMemoryWatchdog(std::shared_ptr<ConversionMemoryBudget> budget, HeldMemoryReader readHeld,
                           std::chrono::steady_clock::duration interval = kReadInterval);
    // Stops watching and waits for the thread, which ends at once.
    ~ResidentMemoryWatchdog();
    ResidentMemoryWatchdog(const ResidentMemoryWatchdog&) = delete;
    ResidentMemoryWatchdog& operator=(const ResidentMemoryWatchdog&) = delete;

    bool watching() const { return watcher.joinable(); }

private:
    void watch();
    // Waits an interval, or less when told to end; true when told to end.
    bool waitForEnd();

    std::shared_ptr<ConversionMemoryBudget> budget;
    HeldMemoryReader readHeld;
    std::chrono::steady_clock::duration interval;
    std::mutex endMutex;
    std::condition_variable endAsked;
    bool ending = false;
    std::thread watcher;
};
