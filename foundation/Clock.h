#pragma once
// Time for progress timing and date-based names. Both sources are replaceable in tests
// (platform/process/Clock.h).
#include <ctime>

// Milliseconds from a wrapping 32-bit counter, converted exactly to a double.
double tickCount();
// The same counter less the time spent waiting for a person (a chooser, a question, a message): the
// difference of two readings is the time the work between them took, which the log tells. The counter is
// carried on past each wrap of the 32-bit clock, so that difference holds across a wrap too (as long as
// the clock does not go round whole, some 49 days, between two readings in the process).
double workTickCount();
// The current local time; the record is shared and overwritten by the next call.
const std::tm* currentLocalTime();
