#pragma once
// The program's standard streams, and whether a person is watching them.
#include <cstdio>

namespace platform {

// True when the stream is connected to a terminal.
bool isTerminal(std::FILE* stream);

// How many columns the terminal of the stream shows: its size as the terminal tells it, else COLUMNS
// from the environment, else 80.
int terminalColumns(std::FILE* stream);

// Opens /dev/null on each of descriptors 0, 1 and 2 that is closed (a program started with `>&-`, by
// cron or a daemon). Called at the start, before any file is opened: a file opened later would
// otherwise take the lowest free descriptor, and what the program writes to standard output or error
// (the summary, the progress lines) would land in it, a log among them. Answers false when /dev/null
// cannot be opened on one of them.
bool takeClosedStandardDescriptors();

}  // namespace platform
