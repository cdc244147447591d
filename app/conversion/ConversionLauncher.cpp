#include "app/conversion/ConversionLauncher.h"

#include <chrono>

#include "app/MessageWindows.h"
#include "app/conversion/BatchSummary.h"
#include "app/conversion/ExportSettings.h"
#include "app/conversion/FailedFilesCollector.h"
#include "app/conversion/LogFile.h"
#include "app/conversion/RunOutputPlace.h"
#include "app/conversion/OpenChooserFilters.h"
#include "app/requests/FilesLeftNotice.h"
#include "app/windows/ClosingAfterBatch.h"
#include "app/windows/StandardErrorText.h"
#include "app/settings/ProgramFolders.h"
#include "engine/ProgramPreferences.h"
#include "engine/RunChoices.h"
#include "engine/task/CImportTask.h"
#include "engine/task/PassedOverFiles.h"
#include "engine/task/ReportLog.h"
#include "engine/task/TaskDescriptor.h"
#include "foundation/Clock.h"
#include "foundation/FailureCode.h"
#include "foundation/SourceUnits.h"
#include "foundation/files/AppFolders.h"
#include "foundation/files/CFile.h"
#include "foundation/files/FileFailureCause.h"
#include "foundation/files/Paths.h"
#include "foundation/files/RecordFolder.h"
#include "foundation/files/ShellServices.h"
#include "foundation/language/UIStrings.h"
#include "foundation/memory/Memory.h"
#include "foundation/text/TextFormat.h"
#include "app/UntakenPath.h"
#include "platform/files/FileName.h"
#include "platform/files/HeldFolders.h"
#include "platform/files/ItemExistence.h"
#include "platform/process/StopWatchdog.h"
#include "resources/UIStringIds.h"

namespace {
// Sets a flag for as long as it lives.
class RunningFlag {
public:
    explicit RunningFlag(bool& running) : flag(running) { flag = true; }
    ~RunningFlag() { flag = false; }
    RunningFlag(const RunningFlag&) = delete;
    RunningFlag& operator=(const RunningFlag&) = delete;

private:
    bool& flag;
};

// The converted files of the list all came from one folder.
// Two spellings of one folder ("/home/me/" and "/home/me/./", from "a.docx" and "./a.docx") are one
// folder: told apart by the item each names on disk.
bool sameFolder(const PascalWString& one, const PascalWString& other) {
    if (one.view() == other.view()) return true;
    CFile first(one, kAnyFileCode, kAnyFileCode, 0, 0, kGenericRead, 0);
    CFile second(other, kAnyFileCode, kAnyFileCode, 0, 0, kGenericRead, 0);
    platform::ItemIdentity firstIdentity;
    platform::ItemIdentity secondIdentity;
    return first.identify(firstIdentity) && second.identify(secondIdentity) && firstIdentity == secondIdentity;
}

bool allInOneFolder(const CTypeArray* converted) {
    if (converted == nullptr || converted->getCount() == 0) return true;
    const PascalWString& first = converted->fileSpecAt(1)->folder;
    for (std::int32_t i = 2; i <= converted->getCount(); ++i) {
        if (!sameFolder(converted->fileSpecAt(i)->folder, first)) return false;
    }
    return true;
}

// The whole paths of the converted files of both lists.
std::vector<std::u16string> outputPaths(const CTypeArray* wordResults, const CTypeArray* sheetResults) {
    std::vector<std::u16string> paths;
    for (const CTypeArray* results : {wordResults, sheetResults}) {
        for (std::int32_t i = 1; results != nullptr && i <= results->getCount(); ++i) {
            const FileSpec& file = *results->fileSpecAt(i);
            paths.push_back(toldPath(file.folder, file.name));
        }
    }
    return paths;
}

// The batch's files that went to the converted-files folder instead of their destination.
std::int32_t fellBackFiles(const BatchOutcome& outcome) {
    return outcome.fallbacks.wordProcessing + outcome.fallbacks.spreadsheet;
}

// The files a batch's end names whether or not a summary is asked for: those a stopped batch converted
// and those it left.
NamedFiles stoppedBatchFiles(const BatchOutcome& outcome) {
    NamedFiles named;
    named.logWritten = outcome.logWritten;
    if (outcome.stopped) {
        named.convertedBeforeStop = outcome.files.converted;
        named.leftByStop = outcome.files.left;
    }
    return named;
}

// The preferences with both families saved in the folder the run put its outputs in; null where the run
// left that to the preferences or wrote to standard output.
std::unique_ptr<Preferences> preferencesOfPlace(const RunOutputPlace& place) {
    if (place.kind != RunOutputPlace::Kind::folder) return nullptr;
    auto savedIn = std::make_unique<Preferences>();
    copyPreferences(*savedIn, gPreferences);
    for (FamilyPreferences* family : {&savedIn->wordProcessing, &savedIn->spreadsheet}) {
        family->saveMode = kSaveInSpecificFolder;
        splitPath(place.folder, family->storedName, family->storedParent, 1);
    }
    return savedIn;
}

PascalWString specificLogFolder(const Preferences& preferences) {
    PascalWString folder;
    throwIfError(joinPath(preferences.logFolderName, preferences.logFolderParent, folder), __LINE__, unit::kTirma);
    throwIfError(appendSeparator(folder), __LINE__, unit::kTirma);
    return folder;
}
}  // namespace

