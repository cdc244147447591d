#include "platform/process/StopWakeUp.h"

#include <semaphore.h>

#include <ctime>

namespace platform {
namespace {

// A counting semaphore: a wake-up that comes while nobody sleeps is kept for the next sleep, so a request
// noted just before the watchdog goes to sleep is never slept through. Made before main, so a handler
// never meets it unmade.
struct WakeUps {
    sem_t posted;
    WakeUps() { sem_init(&posted, 0, 0); }
    ~WakeUps() { sem_destroy(&posted); }
};
WakeUps wakeUps;

timespec monotonicDeadline(std::chrono::milliseconds after) {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const auto total = std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec) + after;
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(total);
    timespec deadline{};
    deadline.tv_sec = static_cast<time_t>(seconds.count());
    deadline.tv_nsec = static_cast<long>(std::chrono::duration_cast<std::chrono::nanoseconds>(total - seconds).count());
    return deadline;
}

}  // namespace

void wakeStopWatchdog() noexcept {
    sem_post(&wakeUps.posted);
}

void sleepUntilStopWakeUp(std::chrono::milliseconds longest) {
    const timespec deadline = monotonicDeadline(longest);
    // Woken, timed out or cut short by a signal (itself a reason to look): the watchdog looks either way.
    sem_clockwait(&wakeUps.posted, CLOCK_MONOTONIC, &deadline);
}

}  // namespace platform
