// The export engine's object, its run, the output folder and name, and its progress reports (see
// CExportEngine.h).
#include "engine/export/CExportEngine.h"

#include <algorithm>
#include <new>
#include <string>
#include <vector>

#include "engine/ProgramPreferences.h"
#include "engine/export/output/OutputFolders.h"
#include "engine/export/output/OutputNaming.h"
#include "engine/task/CImportTask.h"
#include "engine/task/ProgressWindow.h"
#include "engine/task/ReportLog.h"
#include "engine/task/TaskDescriptor.h"
#include "engine/task/UserQuestions.h"
#include "engine/translators/CTranslator.h"
#include "engine/translators/TranslatorRequest.h"
#include "foundation/CFail.h"
#include "foundation/Clock.h"
#include "foundation/FailureCode.h"
#include "foundation/StopPoll.h"
#include "foundation/encoding/CUnicode.h"
#include "foundation/encoding/FourCharCode.h"
#include "foundation/files/CFile.h"
#include "foundation/files/FileFailureCause.h"
#include "foundation/memory/Memory.h"
#include "foundation/text/TextFormat.h"
#include "model/params/ParamBlockHost.h"
#include "model/params/XParamBlock.h"
#include "model/storage/CStorage.h"

CExportEngine* currentExportEngine = nullptr;

namespace {
constexpr const char* kUnit = "BEngineExp";
constexpr std::uint16_t kWritingPhase = 10205;       // "Writing:"
constexpr std::uint16_t kWritingFileLine = 10210;    // "%h\n(%s)"
constexpr std::uint16_t kWritingPercent = 10227;     // "Writing converted file... %d%%"
constexpr std::uint16_t kWritingLogLine = 10057;     // "<- Writing '%s' (%s)\n"
constexpr std::uint16_t kExecutionLogLine = 10058;   // "<- Execution required %f secs\n\n"
constexpr std::uint16_t kOverwriteFile = 10113;      // "Are you sure you want to overwrite the file '%h'?"
constexpr std::uint16_t kOverwriteFolder = 10114;    // "... overwrite the folder '%h'?"
// The question's style: the warning icon with a second button (OK and Cancel).
constexpr std::uint32_t kOkCancelWarning = 0x08 | 3;
constexpr std::int16_t kAnswerOk = 1;
constexpr std::int32_t kQuestionUnits = 1024;

FamilyPreferences* familyOf(const char* exportChoice) {
    if (exportChoice == nullptr) return nullptr;
    if (exportChoice == gPreferences.wordProcessing.convertTo) return &gPreferences.wordProcessing;
    if (exportChoice == gPreferences.spreadsheet.convertTo) return &gPreferences.spreadsheet;
    return nullptr;
}
}  // namespace

CExportEngine::CExportEngine(const ExportEngineSetup& setup, TranslatorEntry* exporterTable, OutputFolders& folders)
    : progressWindow(setup.progressWindow),
      exporterRegistry(setup.exporterRegistry),
      exporterTable(exporterTable),
      folders(folders),
      outputFolder(setup.outputFolder),
      storageSpec(setup.storage),
      outputSpec(setup.output),
      task(setup.task),
      reportLog(setup.reportLog),
      silent(setup.quiet),
      askBeforeOverwrite(setup.confirmOverwrite),
      uniqueNames(setup.uniqueNames),
      prepareOutputName(setup.deriveOutputName),
      removeStorageFile(setup.removeStorage),
      exporterIndex(setup.exporterIndex) {
    storage = setup.parsedStorage;
    if (outputSpec != nullptr) documentKind = outputSpec->documentKind;
    currentExportEngine = this;
    setCurrentStoryOnDemand(this);
}

CExportEngine::~CExportEngine() {
    if (currentExportEngine == this) currentExportEngine = nullptr;
    if (currentStoryOnDemand() == this) setCurrentStoryOnDemand(nullptr);
    freeMemory(ownRunBuffer);
    freeMemory(convertedText);
    disposeObject(converter);
    disposeObject(storage);
}

FileSpec* CExportEngine::run(const char** exportChoice) {
    return run(familyOf(exportChoice != nullptr ? *exportChoice : nullptr));
}

FileSpec* CExportEngine::run(FamilyPreferences* destination) {
    // Stop also reaches the long reads that run inside the libraries: the storage's XML parsed.
    const StopPollScope stopPolls([this] { return stopRequested(); });
    raisingOutOfMemory(__LINE__, kUnit, [this] { showWritingPhase(); });
    fallingBack = false;
    refusedCode = 0;
    sheetsFolderMade = false;
    return openFilesAndExport(destination);
}

