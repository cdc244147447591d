#pragma once
// Where every road into a conversion ends: convertJob runs one batch through the conversion task, with
// a progress window and a log file when the preferences ask for one, then plays the sound and tells
// the batch's end once: the summary (with the stop and the failed files in it) when the preferences
// ask for one; without it, the fallback-folder notice or a message that names the failed files. Either
// names the files a stopped batch converted and those it left. The batch itself asks and shows nothing
// between files. Once the person has closed the program during a batch (ClosingAfterBatch.h) no window
// is shown at its end: what it would have told goes to standard error. A batch never runs inside another: a request that arrives while one runs (a drop, a
// shell request handled by the progress window's poll) is queued and runs after it.
//
// The launcher keeps the totals of its batches, from which the command line takes its exit status.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/conversion/BatchSummary.h"
#include "app/conversion/FailedFile.h"
#include "engine/export/output/OutputDestination.h"
#include "engine/task/BatchFileNames.h"
#include "foundation/CFail.h"
#include "foundation/files/CTypeArray.h"
#include "foundation/files/FileSpec.h"

struct BatchOutcome;
class CFile;
class CTranslator;
class ConversionEngines;
class DocumentOpener;
class MessageWindows;
class ProgressWindows;
class RecentFiles;
class ResidentMemoryWatchdog;
struct Preferences;
struct RunChoices;
class UserQuestions;

// How the launcher's batches reach the engines and the user.
struct LauncherServices {
    CTranslator* importers = nullptr;
    CTranslator* exporters = nullptr;
    ConversionEngines* engines = nullptr;       // null: the stand-ins, which convert nothing
    UserQuestions* asker = nullptr;             // the task's questions and failure messages
    ProgressWindows* progressWindows = nullptr;
    DocumentOpener* opener = nullptr;           // null: no display, so nothing is opened
    MessageWindows* windows = nullptr;          // the summary and the notices; null: none shown
    RecentFiles* recentFiles = nullptr;         // the main window's list; null: none kept
    // The memory watchdog of every batch (TaskDescriptor.h); null: each batch starts its own.
    ResidentMemoryWatchdog* memoryWatchdog = nullptr;
    // What the run chose for itself over the preferences (formats, log, summary); null: the preferences
    // alone. Read for each batch, never written into the preferences.
    const RunChoices* runChoices = nullptr;
    // The lines of files taken from later starts that the program ends without converting, when a batch
    // is stopped because the program is told to end (empty otherwise): the batch's log names them after
    // its own lines. Null: none are taken.
    std::function<std::vector<std::u16string>()> filesLeftByEnd;
    // True once the program is told to end: batches still waiting are not begun, so their files stay
    // with whoever handed them over and are told as left. Null: the program is never ended under a batch.
    std::function<bool()> programEnding;
    // A worker of a run of several jobs (app/jobs/) hands its batch's outcome over instead of telling
    // it: the run that started it tells one account for all its files. Null: the batch tells its own.
    std::function<void(const BatchOutcome&)> outcomeTaken;
    // The folder a worker's log goes into, over the preferences' folder (they still decide whether a log
    // is kept). Null: the preferences' folder.
    const PascalWString* logFolder = nullptr;
};

struct BatchTotals {
    std::int32_t batches = 0;
    std::int32_t convertedFiles = 0;
    std::int32_t failedFiles = 0;  // failed or refused
    std::int32_t warnedFiles = 0;  // converted, with a warning (status 0)
    bool endedEarly = false;       // Stop, a declined question, nothing to convert, or a batch that failed whole
};

// An item given to convert that could not become one of the batch's (a path too long to take): a failed
// file of the batch all the same, told with its sentence and the failure that refused it.
struct UntakenItem {
    std::u16string told;
    CFail failure;
};

// What one batch ended with, as the person is told it.
struct BatchOutcome {
    std::int32_t wordCount = 0;   // converted word-processing files
    std::int32_t sheetCount = 0;  // converted spreadsheets
    WarnedFiles warned;           // converted with a warning, and the kinds of warning they carried
    FallbackCounts fallbacks{};  // converted files saved in the converted-files folder, by family
    bool stopped = false;        // Stop ended it
    std::int32_t leftCount = 0;  // when stopped: the files left unconverted
    BatchFileNames files;        // the files converted and, when stopped, left, by their shown names
    std::vector<FailedFile> failures;  // the failed files, in the order they failed
    // Of the failed files, those that failed for lack of memory (most often their conversion passed the
    // memory budget): with a larger budget they may convert.
    std::int32_t lackOfMemoryCount = 0;
    std::vector<FailedFile> untoldFailures;  // those not already told in a message of their own
    std::vector<std::u16string> warnings;  // the lines of the files converted with a warning
    bool failuresToldEach = false;         // each line reached the person as the file failed (the terminal)
    bool logWritten = false;               // a log keeps a line for every failed file
    OriginalFolders originals;             // whether each family's converted files came from one folder
    std::int32_t passedOverCount = 0;      // files of other kinds its folder walks passed over
    std::vector<std::u16string> outputs;   // the whole paths of the files it wrote, in order ("-": standard output)
    // Of the outputs, how many went where the run chose (its destination's folder, the file it named,
    // standard output); the others went where the preferences place outputs. The summary tells by them
    // where the files went.
    std::int32_t runPlacedOutputs = 0;
    std::int32_t milliseconds = 0;         // how long its conversions took
    std::int32_t skippedCount = 0;         // inputs a run passed over, their outputs there already
};

