#include "engine/task/CImportTask.h"

#include <cstring>
#include <memory>
#include <new>
#include <utility>

#include "engine/task/OutputOrigin.h"
#include "engine/task/ProgressWindow.h"
#include "engine/task/ReportLog.h"
#include "engine/task/StandInEngines.h"
#include "foundation/FailureCode.h"
#include "foundation/SourceUnits.h"
#include "foundation/memory/Memory.h"
#include "platform/process/StepHook.h"
#include "platform/process/StopWatchdog.h"
#include "resources/UIStringIds.h"

std::int16_t runImportTask(TaskDescriptor* request, std::int16_t withProgressWindow, BatchFileNames* names) {
    if (request == nullptr) return result::kNullObject;
    CImportTask* task = new (std::nothrow) CImportTask(request);
    if (task == nullptr) return result::kOutOfMemory;
    const std::int16_t answer = failureCode([&] { task->runTask(withProgressWindow); });
    copyTaskDescriptor(*request, task->request());
    if (names != nullptr) *names = std::move(task->fileNames());
    disposeObject(task);
    return answer;
}

CImportTask::CImportTask(const TaskDescriptor* request) : task{} {
    if (request != nullptr) copyTaskDescriptor(task, *request);
}

CImportTask::~CImportTask() = default;

void CImportTask::clearBuffers() {
    std::memset(textRuns, 0, sizeof(textRuns));
    std::memset(sideText, 0, sizeof(sideText));
}

ConversionEngines& CImportTask::engines() {
    return task.engines != nullptr ? *task.engines : standInEngines();
}

void CImportTask::runTask(std::int16_t withProgressWindow) {
    task.batchEnd = 0;
    task.failedFiles = 0;
    task.warnedFiles = 0;
    task.fallbacks = {};
    task.warnedFilesOfKind = {};
    task.stopped = 0;
    task.leftFiles = 0;
    task.passedOverFiles = 0;
    fileInterrupted = false;
    endedByFailedFile = false;
    untakenEntries = 0;
    setAside.clear();
    interruptedName.clear();
    names = {};
    heldFolders.clear();
    std::unique_ptr<CTypeArray> collected;
    std::unique_ptr<CTypeArray> converted;
    // Whatever ends the batch early (Stop included) ends only this stage: the files converted so far
    // are still handed out, and how the batch ended stays in the request.
    task.batchEnd = failureCode([&] {
        if (task.reportLog != nullptr) logBatchStart(*task.reportLog);
        if (withProgressWindow == 1 && task.progressWindows != nullptr) {
            progressWindow = task.progressWindows->openProgressWindow();
            throwIfNull(progressWindow, __LINE__, unit::kEngine);
            progressWindow->setCaption(uistring::kPreparingCaption);
        }
        collected.reset(new (std::nothrow) CTypeArray);
        throwIfNull(collected.get(), __LINE__, unit::kEngine);
        converted.reset(new (std::nothrow) CTypeArray);
        throwIfNull(converted.get(), __LINE__, unit::kEngine);
        const std::int32_t items = task.droppedItems != nullptr ? task.droppedItems->getCount() : 0;
        for (std::int32_t i = 1; i <= items; ++i) {
            FileSpec item = *task.droppedItems->fileSpecAt(i);
            collectFiles(progressWindow, collected.get(), &item, static_cast<std::int16_t>(task.importerIndex),
                         task.resultList);
        }
        platform::reachStep("collected");
        convertFiles(progressWindow, collected.get(), converted.get());
    });
    noteStop(collected.get());
    leftFileLines.forget();
    const std::int16_t handedOut = converted ? failureCode([&] { handOutResults(*converted); }) : result::kSuccess;
    if (progressWindow != nullptr) task.progressWindows->closeProgressWindow(progressWindow);
    progressWindow = nullptr;
    throwIfError(handedOut, __LINE__, unit::kEngine);
}

// A batch that ends early for Stop says so, with the files it left: the ones not started and the one
// Stop interrupted. Declining a question ends a batch the same way, so Stop is told apart by the
// progress window, which answers 1 from the press until the next file. A file alone that failed for its
// own reason ended the batch itself: a Stop or a signal heard while its message waited ended nothing, and
// the file keeps its reason.
void CImportTask::noteStop(const CTypeArray* collected) {
    if (task.batchEnd != result::kStopQuietly || endedByFailedFile || !stopHeard()) return;
    task.stopped = 1;
    task.leftFiles = (collected != nullptr ? collected->getCount() : 0) + (fileInterrupted ? 1 : 0);
    noteLeftNames(collected);
    logStop(collected);
}

void CImportTask::logStop(const CTypeArray* collected) {
    if (task.reportLog == nullptr) return;
    CFile& log = *task.reportLog;
    logBatchStopped(log, progressWindow != nullptr ? progressWindow->stopCause() : nullptr);
    if (fileInterrupted) logLeftFile(log, interruptedName);
    for (std::int32_t i = 1; collected != nullptr && i <= collected->getCount(); ++i)
        logLeftFile(log, shownNameOf(*collected->fileSpecAt(i)));
    // The stop is told: a last resort on the way out has nothing to add.
    platform::forgetStopLog();
}

bool CImportTask::stopHeard() const {
    return progressWindow != nullptr && progressWindow->poll() == 1;
}

void CImportTask::handOutResults(const CTypeArray& converted) {
    if (task.wordProcessingResults == nullptr || task.spreadsheetResults == nullptr) return;
    for (std::int32_t i = 1; i <= converted.getCount(); ++i) {
        // The batch's folder handles stay with the batch: a record handed out reaches its file by path.
        FileSpec file = *converted.fileSpecAt(i);
        file.heldFolder = nullptr;
        if (isWordProcessingKind(file.documentKind) == 1) {
            task.wordProcessingResults->addFileSpec(file);
        } else if (isSpreadsheetKind(file.documentKind) == 1) {
            task.spreadsheetResults->addFileSpec(file);
        }
    }
}

void CImportTask::noteConvertedName(const FileSpec& input, const FileSpec& output) {
    try {
        names.converted.push_back(shownNameOf(input));
        const std::u16string renamedInput = shownRenamedInputOf(output);
        if (!renamedInput.empty()) names.renamed.push_back(outputWithOrigin(shownOutputNameOf(output), renamedInput));
    } catch (const std::bad_alloc&) {
        // The file is converted all the same; only its name is missing from the batch's end.
    }
}

// The files Stop left, in the order the log names them: the one it interrupted, then those not begun.
void CImportTask::noteLeftNames(const CTypeArray* collected) {
    try {
        if (fileInterrupted) names.left.push_back(interruptedName);
        for (std::int32_t i = 1; collected != nullptr && i <= collected->getCount(); ++i)
            names.left.push_back(shownNameOf(*collected->fileSpecAt(i)));
    } catch (const std::bad_alloc&) {
        // The counts stay whole; the end names the files it found memory for.
    }
}
