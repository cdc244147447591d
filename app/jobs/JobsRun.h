#pragma once
// A command-line run that converts several files at once: the parent starts `jobs` workers
// (app/jobs/JobWorker.h), the program started again, or as many as its open-file limit leaves room for
// (platform/process/WorkerDescriptors.h), and hands the files out one at a time, the largest
// first, to whichever worker is free, over the channel each worker has (app/jobs/JobMessage.h: the
// run's choices at the start, then the files; the workers' news come back on it, and the run waits on
// the channels, the workers' ends and Stop, never on a clock). It tells the run as a batch of one job
// tells it, in the files' order whatever order they finish in: what each file's worker told on its standard output and error,
// then one account (the summary, or the message that names the failed files and those a stop left),
// and one log. The status follows the same rule: 1 when any file failed or was left. The entries its
// walks could not take are failed files told first, as a batch of one job tells them while it collects.
//
// Memory: the run's budget (VOSTRANDIMEKO_MEMORY_BUDGET, or the default) is shared out, each worker
// converting under an equal share, so that the workers together stay within it. A file that failed for
// lack of memory under its share (and only for that) is converted again with the whole budget once no
// worker converts anything else, and told by that try alone: converted, or failed with the words a run
// of one job gives it. A Stop before its retry leaves it.
//
// A worker that dies at any moment (a signal, a crash, a garbled or cut message, a message that cannot
// be sent) ends its file with the reason ("its job was ended by SIGKILL", or why it could not start);
// the files it held but had not begun go to another worker. The run never waits for a worker that cannot
// answer, and has nothing of the dead worker's to remove: an output has no name until it is whole
// (platform/files/UnplacedOutput.h), so what the worker was writing went with it. A worker that dies
// after it renamed its file's outputs into place (it notes them, with the identity of each file it wrote,
// before the first rename, where the run reads them once it has ended) has converted its file: the run
// finds them there, keeps them and tells the file converted, saying how its job ended; an output that
// replaced the user's file is never removed.
//
// The run's own folder in the temporary-files folder, where the workers write their logs, is held by the
// run for as long as it runs (platform/process/WorkerFolder.h): one a killed run left is removed by the
// next run, and one another run holds is left alone.
//
// Ctrl-C, SIGTERM and SIGHUP are heard by the parent alone (the workers run in process groups of their
// own) and passed on once to every worker: each stops at its next step, or by its last resort within half
// a second, and removes the file it was writing. No file is handed out after the request; the account
// names the files converted and those left, as a stopped batch's does.
#include <functional>
#include <string>
#include <vector>

#include "app/jobs/JobChoices.h"
#include "app/jobs/JobFiles.h"

class ConversionLauncher;
struct BatchOutcome;
struct RunChoices;

struct JobsRunSetup {
    ConversionLauncher* launcher = nullptr;  // tells the run's account, through the run's windows
    const RunChoices* runChoices = nullptr;
    JobChoices workerChoices;  // sent to every worker (the run fills in where each keeps its log)
    std::string workerProgram;  // the program the workers run; empty: this program
    int jobs = 1;
    // A run that decides each file's fate (app/CommandLineRun.h): called with each file's account as it
    // is told, in the files' order, before it joins the run's; answers whether the file failed after
    // all (its output could not be put in place). Null: none.
    std::function<bool(std::size_t, BatchOutcome&)> fileEnded;
    std::int32_t skipped = 0;  // the files that run skipped, counted in the account
};

// Converts the files; answers the run's exit status.
int runJobs(const JobsRunSetup& setup, const JobFileList& files);