std::unique_ptr<Preferences> ConversionLauncher::runPreferences() const {
    auto view = std::make_unique<Preferences>();
    preferencesForRun(*view, gPreferences, services.runChoices);
    return view;
}

int ConversionLauncher::exitStatus() const {
    return batchTotals.failedFiles > 0 || batchTotals.endedEarly ? 1 : 0;
}

void ConversionLauncher::convertJob(CTypeArray* items, CTypeArray* wordResults, CTypeArray* sheetResults,
                                    const std::map<std::u16string, std::u16string>* givenNames,
                                    const std::vector<UntakenItem>* untaken, const std::function<void()>& started,
                                    const OutputDestination& destination) {
    if (batchRunning) {
        // Asked from inside the running batch: it waits for its turn.
        QueuedBatch waiting;
        for (std::int32_t i = 1; items != nullptr && i <= items->getCount(); ++i) {
            const FileSpec& item = *items->fileSpecAt(i);
            const std::u16string path = toldPath(item.folder, item.name);
            waiting.paths.push_back(path);
            const auto given = givenNames != nullptr ? givenNames->find(fileSpecPath(item)) : std::map<std::u16string, std::u16string>::const_iterator{};
            if (givenNames != nullptr && given != givenNames->end()) waiting.givenNames[path] = given->second;
        }
        waiting.started = started;
        waiting.destination = destination;
        if (!waiting.paths.empty()) {
            queuedBatches.push_back(std::move(waiting));
        } else if (started) {
            started();
        }
        return;
    }
    // Handed over as the program is told to end: the files stay with the hand-over, told as left.
    if (started && services.programEnding && services.programEnding()) return;
    const RunningFlag running(batchRunning);
    if (started) started();
    runBatch(items, wordResults, sheetResults, givenNames, untaken, destination);
    runQueuedBatches();
}

void ConversionLauncher::runQueuedBatches() {
    while (!queuedBatches.empty()) {
        // A batch begun now would be stopped at its first poll with its files counted as taken: left
        // unbegun, they are told as files the program ends without converting.
        if (services.programEnding && services.programEnding()) {
            queuedBatches.clear();
            return;
        }
        const QueuedBatch waiting = std::move(queuedBatches.front());
        queuedBatches.pop_front();
        if (waiting.started) waiting.started();
        const platform::HeldFolderScope heldFolders;
        CTypeArray items;
        CTypeArray wordResults;
        CTypeArray sheetResults;
        std::map<std::u16string, std::u16string> givenNames;
        std::vector<UntakenItem> untaken;
        const std::int16_t listed = failureCode([&] {
            for (const std::u16string& path : waiting.paths) {
                FileSpec item;
                const std::string bytes = platform::fileNameToBytes(path);
                if (const std::int16_t code = makeFileSpecFromPath(item, path.c_str()); code != result::kSuccess) {
                    untaken.push_back({untakenPathText(bytes, bytes, code), untakenPathFailure(bytes, code, __LINE__)});
                    continue;
                }
                items.addFileSpec(item);
                if (const auto given = waiting.givenNames.find(path); given != waiting.givenNames.end())
                    givenNames[fileSpecPath(item)] = given->second;
            }
        });
        if (listed != result::kSuccess) {
            batchTotals.endedEarly = true;
            continue;
        }
        runBatch(&items, &wordResults, &sheetResults, &givenNames, &untaken, waiting.destination);
    }
}

