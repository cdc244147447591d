#pragma once
// A thread that watches the memory the process really holds while a conversion runs. The counted layers
// miss what libraries take for themselves, and the Stop poll that also checks it (StopPoll.h) is asked
// only where a read goes through a poll; the watchdog reads the process's memory every 50 ms whatever the
// conversion is doing. Past the conversion's start plus its budget it marks the budget passed: the
// conversion's next counted allocation is refused and its next Stop poll ends the work as out of memory.
//
// One watchdog serves a whole batch: it is told each file's budget as the file starts and watches that
// one only. Between files, and once a budget is passed, it waits without reading anything. A thread
// started and joined for every file cost a small file more system time than its conversion.
//
// The thread takes no lock the conversion needs (its own, to be told what to watch, is all) and allocates
// nothing while it watches; the last hold of an ended conversion's budget may be let go on it. It ends as
// soon as it is told to, without waiting out its interval.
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
    using HeldMemoryReader = ConversionMemoryBudget::HeldMemoryReader;
    static constexpr std::chrono::milliseconds kReadInterval{50};

    // Watches nothing until it is told a budget (watch); its thread starts then.
    explicit ResidentMemoryWatchdog(HeldMemoryReader readHeld, std::chrono::steady_clock::duration interval = kReadInterval);
    // Starts watching budget at once.
    ResidentMemoryWatchdog(std::shared_ptr<ConversionMemoryBudget> budget, HeldMemoryReader readHeld,
                           std::chrono::steady_clock::duration interval = kReadInterval);
    // Stops watching and waits for the thread, which ends at once.
    ~ResidentMemoryWatchdog();
    ResidentMemoryWatchdog(const ResidentMemoryWatchdog&) = delete;
    ResidentMemoryWatchdog& operator=(const ResidentMemoryWatchdog&) = delete;

    // Watches budget from now on, in place of any it watched: a budget without a limit, or null, leaves
    // nothing watched. Where no thread can be started, nothing is watched: the polls still check.
    void watch(std::shared_ptr<ConversionMemoryBudget> budget);
    // Stops watching budget, if it is the one watched.
    void stopWatching(const ConversionMemoryBudget* budget);
    // Whether a budget is watched now.
    bool watching() const;
    const HeldMemoryReader& heldMemoryReader() const { return readHeld; }

private:
    // The thread: reads for the budget watched every interval, and waits with no end while there is none.
    void run();

    HeldMemoryReader readHeld;
    std::chrono::steady_clock::duration interval;
    mutable std::mutex mutex;
    std::condition_variable changed;
    std::shared_ptr<ConversionMemoryBudget> watched;
    std::uint64_t watchedSerial = 0;  // moves on at every budget told, so that a wait sees the change
    bool ending = false;
    std::thread watcher;
};
