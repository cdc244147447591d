#pragma once
// The workers of a run that converts several files at once: the program itself started again (from
// /proc/self/exe), which converts the files its parent hands it one at a time over a channel. Re-executing,
// rather than forking the running program, gives each worker a fresh start: no thread, lock or buffer of
// the parent is copied half-way (the parent may have started a watchdog or a toolkit), and the worker
// reads its preferences and settings as any run does. A worker lives for the whole run, so the program's
// start (its settings, tables and translators) is paid once a worker, not once a file.
//
// The channel is a socket pair, the worker's end its standard input: the parent's records go one way
// and the worker's news the other, as bytes (app/jobs/JobMessage.h frames them). What the worker prints
// goes into two files in memory that the parent made and keeps open (its standard output and error), so
// that the parent can still read what a worker told before it died, its last resort's line included. A
// third file in memory, the worker's descriptor 3, holds its notes: what the parent needs only should the
// worker die in the middle of a file (the outputs it is about to put in place). Sent on the channel, they
// would wake the parent at every file for nothing; the parent reads them once the worker has ended.
//
// Each worker runs in a process group of its own, so that the terminal's Ctrl-C reaches the parent only:
// the parent passes a request on once, and a worker never takes a second Ctrl-C for "end at once".
#include <sys/types.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace platform {

struct WorkerStart {
    std::string program;                   // empty: this program
    std::vector<std::string> arguments;    // after the program's name
    std::vector<std::string> environment;  // NAME=value, over the parent's own
};

struct Worker {
    pid_t process = 0;   // 0: none
    int channel = -1;    // the parent's end of the channel; -1: closed
    int exitWatch = -1;  // readable once the process has ended (a pidfd); -1 where the system has none
    int output = -1;     // the worker's standard output, a file in memory
    int errors = -1;     // its standard error
    int notes = -1;      // its notes, a file in memory
    int startFailure = 0;  // the errno of a start that failed
};

// Starts the worker; answers it, with process 0 and startFailure set when it could not start.
Worker startWorker(const WorkerStart& start);
// Sends the bytes whole; false when the worker is gone (never SIGPIPE).
bool sendToWorker(Worker& worker, const std::string& bytes);
// The same with open descriptors of the parent's handed over with the bytes (SCM_RIGHTS, at most four),
// which the worker receives as descriptors of its own (readSomeFromParent); the parent's stay open.
constexpr std::size_t kMostDescriptorsHanded = 4;
bool sendToWorker(Worker& worker, const std::string& bytes, const std::vector<int>& descriptors);
// Tells the worker there is nothing more: it ends once its file in hand is done.
void closeWorkerChannel(Worker& worker);

// What a wait found: whether the descriptor `wakeUp` is readable, and for each worker waited for (in the
// order given) whether it has news (bytes on its channel, its channel's end, or its own end) and whether
// it may have ended (always, where the system tells no process's end). A worker without news need not be
// looked at: a run of many workers then pays at each file for the worker that told something, not for
// all of them.
struct WorkerNews {
    struct Of {
        bool any = false;
        bool mayHaveEnded = false;
    };
    bool wokenUp = false;
    std::vector<Of> workers;
};
// Waits until a worker's channel has bytes or ends, a worker ends, or the descriptor `wakeUp` (-1: none)
// becomes readable; a signal cuts the wait short too, and then every worker and the wake-up count as
// having news. No time limit: every event it waits for comes.
WorkerNews waitForWorkerNews(const std::vector<const Worker*>& workers, int wakeUp);
// Empties the wake-up descriptor's bytes, once what they woke is taken.
void drainWakeUp(int wakeUp);

enum class ChannelRead { more, allThere, nothingNow, ended };
// Appends what the worker's channel holds now to `bytes`, without waiting: `more` when a read's worth
// came and more may wait, `allThere` when what came was all the channel held, `ended` when the channel
// has ended (or failed), `nothingNow` otherwise.
ChannelRead readFromWorker(Worker& worker, std::string& bytes);

// How a worker ended: its exit status, or the signal that ended it.
struct WorkerEnd {
    bool ended = false;
    int status = 0;  // when no signal ended it
    int signal = 0;  // the signal that ended it, or 0
};
// Whether it has ended, without waiting.
WorkerEnd workerEnd(Worker& worker);
// Ends it at once (SIGKILL, unless it has ended already) and waits for it.
WorkerEnd endWorker(Worker& worker);
// Waits up to `milliseconds` for it to end (where the system tells a process's end, at once otherwise);
// answers how it ended, or not ended.
WorkerEnd awaitWorkerEnd(Worker& worker, int milliseconds);
// The name of a signal ("SIGKILL"), or its number as text when it has no name.
std::string signalName(int signal);
// The system's words for an errno value ("No such file or directory").
std::string errnoText(int failure);

// Sends the worker the signal named ("SIGINT", "SIGTERM", "SIGHUP"; SIGTERM for any other name).
void signalWorker(const Worker& worker, const char* signalName);

// The notes the worker wrote (noteForParent), the last at the end; a worker that wrote more than a run of
// them could hold is read up to kMostNotesRead.
constexpr std::size_t kMostNotesRead = std::size_t{32} << 20;
std::string workerNotes(const Worker& worker);

// The size of a file of the worker's (its standard output or error) so far.
std::uint64_t workerStreamSize(int stream);
// Copies the bytes [from, to) of a worker's stream to `into` (flushed).
void copyWorkerStream(int stream, std::uint64_t from, std::uint64_t to, std::FILE* into);
// Closes what the parent holds of the worker: its channel, its streams, its exit watch.
void releaseWorker(Worker& worker);

// The processors this program may run on (its affinity), at least 1.
int usableProcessors();

// In the worker: reads exactly `count` bytes its parent sent; false at the end of the channel (the
// parent has no more files, or is gone) or when a signal interrupted the wait.
bool readFromParent(char* into, std::size_t count);
// In the worker: waits for bytes from its parent and appends all that came (a file's record and the one
// the parent hands ahead of it come in one read); false as readFromParent.
bool readSomeFromParent(std::string& bytes);
// The same, keeping the descriptors handed over with the bytes, in the order they were sent, closed on exec.
bool readSomeFromParent(std::string& bytes, std::vector<int>& descriptors);
// In the worker: sends the bytes whole to the parent (from any thread: one message is never cut by
// another); false when the parent is gone.
bool sendToParent(const std::string& bytes);
// In the worker: writes a note for its parent after those before it, in one write (from any thread);
// false when it could not be written whole. Each note stands for everything the parent needs to know by
// then, so once the notes pass a little room the file is emptied before the next one.
bool noteForParent(const std::string& note);
// In the worker: empties its standard output and error, so that what it tells from here on is its files'.
void forgetStandardStreamsSoFar();
// In the worker: flushes its standard output and error and answers their sizes, where the file in hand's
// part of each ends.
struct StreamEnds {
    std::uint64_t output = 0;
    std::uint64_t errors = 0;
};
StreamEnds standardStreamEnds();

}  // namespace platform