void ConversionLauncher::runBatch(CTypeArray* items, CTypeArray* wordResults, CTypeArray* sheetResults,
                                  const std::map<std::u16string, std::u16string>* givenNames,
                                  const std::vector<UntakenItem>* untaken, const OutputDestination& destination) {
    ++batchTotals.batches;
    // Folders the batch's walks reach by descriptor are held until its end is told.
    const platform::HeldFolderScope heldFolders;
    BatchLogFile* log = nullptr;
    bool everyFileConverted = false;
    const std::int16_t code = failureCode([&] {
        log = openLogFile();
        // Where the batch's last resort adds the stop, should it end the program.
        if (log != nullptr) platform::setStopLog(log->nativePath());
        readBarFile();

        // The batch is quiet while it runs; its failed files are told at its end.
        FailedFilesCollector asker(services.asker);
        const std::int32_t untakenCount = untaken != nullptr ? static_cast<std::int32_t>(untaken->size()) : 0;
        if (untaken != nullptr) tellUntakenItems(*untaken, asker);
        batchTotals.failedFiles += untakenCount;

        TaskDescriptor request;
        setDefaultTaskDescriptor(request);
        request.importerRegistry = services.importers;
        request.exporterRegistry = services.exporters;
        request.droppedItems = items;
        request.givenNames = givenNames;
        request.wordProcessingResults = wordResults;
        request.spreadsheetResults = sheetResults;
        request.reportLog = log;
        // The storage holds a copy of the document's content: it stays in the cache folder only when the
        // user asked to see it.
        request.removeStorage = gPreferences.showIntermediateXml == 1 ? 0 : 1;
        request.engines = services.engines;
        request.asker = &asker;
        request.progressWindows = services.progressWindows;
        request.opener = services.opener;
        request.recentFiles = services.recentFiles;
        request.memoryWatchdog = services.memoryWatchdog;
        request.runChoices = services.runChoices;
        request.destination = destination;
        // The sheet a run chooses is read alone, by its place in the workbook or its name.
        if (!destination.sheet.empty()) request.chosenSheet = destination.sheet.c_str();
        // A batch whose every item was refused before it began has nothing more to find.
        const bool anyItem = items != nullptr && items->getCount() > 0;
        BatchFileNames files;
        const auto began = std::chrono::steady_clock::now();
        if (anyItem || untakenCount == 0) {
            const std::int16_t taskResult = runImportTask(&request, 1, &files);
            batchTotals.failedFiles += request.failedFiles;
            batchTotals.warnedFiles += request.warnedFiles;
            if (request.batchEnd != 0) batchTotals.endedEarly = true;
            throwIfError(taskResult, __LINE__, unit::kTirma);
        } else if (log != nullptr) {
            logBatchStart(*log);
        }
        if (log != nullptr && untaken != nullptr) {
            for (const UntakenItem& item : *untaken) logFailedFile(*log, item.told, item.failure);
        }
        if (log != nullptr && request.stopped == 1) logFilesLeftByEnd(*log);

        if (log != nullptr && removeBrokenLog(*log)) disposeObject(log);

        BatchOutcome outcome;
        outcome.wordCount = wordResults != nullptr ? wordResults->getCount() : 0;
        outcome.sheetCount = sheetResults != nullptr ? sheetResults->getCount() : 0;
        outcome.warned = {request.warnedFiles, request.warnedFilesOfKind};
        outcome.fallbacks = request.fallbacks;
        outcome.stopped = request.stopped == 1;
        outcome.leftCount = request.leftFiles;
        outcome.files = std::move(files);
        outcome.failures = asker.failures();
        outcome.lackOfMemoryCount = asker.lackOfMemoryCount();
        outcome.untoldFailures = asker.untoldFailures();
        outcome.warnings = asker.warnings();
        outcome.failuresToldEach = asker.showsEachNote();
        outcome.logWritten = log != nullptr;
        outcome.originals = {allInOneFolder(wordResults), allInOneFolder(sheetResults)};
        outcome.passedOverCount = request.passedOverFiles;
        outcome.skippedCount = request.skippedFiles;
        outcome.outputs = outputPaths(wordResults, sheetResults);
        if (!destination.besideInput()) outcome.runPlacedOutputs = static_cast<std::int32_t>(outcome.outputs.size());
        outcome.milliseconds = static_cast<std::int32_t>(
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - began).count());
        batchTotals.convertedFiles += outcome.wordCount + outcome.sheetCount;
        everyFileConverted = request.failedFiles == 0 && untakenCount == 0 && request.batchEnd == 0;
        tellOutcome(outcome);
    });
    // A batch that failed whole (no memory for the task) converted nothing more.
    if (code != result::kSuccess) {
        batchTotals.endedEarly = true;
        everyFileConverted = false;
    }
    // The program ends after this batch: its status follows the batch.
    if (closingAfterBatch()) noteBatchEndedWhileClosing(everyFileConverted);
    platform::forgetStopLog();
    disposeObject(log);
}

