#pragma once
// What wakes the stop watchdog (StopWatchdog.h) between its looks: the signal handlers that note a stop
// request, and the batch's end. A quiet batch then costs the watchdog a few wake-ups a second rather than
// one every few milliseconds, and a request is still looked at the moment it comes.
#include <chrono>

namespace platform {

// Wakes the watchdog now. Safe in a signal handler: it makes one async-signal-safe call (sem_post).
void wakeStopWatchdog() noexcept;

// Sleeps until woken or until `longest` has passed.
void sleepUntilStopWakeUp(std::chrono::milliseconds longest);

}  // namespace platform
