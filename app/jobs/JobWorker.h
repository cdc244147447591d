#pragma once
// The side of a worker of a run of several jobs (app/jobs/JobsRun.h): the program started again by the
// run, with VOSTRANDIMEKO_JOB_WORKER set, which converts the files the run hands it one at a time, each
// as a batch of one over the same preferences and run options. Each file comes with a folder of its own:
// what the worker tells about the file (progress, the failed file's lines) goes to "out" and "err" there,
// its log (when the preferences keep one) into "log/", and its account, the batch's end that the worker
// does not tell, into "outcome", written last and whole, for the run to tell one account and keep one log
// for all its files in their order. A file that a request to end stopped has no account: the run counts
// it as left. A worker never hands its files over to a program already running: the run chose to convert
// here.
#include <functional>
#include <string>

#include "foundation/text/PascalWString.h"

struct LauncherServices;

// The variable that makes a start a worker.
constexpr const char* kJobWorkerVariable = "VOSTRANDIMEKO_JOB_WORKER";
// The names the worker leaves in a file's folder.
constexpr const char* kJobOutputName = "out";
constexpr const char* kJobErrorsName = "err";
constexpr const char* kJobOutcomeName = "outcome";
constexpr const char* kJobLogFolderName = "log/";

class JobWorker {
public:
    // Whether this start is a worker.
    static bool thisStartIsOne();

    // Sets the services of the worker's batches so that they hand their account and log over.
    void adapt(LauncherServices& services);

    // A file handed out: the path to open, the folder its output goes to (empty: the preferences'), and
    // the name it is shown by (empty: the path's).
    struct HandedFile {
        std::string argument;
        std::string destination;
        std::string shown;
    };
    // Converts the files handed out until there are no more or a request ended a batch (ended):
    // convertOne converts a file and answers its status, 0 when it converted.
    void convertHandedOutFiles(const std::function<int(const HandedFile&)>& convertOne, const std::function<bool()>& ended);

private:
    std::string account;         // the last batch's, as text
    PascalWString logFolder{};   // the file in hand's
};
