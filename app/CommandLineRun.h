#pragma once
// A command-line run that decides each file's fate itself: with --outdir, --output, --if-exists skip,
// --report or --sheet, or with standard input ("-") among its files. An option that names one of its
// inputs refuses it before anything is read or written (app/CrossedPaths.h).
//
// It walks its items as a batch walks them (app/jobs/JobFiles.h) and plans each file before any is
// converted: the folder its output goes to (--outdir DIR keeps the folders below a walked folder:
// "in/a/b.docx" gives "DIR/a/b.rtf"), or the private work folder where an output is finished before the
// run puts it where it is wanted (--output FILE, standard output, one sheet of a workbook); and, with
// --if-exists skip, whether its output is there already, which skips it (told on standard error, unless
// quiet, and counted in the summary). Standard input is read whole first into a file no name reaches
// (platform/files/ScriptOutputFiles.h) and converted under a name of its kind (CommandLineInputKind.h),
// shown as "-"; with no --output its output goes to standard output.
//
// Each file converts as a batch of one whose account is handed back rather than told; in a run of several
// jobs the workers convert them and the run takes their accounts in the files' order. Either way each
// file is then put in place, its report line written, and the run tells one account at its end, through
// the launcher of the run's windows. The exit status is 0 when every file converted or was skipped, 1
// otherwise (a folder of --outdir that cannot be made or written, or a report that cannot be made, fails
// the run before anything is converted).
#include <functional>
#include <string>

#include "app/CommandLine.h"
#include "app/conversion/ConversionLauncher.h"
#include "app/jobs/JobFiles.h"

class CTranslator;

struct ScriptRunSetup {
    const CommandLineRequest* request = nullptr;
    CTranslator* importers = nullptr;
    // Converts one file (the path to open, the name it is shown by, the folder its output goes to, empty:
    // where the preferences put it; the name its output is told by while it is written, empty: its own)
    // and answers its account.
    std::function<BatchOutcome(const std::string& path, const std::u16string& shown, const std::string& destination,
                               const std::u16string& shownOutput)>
        convertOne;
    // For a run of several jobs: converts the planned files, calling back each file's account in their
    // order (answering whether the file failed on its way into place); answers the status of the
    // conversions. Null: one file at a time through convertOne.
    std::function<int(const JobFileList& files, std::int32_t skipped,
                      const std::function<bool(std::size_t, BatchOutcome&)>& fileEnded)>
        convertOnJobs;
    // Tells the run's account at its end (null for a run of several jobs, which tells its own).
    std::function<void(const BatchOutcome&)> tellAccount;
};

// Answers the run's exit status.
int runScriptFiles(const ScriptRunSetup& setup);