void CExportEngine::showWritingPhase() {
    if (progressWindow != nullptr) {
        progressWindow->setPhase(kWritingPhase);
        progressWindow->resetBar();
        progressWindow->clearStatus();
    } else {
        callTask(kProgressReset, 0, 0);
    }
}

FileSpec* CExportEngine::openFilesAndExport(FamilyPreferences* destination) {
    // The time the log tells is the work's: a chooser or a question that waits on the way is left out.
    const double startTime = workTickCount();
    FileSpec* outputFiles = nullptr;
    bool translatorCreated = false;
    bool registryMade = false;
    bool writingOutput = false;  // after the storage is read, a failing disk is the output's
    try {
        return raisingOutOfMemory(__LINE__, kUnit, [&]() -> FileSpec* {
            // Written again into the converted-files folder, the file asks for no folder a second time.
            if (!fallingBack)
                outputFolder = destination != nullptr ? folders.resolveOutputFolder(*destination, *outputSpec) : nullptr;
            if (exporterRegistry == nullptr) {
                throwIfNull(exporterTable, __LINE__, kUnit);
                exporterRegistry = new (std::nothrow) CTranslator(exporterTable, TranslatorDirection::exporters);
                throwIfNull(exporterRegistry, __LINE__, kUnit);
                registryMade = true;
            }
            throwIfError(exporterRegistry->create(exporterIndex, &exporterDescriptor, nullptr, nullptr, nullptr),
                         __LINE__, kUnit);
            translatorCreated = true;

            if (storageFile == nullptr) {
                storageFile = new (std::nothrow) CFile(storageSpec->name, storageSpec->folder, kAnyFileCode,
                                                       kAnyFileCode, 0, 0, kGenericRead, 0);
                throwIfNull(storageFile, __LINE__, kUnit);
            }
            const TranslatorRule& rule = exporterDescriptor->rules[0];
            outputFile = new (std::nothrow)
                CFile(outputSpec->name, outputSpec->folder, rule.fileType, rule.creator, 0, 0, kGenericRead, 0);
            throwIfNull(outputFile, __LINE__, kUnit);
            // The storage is read first: whether the output is one file or a folder of sheets decides
            // what the output's name claims.
            if (storage == nullptr) {
                storage = new (std::nothrow) CStorage(storageFile, storagemode::kRead);
                throwIfNull(storage, __LINE__, kUnit);
            }
            writingOutput = true;
            if (prepareOutputName == 1) prepareOutput(destination);

            if (reportLog != nullptr) {
                printResourceLine(*reportLog, kWritingLogLine, logName(outputSpec->name.view()).c_str(),
                                  exporterDescriptor->name);
            }
            showFileLine();
            throwIfError(exportSheets(&outputFiles), __LINE__, kUnit);
            raiseIfStopHeard(__LINE__, kUnit);
            staging.commit();
            // Counted only now that the file is there: a file that failed is saved nowhere.
            if (fallbackFamily != nullptr) ++fallbackFamily->fallbackCount;

            if (reportLog != nullptr) {
                const double seconds = (workTickCount() - startTime) / 1000.0;
                printResourceLine(*reportLog, kExecutionLogLine, seconds);
            }
            disposeObject(storage);
            if (removeStorageFile == 1) storageFile->remove();
            exporterRegistry->release();
            if (registryMade) disposeObject(exporterRegistry);
            disposeObject(storageFile);
            disposeObject(outputFile);
            return outputFiles;
        });
    } catch (const CFail& failure) {
        // The words are chosen before the clean-up, whose own calls could answer other causes.
        const std::u16string reason = writingOutput ? writeFailureReason(failure) : std::u16string();
        const bool fallBack = writingOutput && mayFallBackAfter(failure);
        if (fallBack) {
            refusedCode = failure.error;
            refusedFolder = outputFile->getFolder();
        }
        cleanUpAfterFailure(translatorCreated, registryMade, outputFiles, fallBack);
        raiseIfStopHeard(__LINE__, kUnit);
        if (fallBack) {
            fallingBack = true;
            return openFilesAndExport(destination);
        }
        if (!reason.empty()) throwFailWithReason(failure.error, failure.line, failure.fileName, reason);
        rethrowFailureOrStop(__LINE__, kUnit);
    }
}

