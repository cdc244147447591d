// Converting the collected files of a batch one by one: the large-batch question, then for every file
// an import engine, the exporter its family asks for, an export engine, and the opening of the
// converted files as the family's preference says.
#include <new>
#include <optional>

#include "engine/ProgramPreferences.h"
#include "engine/RunChoices.h"
#include "engine/export/output/OutputDestination.h"
#include "engine/export/output/PlannedOutput.h"
#include "platform/files/FileName.h"
#include "platform/files/UnplacedOutput.h"
#include "engine/task/CImportTask.h"
#include "engine/task/ConversionEngines.h"
#include "engine/task/DocumentOpener.h"
#include "engine/task/MemoryBudgetFailure.h"
#include "engine/task/PassedOverFiles.h"
#include "engine/task/ProgressWindow.h"
#include "engine/task/RecentFiles.h"
#include "engine/task/UserQuestions.h"
#include "engine/translators/CTranslator.h"
#include "engine/translators/TranslatorRequest.h"
#include "foundation/FailureCode.h"
#include "foundation/SourceUnits.h"
#include "foundation/language/UIStrings.h"
#include "foundation/memory/ConversionBudgetScope.h"
#include "foundation/memory/Memory.h"
#include "foundation/memory/MemoryBudget.h"
#include "foundation/memory/ResidentMemoryWatchdog.h"
#include "foundation/text/TextFormat.h"
#include "model/records/HeldRecords.h"
#include "model/storage/CStorage.h"
#include "package/HeldPartBytes.h"
#include "platform/process/HeapReturnBetweenFiles.h"
#include "platform/process/ProcessMemory.h"
#include "resources/UIStringIds.h"

namespace {
constexpr std::uint32_t kInformationIcon = 2;
// Batches of more files than this ask before they open every converted file.
constexpr std::int32_t kLargeBatch = 12;

bool familyOpens(const FamilyPreferences& family) {
    return family.openMode == kOpenWithDefaultApplication || family.openMode == kOpenWithSpecificApplication;
}

// Why a file that was read cannot be written: the format its family's "Convert to" (or the run) names,
// which no writer has, or none named at all.
std::u16string noWriterReason(const char* exporterName) {
    char16_t format[kLoadStringSize];
    if (exporterName == nullptr || exporterName[0] == 0) return loadUniText(format, uistring::kNoFormatReason);
    return formatUniResourceToString(uistring::kNoWriterReason, exporterName);
}

// One file's engines and blocks, released whichever way the file ends.
struct FileInFlight {
    FileSpec* record = nullptr;
    ImportEngine* importEngine = nullptr;
    ExportEngine* exportEngine = nullptr;
    FileSpec* outputBlock = nullptr;
    // The parsed storage between the engines, until the export engine takes it.
    CStorage* storage = nullptr;

    FileInFlight() = default;
    FileInFlight(const FileInFlight&) = delete;
    FileInFlight& operator=(const FileInFlight&) = delete;
    ~FileInFlight() { release(); }

    void release() {
        disposeObject(importEngine);
        disposeObject(exportEngine);
        disposeObject(storage);
        freeMemory(record);
        freeMemory(outputBlock);
    }
};
}  // namespace

