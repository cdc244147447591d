#pragma once
// The lines a batch's log gets when a signal stopped the batch, made ahead for the batch's last resort
// (platform/process/StopWatchdog.h), which cannot format text when it ends the program.
#include <string>

// What the log says of a batch stopped by the signal (its name, "SIGTERM"): the line as the log holds it,
// or empty when memory runs short. The file in hand is named on standard error.
std::string batchStoppedLogLine(const char* signal);