// A disk that filled (or refused) while the file was written in its own folder: the converted-files folder
// takes it, as it takes a file whose folder could not be written from the start. Once.
bool CExportEngine::mayFallBackAfter(const CFail& failure) const {
    if (fallingBack || fallbackFamily != nullptr || prepareOutputName != 1 || outputFile == nullptr) return false;
    if (failure.reason != nullptr || !isRefusedByTheDisk(failure.error)) return false;
    const PascalWString* fallback = folders.convertedFilesFolder();
    return fallback != nullptr && fallback->view() != outputFile->getFolder().view();
}

// A disk that refuses the converted file (full, read-only, not this user's) is told in words with the
// folder, since its bare error number says nothing to the person converting.
std::u16string CExportEngine::writeFailureReason(const CFail& failure) const {
    if (failure.reason != nullptr || !isFileSystemFailure(failure.error) || outputFile == nullptr) return {};
    // The folder it fell back to could not take it either: both folders are told, each with its cause.
    if (fallingBack && refusedCode != 0) {
        return convertedFileNotWrittenEitherReason(refusedCode, refusedFolder, failure.error, outputFile->getFolder());
    }
    return convertedFileNotWrittenReason(failure.error, outputFile->getFolder());
}

void CExportEngine::cleanUpAfterFailure(bool translatorCreated, bool registryMade, FileSpec*& outputFiles,
                                        bool keepStorage) {
    if (!keepStorage) disposeObject(storage);
    disposeObject(sheetStream);
    // Whatever was written stays under its temporary names, which go now; the files of the final names
    // were never touched. The sheets' folder this run made goes with them, so that a failed or stopped
    // workbook leaves nothing; a folder that was there before, or holds anything else, stays.
    staging.discard();
    if (sheetsFolderMade && outputFile != nullptr) outputFile->removeEmptyFolder();
    sheetsFolderMade = false;
    if (translatorCreated && exporterRegistry != nullptr) exporterRegistry->release();
    if (registryMade) disposeObject(exporterRegistry);
    // A storage read from its file keeps that file: both stay for the file to be written again.
    if (!keepStorage) disposeObject(storageFile);
    disposeObject(outputFile);
    freeMemory(outputFiles);
}

void CExportEngine::prepareOutput(FamilyPreferences* destination) {
    PascalWString name = outputSpec->name;
    PascalWString folder = outputFolder != nullptr ? *outputFolder : outputSpec->folder;
    if (fallingBack || isFolderPathWritable(folder) == 0) {
        if (const PascalWString* fallback = folders.convertedFilesFolder()) {
            folder = *fallback;
            fallbackFamily = destination;
        }
    }
    chooseOutputName(name, folder);

    // A unique name stands for nothing but this run's claim; any other may stand for a file or folder to
    // be replaced, once confirmed.
    if (uniqueNames != 1) {
        std::int16_t hasData = 0;
        std::int16_t second = 0;
        std::int16_t isFolder = 0;
        std::int16_t isFolder2 = 0;
        outputFile->getKind(hasData, second, isFolder, isFolder2);
        if (isFolder == 1) confirmOverwrite(kOverwriteFolder);
        else if (hasData == 1 && askBeforeOverwrite == 1) confirmOverwrite(kOverwriteFile);
    }

    makeFileSpec(*outputSpec, name, folder);
    outputSpec->fileType = exporterDescriptor->rules[0].fileType;
    outputSpec->creator = exporterDescriptor->rules[0].creator;
}

// The output's name, claimed for this run where names are made unique: another run may take a free name
// between the look and the claim, and this run then takes the next one. Without unique names an output
// replaces what stands at its name, once confirmed, and claims nothing.
void CExportEngine::chooseOutputName(PascalWString& name, const PascalWString& folder) {
    constexpr int kMostLostClaims = 1000;
    const PascalWString given = name;
    std::vector<std::u16string> lost;
    const bool folderOfSheets = writesFolderOfSheets();
    for (int attempt = 0;; ++attempt) {
        name = given;
        makeOutputName(*exporterDescriptor, name, folder, uniqueNames == 1, gPreferences.dateNames == 1,
                       [&](const PascalWString& candidate, const PascalWString& in) {
                           return nameExistsOnDisk(candidate, in) || staging.holds(candidate, in) ||
                                  std::find(lost.begin(), lost.end(), candidate.view()) != lost.end();
                       });
        outputFile->setNameAndFolder(name, folder);
        if (uniqueNames != 1) return;
        runNameClaimRace(name, folder);
        if (folderOfSheets ? claimFolderOfSheets() : staging.claim(name, folder)) return;
        if (attempt == kMostLostClaims) throwFail(platform::error::kFileExists, __LINE__, kUnit);
        lost.emplace_back(name.view());
    }
}

