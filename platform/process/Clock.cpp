/*
 * Reads monotonic milliseconds and the local time, each from a replacement function where one is
 * installed and from the system otherwise. It also keeps a running sum of the waits reported to
 * it.
 */
#include "platform/process/Clock.h"

#include <time.h>

namespace platform {
namespace {

std::function<std::uint32_t()>& clockOverride() {
    static std::function<std::uint32_t()> source;
    return source;
}

std::function<std::tm()>& localTimeOverride() {
    static std::function<std::tm()> source;
    return source;
}

// Wraps as the clock does, so that a difference of two readings stays right across a wrap.
std::uint32_t gPersonWait = 0;

}  // namespace

std::uint32_t millisecondClock() {
    if (clockOverride()) return clockOverride()();
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    // Widened to 64 bits before the multiplication; 2 s and 345678901 ns give 2345.
    const std::uint64_t ms = static_cast<std::uint64_t>(now.tv_sec) * 1000u + static_cast<std::uint64_t>(now.tv_nsec) / 1000000u;
    // Keeps the low 32 bits: a reading of 4294967290 followed by 5 still gives 11 ms by unsigned
    // subtraction.
    return static_cast<std::uint32_t>(ms);
}

std::tm localTimeNow() {
    if (localTimeOverride()) return localTimeOverride()();
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}

std::uint32_t personWaitMilliseconds() {
    return gPersonWait;
}

void addPersonWait(std::uint32_t milliseconds) {
    gPersonWait += milliseconds;
}

void setMillisecondClockForTesting(std::function<std::uint32_t()> source) {
    clockOverride() = std::move(source);
}

void setLocalTimeForTesting(std::function<std::tm()> source) {
    localTimeOverride() = std::move(source);
}

}  // namespace platform