void CImportTask::convertFiles(ProgressWindow* window, CTypeArray* files, CTypeArray* converted) {
    if (task.prepareBatch != nullptr) throwIfError(task.prepareBatch(files), __LINE__, unit::kEngine);
    if (task.reportLog != nullptr) logPassedOverFiles(*task.reportLog, task.passedOverFiles);
    const std::int32_t count = files->getCount();
    if (count == 0) {
        // Entries told as failed on the way were found: "no files" would deny them.
        if (task.quiet != 1 && untakenEntries == 0) {
            reportFailure(task.asker, nullptr, uistring::kNoFilesFound, kInformationIcon,
                          loadUniText(nullptr, uistring::kNoFilesFound));
        }
        throwFail(result::kStopQuietly, __LINE__, unit::kEngine);
    }
    if (!confirmLargeBatch(count)) throwFail(result::kStopQuietly, __LINE__, unit::kEngine);
    if (window != nullptr) window->bringToFront();
    if (count > 1) task.quiet = 1;
    prepareLeftFileLines(*files);
    // One watchdog for the batch, told each file's budget in turn: a thread started and joined for every
    // file cost a small file more than its conversion. A run of batches may keep one for all of them.
    std::optional<ResidentMemoryWatchdog> batchWatchdog;
    ResidentMemoryWatchdog& watchdog =
        task.memoryWatchdog != nullptr ? *task.memoryWatchdog : batchWatchdog.emplace(platform::heldMemoryBytes);
    // What a file freed swells the resident size the next file's budget is measured above: it is given
    // back before the next file once it is more than a little (HeapReturnBetweenFiles.h). After the last
    // file it is not given back here: giving back a large heap page by page costs a third of a short
    // conversion's time, which a run about to end need not pay; a program that goes on gives it back once
    // its batch has ended (HeapReturnAfterBatch.h).
    platform::HeapReturnBetweenFiles heapReturn(memoryBudget());
    while (files->getCount() > 0) {
        convertOneFile(window, files, converted, watchdog);
        if (files->getCount() > 0) heapReturn.fileEnded();
    }
}

// The last resort's log names the files the batch leaves as its own stop would (BatchStopLog.cpp).
void CImportTask::prepareLeftFileLines(const CTypeArray& files) {
    if (task.reportLog == nullptr) return;
    std::vector<std::u16string> leftFileNames;
    try {
        for (std::int32_t i = 1; i <= files.getCount(); ++i) leftFileNames.push_back(shownNameOf(*files.fileSpecAt(i)));
    } catch (const std::bad_alloc&) {
        return;
    }
    leftFileLines.prepare(leftFileNames);
}

bool CImportTask::confirmLargeBatch(std::int32_t count) {
    // Without a display nothing can be opened, so there is nothing to confirm either.
    openAfterConversion = task.opener != nullptr;
    if (count <= kLargeBatch || task.quiet == 1) return true;
    if (!familyOpens(gPreferences.wordProcessing) && !familyOpens(gPreferences.spreadsheet)) return true;
    // The question is about opening: when it is not asked, the files are converted and not opened.
    if (gPreferences.noAskManyFiles == 1 || !openAfterConversion) {
        openAfterConversion = false;
        return true;
    }
    char16_t question[kMessageUnits];
    formatUniResource(question, uistring::kLargeBatchQuestion, count);
    if (askConfirmation(task.asker, &gPreferences.noAskManyFiles, 0, 1, uistring::kLargeBatchQuestion, question) == 1)
        return true;
    // No ends the batch before its first file: said, so that the person does not wait for files that
    // never come.
    char16_t declined[kMessageUnits];
    reportFailure(task.asker, nullptr, uistring::kLargeBatchDeclined, kInformationIcon,
                  formatUniResource(declined, uistring::kLargeBatchDeclined, count));
    return false;
}