void ConversionLauncher::logFilesLeftByEnd(CFile& log) {
    if (!services.filesLeftByEnd) return;
    for (const std::u16string& line : services.filesLeftByEnd()) {
        // The batch's last resort leaves a log alone while a line goes into it.
        const platform::LogBeingWritten writing;
        static_cast<void>(log.printLine("%s", filesLeftLogLine(line).c_str()));
    }
}

// An item refused before the batch began (a path too long to take) is one of its failed files, told
// as the others are: its line on the way, in the batch's account and (after the batch's own lines) in
// its log.
void ConversionLauncher::tellUntakenItems(const std::vector<UntakenItem>& untaken, UserQuestions& asker) {
    for (const UntakenItem& item : untaken) asker.noteFailedFile(&item.failure, item.told.c_str());
}

// Told once, after the batch: the summary when the preferences ask for one, with the stop and the failed
// files in it, even when no file converted. Without a summary, in windows, one message names the failed
// files not yet told and the files converted with a warning, and a stopped batch says how many files it
// converted and left and names them, as the summary does; the fallback notice names them too when files
// went to the converted-files folder. A batch that converted every file cleanly shows nothing. The
// summary is the batch's whole account, so it names the failed files even where each was told as it
// failed (a line on the terminal); a message would only repeat those lines.
void ConversionLauncher::tellOutcome(const BatchOutcome& outcome) {
    if (services.outcomeTaken) {
        services.outcomeTaken(outcome);
        return;
    }
    tellAccount(outcome);
}

void ConversionLauncher::tellAccount(const BatchOutcome& outcome) {
    if (services.windows != nullptr && closingAfterBatch()) {
        tellOnStandardError(outcome);
        return;
    }
    const std::int32_t convertedCount = outcome.wordCount + outcome.sheetCount;
    const std::unique_ptr<Preferences> preferences = runPreferences();
    if (convertedCount > 0 && (preferences->notifyFlags & kNotifyPlaySound) != 0) {
        playSoundFile(gPreferences.soundName, gPreferences.soundsFolder);
    }
    if (services.windows == nullptr) return;
    // On a terminal the files a walk passed over are told once, after the batch's own lines.
    if (outcome.failuresToldEach && outcome.passedOverCount > 0) {
        services.windows->showMessage(passedOverFilesText(outcome.passedOverCount).c_str(), nullptr,
                                      messageflags::kInformationOk);
    }
    const bool summaryAsked = (preferences->notifyFlags & kNotifyShowSummary) != 0;
    // On a terminal the summary, on standard output, is the whole account a script reads: it names every
    // failed file, the lines on standard error notwithstanding. In windows a file told in a message window
    // of its own is not named again.
    const std::vector<FailedFile>& summaryFailures = outcome.failuresToldEach ? outcome.failures : outcome.untoldFailures;
    if (summaryAsked && (convertedCount > 0 || outcome.stopped || !summaryFailures.empty() || outcome.skippedCount > 0)) {
        showSummary(outcome, summaryFailures);
    } else {
        tellWithoutSummary(outcome);
    }
}

