#include "app/jobs/JobWorker.h"

#include "app/jobs/JobDestination.h"

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "app/conversion/ConversionLauncher.h"
#include "app/jobs/JobMessage.h"
#include "app/jobs/JobOutcome.h"
#include "foundation/memory/MemoryBudget.h"
#include "platform/files/FileName.h"
#include "platform/process/HeapReturnBetweenFiles.h"
#include "platform/process/ProcessMemory.h"
#include "platform/process/WorkerFolder.h"
#include "platform/process/WorkerProcess.h"

namespace {

// The run's first message, its choices, read to its last byte and no further; false at the channel's end
// or when it is not one the worker takes.
bool readRunMessage(JobMessageKind& kind, std::string& payload) {
    char header[kJobMessageHeader];
    if (!platform::readFromParent(header, sizeof header)) return false;
    std::size_t length = 0;
    std::string problem;
    if (!jobMessageHeader(std::string_view(header, sizeof header), kind, length, problem)) return false;
    payload.assign(length, '\0');
    return length == 0 || platform::readFromParent(payload.data(), length);
}

// The files the worker has taken so far, the last the one in hand: its outputs' note carries its number,
// so that the run never takes an earlier file's note for it. Read by the placements' notice, which has no
// other way to it.
std::atomic<std::uint64_t> filesTaken{0};

// Noted before the outputs are renamed into place, so that the run knows the file converted should the
// worker die before its account. Outputs the run would not take (a note past the longest message) are not
// put in place: the file fails.
bool noteOutputsToPlace(const OutputPlacements& placements) {
    const std::string note = placementsNote(filesTaken.load(), placements);
    return note.size() <= kJobMessageHeader + kLongestJobMessage && platform::noteForParent(note);
}

// Converts the file under the budget it was handed with, if any; the worker's own is in force again after.
int convertWithBudget(const JobWorker::HandedFile& file, const std::function<int(const JobWorker::HandedFile&)>& convertOne) {
    if (file.budget.empty()) return convertOne(file);
    const MemoryBudgetSetting handed = memoryBudgetFromText(file.budget.c_str());
    const std::uint64_t own = memoryBudget();
    if (handed.valid()) setMemoryBudget(handed.bytes);
    const int status = convertOne(file);
    setMemoryBudget(own);
    return status;
}

}  // namespace

bool JobWorker::thisStartIsOne() {
    const char* worker = std::getenv(kJobWorkerVariable);
    return worker != nullptr && *worker != '\0';
}

bool JobWorker::readChoices(JobChoices& choices) {
    JobMessageKind kind = JobMessageKind::file;
    std::string payload;
    return readRunMessage(kind, payload) && kind == JobMessageKind::choices && jobChoicesFromText(payload, choices);
}

JobWorker::JobWorker(const JobChoices& choices)
    : memoryWatchdog(platform::heldMemoryBytes), logFolderBytes(choices.logFolder) {
    const std::u16string folder = platform::fileNameFromBytes(logFolderBytes);
    assignWString(logFolder, folder.c_str());
}

void JobWorker::adapt(LauncherServices& services) {
    services.outcomeTaken = [this](const BatchOutcome& outcome) {
        account = outcomeText(outcome);
        noLogWritten = !outcome.logWritten;
    };
    services.logFolder = &logFolder;
    services.memoryWatchdog = &memoryWatchdog;
}

bool JobWorker::nextRunMessage(JobMessageKind& kind, std::string& payload) {
    while (true) {
        const JobMessageRead message = firstJobMessage(fromRun);
        if (message.state == JobMessageRead::State::garbled) return false;
        if (message.state == JobMessageRead::State::whole) {
            kind = message.kind;
            payload.assign(message.payload);
            fromRun.erase(0, message.length);
            return true;
        }
        if (!platform::readSomeFromParent(fromRun, handedFolders)) return false;
    }
}

// The folders handed over with the file's record, named by `which` in their order: they came with the
// record's first bytes, so they are here by the time the record is whole.
bool JobWorker::takeHandedFolders(const std::string& which, HandedFile& file) {
    for (const char folder : which) {
        if (folder == kInputFolderHandedOver && takeHandedFolder(file.heldFolder)) continue;
        if (folder == kOutputFolderHandedOver && takeHandedFolder(file.destination.folder)) continue;
        return false;
    }
    return true;
}

bool JobWorker::takeHandedFolder(platform::FolderHandle& folder) {
    if (handedFolders.empty()) return false;
    const int descriptor = handedFolders.front();
    handedFolders.erase(handedFolders.begin());
    try {
        folder = platform::FolderHandle(descriptor);
    } catch (const std::bad_alloc&) {
        ::close(descriptor);
        return false;
    }
    return true;
}

std::string JobWorker::takeLogs() const {
    // A batch that told it wrote no log left nothing in the folder: most runs keep no log, and the folder
    // is then not read after every file. One that told nothing (it failed whole) may have begun one.
    std::string messages;
    if (logFolderBytes.empty() || noLogWritten) return messages;
    for (const std::string& path : platform::workerFolderFiles(logFolderBytes)) {
        messages += jobMessage(JobMessageKind::log, platform::readWorkerFile(path));
        std::remove(path.c_str());
    }
    return messages;
}

void JobWorker::convertHandedOutFiles(const std::function<int(const HandedFile&)>& convertOne,
                                      const std::function<bool()>& ended) {
    // What the start printed is the run's to tell, not a file's.
    platform::forgetStandardStreamsSoFar();
    noticeOutputPlacements(&noteOutputsToPlace);
    // Each file is a batch of its own, so what one freed is given back here, as a batch of several files
    // gives it back between them: the next file's budget is measured above what the worker holds.
    platform::HeapReturnBetweenFiles heapReturn(memoryBudget());
    JobMessageKind kind = JobMessageKind::file;
    std::string payload;
    std::vector<std::string> fields;
    while (!ended() && nextRunMessage(kind, payload)) {
        if (kind != JobMessageKind::file || !splitFields(payload, kHandedFileFields + kDestinationFields, fields)) break;
        HandedFile file{fields[0], fields[1], fields[2], {}, {}};
        if (!destinationFromFields(fields, kHandedFileFields, file.destination)) break;
        if (!takeHandedFolders(fields[3], file)) break;
        filesTaken.fetch_add(1);
        account = outcomeText(BatchOutcome{});
        noLogWritten = false;
        const int status = convertWithBudget(file, convertOne);
        // The file's log lines and its account go in one write, which wakes the run once.
        std::string told = takeLogs();
        // Stopped, the file in hand has no account; the run reads what it printed once it has ended.
        if (ended()) {
            if (!told.empty()) static_cast<void>(platform::sendToParent(told));
            break;
        }
        const platform::StreamEnds ends = platform::standardStreamEnds();
        told += jobMessage(JobMessageKind::account, jobFileEndText(ends.output, ends.errors, status, account));
        if (!platform::sendToParent(told)) break;
        heapReturn.fileEnded();
    }
    noticeOutputPlacements(nullptr);
}