void CImportTask::convertOneFile(ProgressWindow* window, CTypeArray* files, CTypeArray* converted,
                                 ResidentMemoryWatchdog& watchdog) {
    fileWarnings.clear();
    // Each file has a memory budget of its own, whole: what earlier files left held, or free later, is not
    // its. Made inside the work, so that a lack of memory for it fails the file; declared before the file's
    // blocks, so that they are given back to it.
    std::optional<ConversionBudgetScope> budget;
    // The records the file's runs hold apart (HeldRecords.h) are the file's: let go when it ends, so a
    // long batch keeps none of the documents it has finished. Declared before the file's blocks, which
    // may name them.
    const HeldRecordsScope heldRecords;
    // The bytes of a large part that the importers' looks read whole, for the conversion's own read: the
    // file's, freed when it ends (package/HeldPartBytes.h).
    const HeldPartScope heldPart;
    FileInFlight file;
    ImportOutcome outcome{};
    try {
        // Running out of memory fails the file like any other failure.
        raisingOutOfMemory(__LINE__, unit::kEngine, [&] {
            budget.emplace(watchdog);
            if (window != nullptr) {
                window->clearStop();
                window->setCaption(uistring::kRemainingCaption);
                window->setCount(files->getCount());
            }
            leftFileLines.leave(files->getCount());
            files->fetchItem(1, &file.record);
            files->removeItems(1, 1);
            fileInHand = *file.record;
            raiseIfFolderUnlisted(*file.record);
            FileSpec input = *file.record;
            FileSpec storage = *file.record;
            FileSpec output = *file.record;

            // The export engine reads the storage as the import engine left it; the file is written only
            // when it is kept or shown.
            const bool storageFileWanted = task.removeStorage != 1 || gPreferences.showIntermediateXml == 1;
            const ImportEngineSetup importSetup{window,
                                                task.importerRegistry,
                                                &input,
                                                &storage,
                                                this,
                                                task.importerIndex,
                                                task.reportLog,
                                                task.resultList,
                                                storageFileWanted ? StorageHandOver::inMemoryAndFile
                                                                  : StorageHandOver::inMemory,
                                                task.chosenSheet};
            file.importEngine = engines().makeImportEngine(importSetup);
            throwIfNull(file.importEngine, __LINE__, unit::kEngine);
            file.importEngine->run(outcome);
            file.storage = outcome.storage;
            // An importer may go on past an allocation the budget refused (a part left out with a
            // warning): what it was for is lost.
            raiseIfMemoryBudgetPassed(__LINE__, unit::kEngine);
            if (gPreferences.showIntermediateXml == 1) showIntermediateStorage(storage);

            // The family's choice, unless the run chose another writer for it.
            const char* exporterName = exporterNameForRun(outcome.exportChoice, task.runChoices);
            std::int32_t exporterIndex = -1;
            if (task.exporterRegistry != nullptr && exporterName != nullptr) {
                task.exporterRegistry->findByName(exporterName, &exporterIndex);
            }
            task.importerIndex = outcome.importerIndex;
            task.exporterIndex = exporterIndex;
            // A file read but never written is not converted: it fails like any other, saying which
            // format no writer has, since the preferences are where that is mended.
            if (exporterIndex == -1)
                throwFailOfKind(result::kErrInaccessible, FailureKind::noWriter, __LINE__, unit::kEngine, noWriterReason(exporterName));

            const ExportEngineSetup exportSetup{window, task.exporterRegistry, &storage, &output, this,
                                                task.noteStoriesOnly, exporterIndex, task.quiet, task.confirmOverwrite,
                                                task.uniqueNames, task.deriveOutputName, task.removeStorage,
                                                task.mainTextOnly, task.outputFolder, task.reportLog, task.resultList,
                                                file.storage, task.destination};
            file.exportEngine = engines().makeExportEngine(exportSetup);
            throwIfNull(file.exportEngine, __LINE__, unit::kEngine);
            // The engine owns the storage now.
            file.storage = nullptr;
            const char* exportChoice = outcome.exportChoice;
            file.outputBlock = file.exportEngine->run(&exportChoice);
            if (file.exportEngine->savedInConvertedFilesFolder()) countFallback(exportChoice);

            output.documentKind = outcome.kindCode;
            if (converted != nullptr) converted->addFileSpec(output);
            noteConvertedName(*file.record, output);
            if (task.recentFiles != nullptr) task.recentFiles->noteConvertedFile(*file.record);
            if (!fileWarnings.empty()) reportFileWarning(*file.record);
            // The converted file is kept whatever happens when it is opened.
            try {
                openConvertedFiles(exportChoice, file.outputBlock);
            } catch (const CFail& failure) {
                reportOpenFailure(*file.record, failure);
            }
            if (window != nullptr) window->decrementCount();
            leftFileLines.leave(files->getCount());
        });
    } catch (const CFail& failure) {
        FileSpec failed{};
        if (file.record != nullptr) failed = *file.record;
        file.release();
        if (failure.error == kOutputThereAlready) {
            noteSkippedFile(failed, failure);
            if (window != nullptr) window->decrementCount();
            leftFileLines.leave(files->getCount());
            if (budget) budget->end();
            return;
        }
        // A file that failed for its own reason is out of hand, as a converted one is: what
        // ends the batch after it (a signal while its message waits) did not end this file. One that Stop
        // interrupted stays the file in hand.
        if (failure.error != result::kStopQuietly) {
            if (window != nullptr) window->decrementCount();
            leftFileLines.leave(files->getCount());
        }
        // A failure after the budget was passed is the budget's, unless it is the person's or the file's own
        // (memoryBudgetFailure decides by its kind).
        const bool budgetPassed = budget && budget->passed();
        // Telling the failure is the program's work, never refused for the budget the file passed.
        if (budget) budget->end();
        reportFileFailure(failed, budgetPassed ? memoryBudgetFailure(failure) : failure, task.quiet,
                          outcome.resultIndex);
    }
}