// The person closed the program during the batch and no one waits for its windows: what a message
// would have named goes to standard error, a line for each file as the command line writes it (the log,
// when the preferences keep one, has its own line for every failed file). Files told on the way (a file
// converted alone) are not told again.
void ConversionLauncher::tellOnStandardError(const BatchOutcome& outcome) {
    if (outcome.failuresToldEach) return;
    if (outcome.stopped) {
        const std::u16string stopped = stoppedSentence(outcome.wordCount + outcome.sheetCount, outcome.leftCount);
        writeToStandardError(stopped.c_str(), nullptr);
    }
    for (const FailedFile& failed : outcome.untoldFailures)
        writeToStandardError(failed.told.c_str(), failed.detail.empty() ? nullptr : failed.detail.c_str());
    for (const std::u16string& warning : outcome.warnings) writeToStandardError(warning.c_str(), nullptr);
    if (outcome.passedOverCount > 0) writeToStandardError(passedOverFilesText(outcome.passedOverCount).c_str(), nullptr);
}

// The message or fallback notice of a batch told without a summary; on a terminal each failed and
// warned file was told as a line of its own already.
void ConversionLauncher::tellWithoutSummary(const BatchOutcome& outcome) {
    const std::int32_t convertedCount = outcome.wordCount + outcome.sheetCount;
    const std::int32_t fellBack = fellBackFiles(outcome);
    NamedFiles named = stoppedBatchFiles(outcome);
    if (!outcome.failuresToldEach) {
        named.failures = toldLines(outcome.untoldFailures);
        named.warnings = outcome.warnings;
    }
    const bool namesFiles = !named.failures.empty() || !named.warnings.empty();
    // A stopped batch is always told, whether Stop or a signal standing for it ended it: without a
    // summary or a log nothing else says what it converted and what it left.
    if (fellBack == 0 && !namesFiles && !outcome.stopped) return;
    std::u16string opening = fellBack > 0 ? fallbackNotice(fellBack) : std::u16string();
    if (outcome.stopped) appendParagraph(opening, stoppedSentence(convertedCount, outcome.leftCount));
    const bool allWell = !namesFiles && !(outcome.stopped && outcome.leftCount > 0);
    const BatchResult result = convertedCount == 0 ? BatchResult::noneConverted
                               : allWell           ? BatchResult::allConverted
                                                   : BatchResult::someFailed;
    BatchSummaryText text = textNamingFiles(std::move(opening), named, result);
    if (fellBack > 0) {
        text.showFilesButton = 1;
        services.windows->showBatchSummary(text);
    } else {
        services.windows->showNamedFilesMessage(text);
    }
}

// The summary names the failed files and those converted with a warning, each with its reason; its icon
// tells how the batch went.
void ConversionLauncher::showSummary(const BatchOutcome& outcome, const std::vector<FailedFile>& failures) {
    const std::int32_t convertedCount = outcome.wordCount + outcome.sheetCount;
    NamedFiles named = stoppedBatchFiles(outcome);
    named.failures = toldLines(failures);
    named.warnings = outcome.warnings;
    named.renamed = outcome.files.renamed;
    std::u16string opening;
    if (convertedCount > 0) {
        // The kinds of warning the batch met are named above the files that carried them.
        // Saved where the run chose: the summary names the folder they went to for both families.
        // Otherwise the preferences themselves, whose families the chosen folders' problems are noted by.
        const RunOutputPlace place = runOutputPlace(outcome.outputs, outcome.runPlacedOutputs);
        const std::unique_ptr<Preferences> savedIn = preferencesOfPlace(place);
        const bool toStandardOutput = place.kind == RunOutputPlace::Kind::standardOutput;
        opening = batchSummary(savedIn ? *savedIn : gPreferences, outcome.wordCount, outcome.sheetCount, services.exporters, outcome.warned,
                               outcome.originals, outcome.fallbacks, services.runChoices, toStandardOutput);
    }
    if (outcome.stopped) appendParagraph(opening, stoppedSentence(convertedCount, outcome.leftCount));
    if (outcome.skippedCount > 0) appendParagraph(opening, skippedSentence(outcome.skippedCount));
    if (outcome.passedOverCount > 0) appendParagraph(opening, passedOverFilesText(outcome.passedOverCount));
    const bool allWell = failures.empty() && named.warnings.empty() && outcome.warned.count == 0 &&
                         !(outcome.stopped && outcome.leftCount > 0);
    const BatchResult result = convertedCount == 0 ? BatchResult::noneConverted
                               : allWell          ? BatchResult::allConverted
                                                  : BatchResult::someFailed;
    BatchSummaryText summary = textNamingFiles(std::move(opening), named, result);
    summary.showFilesButton = fellBackFiles(outcome) > 0 ? 1 : 0;
    services.windows->showBatchSummary(summary);
}

