#pragma once
// The side of a worker of a run of several jobs (app/jobs/JobsRun.h): the program started again by the
// run, with VOSTRANDIMEKO_JOB_WORKER set, which converts the files the run hands it one at a time, each
// as a batch of one. Its first message from the run is the run's parsed choices (app/jobs/JobChoices.h);
// the worker reads no option words. Each file then comes as a message; what the worker tells about it
// on the way (progress, the failed file's lines) goes to its standard output and error, which the run
// reads; in its notes it writes the outputs it is about to put in place, which the run reads should it die;
// and over the channel it sends the file's log lines (when the run keeps a log, each batch's log is
// written in the worker's folder and taken from there) and its account in one write, the batch's end that
// the worker does not tell, for the run to tell one account and keep one log for all its files in their
// order. A file that a request to end stopped has no account: the run counts it as left. A worker never
// hands its files over to a program already running: the run chose to convert here.
#include <functional>
#include <string>
#include <vector>

#include "engine/export/output/OutputDestination.h"

#include "app/jobs/JobChoices.h"
#include "app/jobs/JobMessage.h"
#include "foundation/memory/ResidentMemoryWatchdog.h"
#include "foundation/text/PascalWString.h"
#include "platform/files/FolderHandle.h"

struct LauncherServices;

// The variable that makes a start a worker.
constexpr const char* kJobWorkerVariable = "VOSTRANDIMEKO_JOB_WORKER";

class JobWorker {
public:
    // Whether this start is a worker.
    static bool thisStartIsOne();
    // Reads the run's choices, the first message it sends; false when the channel does not hold them
    // whole (the run is gone), and the worker then ends.
    static bool readChoices(JobChoices& choices);

    explicit JobWorker(const JobChoices& choices);
    // Sets the services of the worker's batches so that they hand their account and log over.
    void adapt(LauncherServices& services);

    // A file handed out: the path to open, the name it is shown by (empty: the path's), the memory budget
    // its conversion has, in MiB (empty: the worker's share of the run's; the run's whole budget for a
    // file that failed for its share), and where its output goes.
    struct HandedFile {
        std::string argument;
        std::string shown;
        std::string budget;
        OutputDestination destination;
        platform::FolderHandle heldFolder;  // the folder the file is in, where the run handed it over
    };
    // Converts the files handed out until there are no more, the run is gone, or a request ended a batch
    // (ended): convertOne converts a file and answers its status, 0 when it converted.
    void convertHandedOutFiles(const std::function<int(const HandedFile&)>& convertOne, const std::function<bool()>& ended);

private:
    // The run's next message, read from what came on the channel; false at its end, or at bytes that are
    // not a message the run sends.
    bool nextRunMessage(JobMessageKind& kind, std::string& payload);
    bool takeHandedFolders(const std::string& which, HandedFile& file);
    bool takeHandedFolder(platform::FolderHandle& folder);
    // The logs the file's batch wrote, each a message, removed once read (none when it wrote none).
    std::string takeLogs() const;

    std::string account;  // the last batch's, as text
    bool noLogWritten = false;  // the last batch told that it wrote no log
    std::string fromRun;  // what the run sent that is not taken yet
    std::vector<int> handedFolders;  // folders handed over with files' records, not taken yet
    // Each file is a batch of its own: one watchdog watches them all, its thread started once.
    ResidentMemoryWatchdog memoryWatchdog;
    std::string logFolderBytes;
    PascalWString logFolder{};
};