void CImportTask::raiseIfOutputThere(const FileSpec& input, const char* exportChoice) const {
    const OutputDestination& destination = task.destination;
    if (task.exporterRegistry == nullptr) return;
    if (destination.ifExists != ExistingOutput::skip && destination.ifExists != ExistingOutput::update) return;
    const char* exporterName = exporterNameForRun(exportChoice, task.runChoices);
    std::int32_t index = -1;
    const TranslatorDescriptor* exporter =
        exporterName != nullptr ? task.exporterRegistry->findByName(exporterName, &index) : nullptr;
    if (exporter == nullptr) return;
    const std::optional<std::string> output = plannedOutputPath(destination, *exporter, input.name, input.folder,
                                                                familyOfExportChoice(exportChoice), gPreferences.dateNames == 1);
    if (!output) return;
    std::int64_t inputModified = 0;
    static_cast<void>(platform::newestModification(platform::fileNameToBytes(fileSpecPath(input)), inputModified));
    if (outputLeavesInput(*output, destination.ifExists, inputModified))
        throwFailWithReason(kOutputThereAlready, __LINE__, unit::kEngine, platform::fileNameFromBytes(*output));
}

// A file whose output is there already (skip) or up to date (update) is no failure: it is counted, and
// named with that output for the run's account.
void CImportTask::noteSkippedFile(const FileSpec& input, const CFail& failure) {
    ++task.skippedFiles;
    try {
        names.skipped.push_back(shownNameOf(input));
        names.skippedOutputs.push_back(failure.reason != nullptr ? *failure.reason : std::u16string());
    } catch (const std::bad_alloc&) {
        // Counted all the same; only its name is left out of the account.
    }
}

void CImportTask::showIntermediateStorage(const FileSpec& storage) {
    if (task.opener == nullptr) return;
    PascalWString applicationName{};
    PascalWString applicationFolder{};
    if (task.opener->findAssociatedApplication("xml", applicationName, applicationFolder) != 0) return;
    auto* block = static_cast<FileSpec*>(allocMemory(sizeof(FileSpec)));
    throwIfNull(block, __LINE__, unit::kEngine);
    *block = storage;
    const std::int16_t code = task.opener->openFilesWithApplication(applicationName, applicationFolder, block);
    freeMemory(block);
    throwIfError(code, __LINE__, unit::kEngine);
}

void CImportTask::countFallback(const char* exportChoice) {
    const FamilyPreferences* family = familyOfExportChoice(exportChoice);
    if (family == &gPreferences.wordProcessing) ++task.fallbacks.wordProcessing;
    if (family == &gPreferences.spreadsheet) ++task.fallbacks.spreadsheet;
}

void CImportTask::openConvertedFiles(const char* exportChoice, const FileSpec* outputBlock) {
    if (!openAfterConversion || task.opener == nullptr || outputBlock == nullptr) return;
    const FamilyPreferences* family = familyOfExportChoice(exportChoice);
    if (family == nullptr) return;
    std::int16_t code = 0;
    if (family->openMode == kOpenWithDefaultApplication) {
        const std::uint16_t familyName =
            family == &gPreferences.spreadsheet ? uistring::kSpreadsheetFamily : uistring::kWordProcessingFamily;
        code = task.opener->openConvertedFiles(outputBlock, familyName);
    } else if (family->openMode == kOpenWithSpecificApplication) {
        code = task.opener->openFilesWithApplication(family->appName, family->applicationFolder, outputBlock);
    }
    throwIfError(code, __LINE__, unit::kEngine);
}