// The files are converted all the same; the user learns why no log is written.
void ConversionLauncher::tellNoLog(std::uint16_t messageId, const PascalWString& folder, std::int16_t code) {
    if (services.windows == nullptr) return;
    const std::u16string cause = fileFailureCause(code, FileAccess::writing);
    const std::u16string text = formatUniResourceToString(messageId, folder, cause.c_str());
    tellNotice(text);
}

// A notice about the batch's log: in a message, or on standard error once the person has closed the
// program during the batch.
void ConversionLauncher::tellNotice(const std::u16string& text) {
    if (closingAfterBatch()) {
        writeToStandardError(text.c_str(), nullptr);
    } else {
        services.windows->showMessage(text.c_str(), nullptr, messageflags::kInformationOk);
    }
}

bool ConversionLauncher::removeBrokenLog(BatchLogFile& log) {
    if (!log.writeFailed()) return false;
    const PascalWString folder = log.getFolder();
    const PascalWString name = log.getName();
    log.remove();
    if (services.windows != nullptr) {
        const std::u16string text =
            formatUniResourceToString(uistring::kBrokenLogMessage, name, folder, log.writeFailureCause().c_str());
        tellNotice(text);
    }
    return true;
}

// The logs folder is made only here, when a log is to be written in it.
BatchLogFile* ConversionLauncher::openLogFile() {
    const std::unique_ptr<Preferences> preferences = runPreferences();
    if (preferences->logMode != kLogInDefaultFolder && preferences->logMode != kLogInSpecificFolder) return nullptr;
    PascalWString folder;
    if (services.logFolder != nullptr) {
        folder = *services.logFolder;
    } else if (preferences->logMode == kLogInSpecificFolder) {
        folder = specificLogFolder(*preferences);
    } else if (const std::int16_t code = failureCode([&] { folder = logsFolder(); }); code != result::kSuccess) {
        tellNoLog(uistring::kNoLogsFolderMessage, folderSetUpFailurePath(), code);
        return nullptr;
    }
    const ClaimedLog claimed = claimLogFile(folder, *currentLocalTime());
    if (claimed.log == nullptr && claimed.failure != result::kOutOfMemory) {
        tellNoLog(uistring::kNoLogFileMessage, folder, claimed.failure);
    }
    return claimed.log;
}

void ConversionLauncher::convertOneFile(const FileSpec* file) {
    // A chosen file's folder too long for the record is held until its batch has told its end.
    const platform::HeldFolderScope heldFolders;
    failureCode([&] {
        FileSpec chosen{};
        if (file == nullptr) {
            PascalWString name;
            PascalWString folder;
            if (chooseFileOrFolder(name, folder, nullptr, openChooserFilters()) != result::kSuccess) return;
            makeFileSpec(chosen, name, folder);
        } else {
            const std::u16string path = std::u16string(file->folder.view()) + std::u16string(file->name.view());
            if (!platform::itemExists(platform::NativePath::fromWide(path))) return;
            chosen = *file;
        }
        convertItem(chosen);
    });
}

void ConversionLauncher::convertChosenFolder() {
    failureCode([&] {
        PascalWString name;
        PascalWString folder;
        char16_t title[kLoadStringSize];
        if (chooseFolder(name, folder, loadUniText(title, uistring::kChooseFolderToConvertTitle)) != result::kSuccess)
            return;
        FileSpec chosen{};
        makeFileSpec(chosen, name, folder);
        convertItem(chosen);
    });
}

void ConversionLauncher::convertItem(const FileSpec& item) {
    CTypeArray items;
    CTypeArray wordResults;
    CTypeArray sheetResults;
    items.addFileSpec(item);
    convertJob(&items, &wordResults, &sheetResults);
}