// The folder of the sheets' files, made by this run alone: false when something stands at its name.
bool CExportEngine::claimFolderOfSheets() {
    const std::int16_t made = outputFile->createNewFolder();
    if (made == platform::error::kAlreadyExists) return false;
    throwIfError(made, __LINE__, kUnit);
    sheetsFolderMade = true;
    return true;
}

// Whether the stored document becomes a folder of one file per sheet (a workbook of several sheets, for
// an exporter that does not put all sheets into one file).
bool CExportEngine::writesFolderOfSheets() const {
    std::int32_t sheets = 0;
    if (storage == nullptr || storage->rootStream()->readValues(nullptr, nullptr, "SHEETS %l", &sheets) != 0) return false;
    return sheets > 1 && !allSheetsInOneFile(*exporterDescriptor);
}

void CExportEngine::confirmOverwrite(std::uint16_t questionId) {
    if (silent == 1) throwFail(result::kOutputExists, __LINE__, kUnit);
    char16_t question[kQuestionUnits];
    formatUniResource(question, questionId, outputFile->getName());
    UserQuestions* asker = task != nullptr ? task->asker() : nullptr;
    if (reportFailure(asker, nullptr, questionId, kOkCancelWarning, question) == kAnswerOk) return;
    disposeObject(outputFile);
    throwFail(result::kStopQuietly, __LINE__, kUnit);
}

void CExportEngine::showFileLine() {
    if (progressWindow != nullptr) {
        // A file that goes to the converted-files folder instead of its own is told by its whole path: it
        // is not where the person looks for it.
        std::u16string shown(outputSpec->name.view());
        if (fallbackFamily != nullptr) shown.insert(0, outputSpec->folder.view());
        const UniFormatValue values[] = {shown.c_str(), exporterDescriptor->name};
        progressWindow->setFileLine(kWritingFileLine, values);
        progressWindow->resetBar();
        progressWindow->clearStatus();
    } else {
        callTask(kProgressPhase, kWritingPhase, reinterpret_cast<std::intptr_t>(outputSpec));
        callTask(kProgressReset, 0, 0);
    }
}

void CExportEngine::progress(std::int32_t done, std::int32_t total) {
    if (progressWindow != nullptr) {
        progressWindow->setBar(done, total);
        // A sheet reports after each of its rows; the status text changes only with the percentage.
        const std::int32_t percent = progressPercent(done, total);
        if (percent == shownPercent) return;
        shownPercent = percent;
        const UniFormatValue values[] = {percent};
        progressWindow->setStatus(kWritingPercent, values);
        return;
    }
    callTask(kProgressValue, done, total);
}

bool CExportEngine::stopRequested() {
    return progressWindow != nullptr ? progressWindow->poll() == 1 : callTask(kProgressPoll, 0, 0) == 1;
}

void CExportEngine::pollStop() {
    if (stopRequested()) throwFail(result::kStopQuietly, __LINE__, kUnit);
}

std::int16_t CExportEngine::callTask(std::int32_t code, std::intptr_t a, std::intptr_t b) {
    if (task == nullptr) return 0;
    const TaskDescriptor& request = task->request();
    if (request.progressCallback == nullptr) return 0;
    return request.progressCallback(code, a, b, request.callbackData);
}

std::int16_t CExportEngine::endDocument(XParamBlock* block) {
    throwIfError(exporterRegistry->send(request::kSelEndDocument, block), __LINE__, kUnit);
    // What the exporter left out goes with the file's result, beside what the importer left out, and
    // is told once the file is written.
    if (task != nullptr && block->warnings != nullptr) task->addWarnings(*block->warnings);
    disposeXParamBlock(block);
    return 1;
}

std::int16_t CExportEngine::storyCounter(std::int16_t exportKind) const {
    if (exportKind < request::kSelBeginStory || exportKind >= request::kSelBeginStory + kSideStoryCounters) return 0;
    return storyCounters[exportKind - request::kSelBeginStory];
}

std::int16_t& CExportEngine::counterOf(std::int16_t exportKind) {
    return storyCounters[exportKind - request::kSelBeginStory];
}

char16_t* CExportEngine::runBuffer() {
    if (ownRunBuffer == nullptr) {
        ownRunBuffer = static_cast<char16_t*>(allocMemory(kTaskTextBufferUnits * static_cast<std::int32_t>(sizeof(char16_t))));
        throwIfNull(ownRunBuffer, __LINE__, kUnit);
    }
    return ownRunBuffer;
}
