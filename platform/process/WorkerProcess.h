#pragma once
// The workers of a run that converts several files at once: the program itself started again (from
// /proc/self/exe), which converts the files its parent hands it one at a time over a channel. Re-executing,
// rather than forking the running program, gives each worker a fresh start: no thread, lock or buffer of
// the parent is copied half-way (the parent may have started a watchdog or a toolkit), and the worker
// reads its preferences and settings as any run does. A worker lives for the whole run, so the program's
// start (its settings, tables and translators) is paid once a worker, not once a file.
//
// Each worker runs in a process group of its own, so that the terminal's Ctrl-C reaches the parent only:
// the parent passes a request on once, and a worker never takes a second Ctrl-C for "end at once".
#include <sys/types.h>

#include <string>
#include <vector>

namespace platform {

struct WorkerStart {
    std::vector<std::string> arguments;    // after the program's name
    std::vector<std::string> environment;  // NAME=value, over the parent's own
};

struct Worker {
    pid_t process = 0;  // 0: none
    int channel = -1;   // where the parent hands the worker its files; -1: closed
};

// Starts the worker with the channel as its standard input and its standard output and error on
// /dev/null until it takes its first file; answers it, with process 0 (and errno) when it could not start.
Worker startWorker(const WorkerStart& start);
// Hands the worker a record: the fields, each ended by a NUL. False when the worker is gone.
bool sendToWorker(Worker& worker, const std::vector<std::string>& fields);
// Tells the worker there is nothing more: it ends once its file in hand is done.
void closeWorkerChannel(Worker& worker);

// Waits until a worker tells that it is done with a file (or its channel ends), a signal comes, or the
// time passes; takes what the workers told. Answers whether any told.
bool waitForWorkers(std::vector<Worker*>& workers, int milliseconds);

// Whether the worker has ended, without waiting; status receives its exit status (-1 when a signal ended
// it).
bool workerEnded(const Worker& worker, int& status);

// Sends the worker the signal named ("SIGINT", "SIGTERM", "SIGHUP"; SIGTERM for any other name).
void signalWorker(const Worker& worker, const char* signalName);

// The processors this program may run on (its affinity), at least 1.
int usableProcessors();

// In the worker: reads the next field its parent handed it from standard input; false at the end of the
// channel (the parent has no more files, or is gone) or when a signal interrupted the wait.
bool readHandedOutField(std::string& field);
// In the worker: tells the parent it is done with the file in hand, so that it hands out the next at once.
void tellParentFileDone();
// In the worker: flushes the standard streams and points them at the files (created or emptied), so
// that what it tells about a file is that file's. False when one cannot be opened.
bool pointStandardStreamsAt(const std::string& outputPath, const std::string& errorsPath);

}  // namespace platform
