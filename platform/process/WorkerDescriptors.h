#pragma once
// How many workers (WorkerProcess.h) the parent's open-file limit leaves room for. Each worker holds
// kDescriptorsPerWorker of the parent's descriptors for the whole run, and one more while it starts; the
// parent keeps kDescriptorsForTheRun besides those already open for its own work (its log, the folders
// and files it reads, the report, the windows). A run past that room fails at its next open with EMFILE,
// wherever that falls: so the run starts no more workers than fit.
namespace platform {

// The channel, the exit watch, the two streams and the notes.
constexpr int kDescriptorsPerWorker = 5;
constexpr int kDescriptorsForTheRun = 48;

// Raises the soft limit on open files to the hard one (the workers inherit it), then answers how many
// workers fit beside the descriptors open now; at least 1, whose start then fails with its own reason.
int workersTheDescriptorsAllow();

// Raises the soft limit on open files to the hard one, as far as the kernel allows; answers the soft
// limit then (INT_MAX for none). A walk that holds many deep folders asks it too.
long raisedOpenFileLimit();

}  // namespace platform