class BatchLogFile;

class ConversionLauncher {
public:
    explicit ConversionLauncher(const LauncherServices& services) : services(services) {}

    // Runs one batch over the items (files and folders); the converted files go into the two result
    // lists. Lets no failure out. givenNames: optional, items' paths as the user typed them, by which
    // their files are named in messages and the log (see TaskDescriptor::givenNames). untaken: optional,
    // items refused before the batch, which it tells among its failed files. started: optional, called
    // as the batch begins (after the running one, when it waits its turn), from when on the batch
    // answers for its files: it converts them, or tells those it left. destination: where the batch's
    // outputs go and what to do where an output's name is taken (OutputDestination.h), kept with the
    // batch while it waits its turn; by default beside each input, or where the preferences put it.
    void convertJob(CTypeArray* items, CTypeArray* wordResults, CTypeArray* sheetResults,
                    const std::map<std::u16string, std::u16string>* givenNames = nullptr,
                    const std::vector<UntakenItem>* untaken = nullptr, const std::function<void()>& started = {},
                    const OutputDestination& destination = {});
    // Converts one file alone; without one, asks for a file or folder first (cancelling ends quietly).
    // A file that does not exist converts nothing.
    void convertOneFile(const FileSpec* file);
    // Asks for a folder and converts the files in it (cancelling ends quietly).
    void convertChosenFolder();

    const BatchTotals& totals() const { return batchTotals; }
    // Tells the account of a batch whose files were converted elsewhere (the workers of a run of several
    // jobs, or batches of one file whose accounts were handed over), as a batch of its own tells its.
    void tellBatchOutcome(const BatchOutcome& outcome) { tellAccount(outcome); }
    // The batch's log in the folder the preferences choose, or null when logging is off or its folder
    // cannot be made (which the user is told, with the reason).
    BatchLogFile* openLogFile();
    bool busy() const { return batchRunning; }
    // The main window, once it exists, keeps the files of every batch.
    void setRecentFiles(RecentFiles* list) { services.recentFiles = list; }
    // The command line's status: 0 when every file converted, 1 otherwise.
    int exitStatus() const;

private:
    void runBatch(CTypeArray* items, CTypeArray* wordResults, CTypeArray* sheetResults,
                  const std::map<std::u16string, std::u16string>* givenNames, const std::vector<UntakenItem>* untaken,
                  const OutputDestination& destination);
    void tellUntakenItems(const std::vector<UntakenItem>& untaken, UserQuestions& asker);
    void logFilesLeftByEnd(CFile& log);
    // One batch of the one item (a file or a folder).
    void convertItem(const FileSpec& item);
    void runQueuedBatches();
    void tellOutcome(const BatchOutcome& outcome);
    void tellAccount(const BatchOutcome& outcome);
    void showSummary(const BatchOutcome& outcome, const std::vector<FailedFile>& failures);
    void tellWithoutSummary(const BatchOutcome& outcome);
    void tellOnStandardError(const BatchOutcome& outcome);
    void tellNotice(const std::u16string& text);
    // A log that lost a line is told with the reason and removed; answers whether it was.
    bool removeBrokenLog(BatchLogFile& log);
    void tellNoLog(std::uint16_t messageId, const PascalWString& folder, std::int16_t code);
    // The preferences as this launcher's batches see them: the user's, with the run's choices over them.
    std::unique_ptr<Preferences> runPreferences() const;

    LauncherServices services;
    BatchTotals batchTotals;
    bool batchRunning = false;
    // A batch asked for while another runs, with what it was asked with.
    // A waiting batch keeps its files by their whole paths: a folder held by descriptor lasts only as long
    // as the call that handed the files over, so the batch holds its own when it begins.
    struct QueuedBatch {
        std::vector<std::u16string> paths;
        std::map<std::u16string, std::u16string> givenNames;  // by whole path
        std::function<void()> started;
        OutputDestination destination;
    };
    std::deque<QueuedBatch> queuedBatches;
};
