#pragma once
// The millisecond clock and the local time, replaceable in tests.
#include <cstdint>
#include <ctime>
#include <functional>

namespace platform {

// Milliseconds since an arbitrary start, wrapping like a 32-bit counter.
std::uint32_t millisecondClock();
// The current local time (localtime_r of now).
std::tm localTimeNow();

// The milliseconds of millisecondClock the program has spent waiting for a person so far: a modal window
// or a chooser that showed (the window systems add each wait as it ends). Work timed across such a wait
// takes this off, so that the time it tells is the work's, not the person's.
std::uint32_t personWaitMilliseconds();
void addPersonWait(std::uint32_t milliseconds);

// Tests install their own sources; an empty function restores the system's.
void setMillisecondClockForTesting(std::function<std::uint32_t()> source);
void setLocalTimeForTesting(std::function<std::tm()> source);

}  // namespace platform
