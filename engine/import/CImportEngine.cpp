// The import engine's object, its run and its progress reports (see CImportEngine.h).
#include "engine/import/CImportEngine.h"

#include <cstring>

#include "foundation/StopPoll.h"
#include "engine/task/CImportTask.h"
#include "engine/task/ProgressWindow.h"
#include "engine/task/TaskDescriptor.h"
#include "foundation/CFail.h"
#include "foundation/language/UIStrings.h"
#include "foundation/memory/Memory.h"
#include "model/storage/CStorage.h"
#include "resources/UIStringIds.h"

CImportEngine::CImportEngine(const ImportEngineSetup& setup, TranslatorEntry* importerTable)
    : progressWindow(setup.progressWindow),
      importerRegistry(setup.importerRegistry),
      resultList(setup.resultList),
      inputSpec(setup.input),
      storageSpec(setup.storage),
      task(setup.task),
      reportLog(setup.reportLog),
      importerIndex(setup.importerIndex),
      importerTable(importerTable),
      handOver(setup.handOver),
      chosenSheet(setup.chosenSheet) {}

CImportEngine::~CImportEngine() {
    disposeObject(handedOver);
}

void CImportEngine::run(ImportOutcome& outcome) {
    std::int32_t resultIndex = 0;
    const char* exportChoice = nullptr;
    try {
        outcome.kindCode = run(&resultIndex, &exportChoice);
    } catch (const CFail&) {
        outcome.resultIndex = resultIndex;
        rethrowFailure();
    }
    outcome.resultIndex = resultIndex;
    outcome.exportChoice = exportChoice;
    outcome.importerIndex = importerIndex;
    outcome.storage = handedOver;
    handedOver = nullptr;
}

std::int16_t CImportEngine::run(std::int32_t* resultIndex, const char** exportChoice) {
    // Stop also reaches the long reads that run inside the libraries: a part inflated, its XML parsed.
    const StopPollScope stopPolls([this] { return stopRequested(); });
    showLoadingPhase();
    if (resultList != nullptr) enterInResultList(resultIndex);
    const std::int16_t kindCode = importFile(exportChoice);
    if (resultList != nullptr) markImported(*resultIndex);
    return kindCode;
}

void CImportEngine::showLoadingPhase() {
    if (progressWindow != nullptr) {
        const std::u16string shown = shownInputName();
        const UniFormatValue values[] = {shown.c_str()};
        progressWindow->setPhase(uistring::kLoadingPhase);
        progressWindow->setFileLine(uistring::kFileNameLine, values);
        progressWindow->resetBar();
        // Finding the importer reads the file: the status line says so rather than stand empty.
        progressWindow->setStatus(uistring::kLookingAtFile, {});
    } else {
        callTask(kProgressReset, 0, 0);
    }
}

void CImportEngine::enterInResultList(std::int32_t* resultIndex) {
    FileSpec entry = *inputSpec;
    entry.heldFolder = nullptr;  // the list outlasts the batch that holds the folder
    loadText(entry.reasonText, uistring::kUnknownError);
    entry.importResult = -1;
    entry.exportResult = -1;
    resultList->addFileSpec(entry);
    *resultIndex = resultList->indexOfFileSpec(entry);
}

void CImportEngine::markImported(std::int32_t resultIndex) {
    if (FileSpec* entry = resultList->fileSpecAt(resultIndex)) entry->importResult = 0;
    setFileId(*storageSpec, static_cast<std::uint32_t>(resultIndex));
}

void CImportEngine::progress(std::int32_t done, std::int32_t total) {
    if (progressWindow != nullptr) {
        progressWindow->setBar(done, total);
        if (done <= total) {
            const UniFormatValue values[] = {progressPercent(done, total)};
            progressWindow->setStatus(uistring::kReadingPercent, values);
        } else {
            progressWindow->setStatus(uistring::kVerifyingData, {});
        }
        return;
    }
    callTask(kProgressValue, done, total);
}

bool CImportEngine::stopRequested() {
    if (progressWindow != nullptr) return progressWindow->poll() == 1;
    return callTask(kProgressPoll, 0, 0) == 1;
}

std::int16_t CImportEngine::callTask(std::int32_t code, std::intptr_t a, std::intptr_t b) {
    if (task == nullptr) return 0;
    const TaskDescriptor& request = task->request();
    if (request.progressCallback == nullptr) return 0;
    return request.progressCallback(code, a, b, request.callbackData);
}

bool CImportEngine::quietBatch() const {
    return task != nullptr && task->request().quiet == 1;
}
