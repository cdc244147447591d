#include "app/jobs/JobsRun.h"

#include <algorithm>
#include <cstdio>
#include <deque>
#include <map>
#include <utility>

#include "app/conversion/ConversionLauncher.h"
#include "app/jobs/JobLog.h"
#include "app/jobs/JobOutcome.h"
#include "app/jobs/JobWorker.h"
#include "foundation/encoding/Utf8Codec.h"
#include "foundation/files/AppFolders.h"
#include "foundation/memory/MemoryBudget.h"
#include "foundation/text/PascalWString.h"
#include "foundation/text/ShownFileName.h"
#include "platform/files/FileName.h"
#include "platform/files/FileSystem.h"
#include "platform/process/Interrupt.h"
#include "platform/process/WorkerFolder.h"
#include "platform/process/WorkerProcess.h"

namespace {

// How long the run waits for a worker before it looks whether one has ended or a signal came (a signal
// cuts the wait short).
constexpr int kPollMilliseconds = 10;
constexpr std::uint64_t kMiB = 1024 * 1024;

enum class FileState { waiting, running, ended };

constexpr std::size_t kNoFile = static_cast<std::size_t>(-1);

struct FileInRun {
    FileState state = FileState::waiting;
    std::size_t earlierOfStem = kNoFile;  // the file before it of its stem
    int status = 0;  // its worker's exit status, when the worker ended with it in hand
};

// The run's account of a file whose worker left none: it ended without a word (killed, or ended by its
// last resort while stopping), so its file was not converted.
BatchOutcome accountOfSilentWorker(const JobFile& file, bool stopping, int status) {
    BatchOutcome outcome;
    if (stopping) {
        outcome.stopped = true;
        outcome.leftCount = 1;
        outcome.files.left.push_back(file.shown);
        return outcome;
    }
    const std::string line = "Could not convert the file '" + utf16ToUtf8String(shownFileName(file.shown)) +
                             "': its job ended with status " + std::to_string(status) + " before it told how it went.";
    std::fprintf(stderr, "%s\n", line.c_str());
    outcome.failures.push_back(utf8ToUtf16String(line));
    outcome.untoldFailures.push_back(outcome.failures.back());
    outcome.untoldFailureDetails.emplace_back();
    outcome.failuresToldEach = true;
    return outcome;
}

// The stem the file's outputs are named by ("lists" of "docs/lists.xml"). Two files of one stem claim
// one output name, the first to claim it taking it as it is and the next one with a number: a file waits
// for every earlier one of its stem, so that the names go as in a batch of one job.
std::u16string outputStemOf(const std::u16string& shown) {
    std::u16string name = shown;
    while (name.size() > 1 && name.back() == u'/') name.pop_back();
    if (const std::size_t separator = name.rfind(u'/'); separator != std::u16string::npos) name.erase(0, separator + 1);
    if (const std::size_t dot = name.rfind(u'.'); dot != std::u16string::npos && dot > 0) name.resize(dot);
    return name;
}

// Two spellings of one folder ("/home/me/" and "/home/me/./") are one folder.
std::string folderIdentity(const std::u16string& folder) {
    return platform::resolvedPath(platform::fileNameToBytes(folder));
}

// A worker and the files it has in hand: the one it converts, and the next, which it begins as soon as
// it is done with the first, without waiting for the run to hand it one.
constexpr std::size_t kFilesInHand = 2;

struct RunWorker {
    platform::Worker process;
    std::deque<std::size_t> inHand;  // the files handed to it and not done, the one it converts first
    bool ended = false;
};

class JobsRun {
public:
    JobsRun(const JobsRunSetup& setup, const JobFileList& list) : setup(setup), list(list), files(list.files.size()) {
        account.originals = {true, true};
        std::map<std::u16string, std::size_t> lastOfStem;
        for (std::size_t index = 0; index < files.size(); ++index) {
            const auto [last, first] = lastOfStem.try_emplace(outputStemOf(list.files[index].shown), index);
            if (!first) files[index].earlierOfStem = std::exchange(last->second, index);
        }
        // The largest files first: one begun last would keep the run going alone long after the others.
        // What the run tells still follows the files' order.
        for (std::size_t index = 0; index < files.size(); ++index) handOutOrder.push_back(index);
        std::sort(handOutOrder.begin(), handOutOrder.end(), [&list](std::size_t one, std::size_t other) {
            const std::uint64_t oneBytes = list.files[one].bytes;
            const std::uint64_t otherBytes = list.files[other].bytes;
            return oneBytes != otherBytes ? oneBytes > otherBytes : one < other;
        });
        orderPosition.resize(files.size());
        for (std::size_t at = 0; at < handOutOrder.size(); ++at) orderPosition[handOutOrder[at]] = at;
    }

    int run() {
        runFolder = platform::makeWorkerFolder(pstringToUtf8(temporaryFilesFolder()));
        if (runFolder.empty()) {
            std::fputs("vostrandimeko: the jobs' folder cannot be made in the temporary-files folder\n", stderr);
            return 1;
        }
        log.open(*setup.launcher);
        startWorkers();
        while (told < files.size() || anyWorkerLives()) {
            if (!stopping && platform::interruptRequested()) stopAll();
            if (!stopping) handOutFiles();
            if (handedOut == files.size() || stopping) closeIdleChannels();
            const bool anyEnded = noteEndedFiles();
            tellFilesInOrder();
            if (!anyEnded) waitForWorkers();
        }
        return finish();
    }

private:
    std::string fileFolder(std::size_t index) const { return runFolder + std::to_string(index + 1) + "/"; }

    // Each worker's share of the run's budget, in whole MiB (at least one).
    std::string budgetShare() const {
        const std::uint64_t share = memoryBudget() / static_cast<std::uint64_t>(setup.jobs) / kMiB;
        return std::to_string(share > 0 ? share : 1);
    }

    // The workers take the run's options; their files come on their standard input, which their one
    // argument names. A worker shows no window of its own: the run's windows tell the run's account, and
    // what a worker tells on the way reaches them through its files' streams.
    void startWorkers() {
        platform::WorkerStart start;
        start.arguments = setup.runOptionArguments;
        start.arguments.insert(start.arguments.end(), {"--", "/dev/stdin"});
        start.environment = {std::string(kJobWorkerVariable) + "=1", "VOSTRANDIMEKO_MEMORY_BUDGET=" + budgetShare(),
                             "VOSTRANDIMEKO_WINDOWS=headless"};
        workers.resize(static_cast<std::size_t>(setup.jobs));
        for (RunWorker& worker : workers) {
            worker.process = platform::startWorker(start);
            worker.ended = worker.process.process == 0;
        }
    }

    // Until a worker is done with a file, or a while (a worker that ends, or a signal, is noted then).
    void waitForWorkers() {
        std::vector<platform::Worker*> waitedFor;
        for (RunWorker& worker : workers) {
            if (!worker.ended) waitedFor.push_back(&worker.process);
        }
        static_cast<void>(platform::waitForWorkers(waitedFor, kPollMilliseconds));
    }

    bool anyWorkerLives() const {
        for (const RunWorker& worker : workers) {
            if (!worker.ended) return true;
        }
        return false;
    }

    // Whether the file before it in the files' order, of its stem, is not done yet (that one began only
    // once the one before it was done, and so on).
    bool waitsForItsStem(std::size_t index) const {
        const std::size_t earlier = files[index].earlierOfStem;
        return earlier != kNoFile && files[earlier].state != FileState::ended;
    }

    // The next file to hand out in the hand-out order that need not wait; files.size() when none.
    std::size_t nextFileToHandOut() const {
        for (std::size_t at = next; at < handOutOrder.size(); ++at) {
            const std::size_t index = handOutOrder[at];
            if (files[index].state == FileState::waiting && !waitsForItsStem(index)) return index;
        }
        return files.size();
    }

    void handOutFiles() {
        for (RunWorker& worker : workers) {
            while (!worker.ended && worker.inHand.size() < kFilesInHand) {
                const std::size_t index = nextFileToHandOut();
                if (index == files.size()) return;
                const std::string folder = fileFolder(index);
                const bool ready = platform::makeWorkerSubfolder(folder) &&
                                   (!log.wanted() || platform::makeWorkerSubfolder(folder + kJobLogFolderName));
                // A worker gone is noted as it ends, and the file goes to another.
                if (!ready || !platform::sendToWorker(worker.process, handedRecord(folder, list.files[index]))) break;
                files[index].state = FileState::running;
                ++handedOut;
                worker.inHand.push_back(index);
                while (next < handOutOrder.size() && files[handOutOrder[next]].state != FileState::waiting) ++next;
            }
        }
    }

    // The file's record: its folder, the path to open, where its output goes and the name it is shown by.
    static std::vector<std::string> handedRecord(const std::string& folder, const JobFile& file) {
        return {folder, file.argument, file.destination, platform::fileNameToBytes(file.shownAs)};
    }

    void closeIdleChannels() {
        for (RunWorker& worker : workers) {
            if (worker.inHand.empty() || stopping) platform::closeWorkerChannel(worker.process);
        }
    }

    // A file handed to a worker that ended before it began it goes back to be handed out again.
    void handBack(std::size_t index) {
        platform::removeWorkerFolder(fileFolder(index));
        files[index].state = FileState::waiting;
        --handedOut;
        next = std::min(next, orderPosition[index]);
    }

    // Notes the files whose accounts are there and the workers that ended: a worker that ended with a
    // file begun left no account for it; the files after it in its hands were never begun.
    bool noteEndedFiles() {
        bool anyEnded = false;
        for (RunWorker& worker : workers) {
            while (!worker.inHand.empty() && platform::workerFileExists(fileFolder(worker.inHand.front()) + kJobOutcomeName)) {
                files[worker.inHand.front()].state = FileState::ended;
                worker.inHand.pop_front();
                anyEnded = true;
            }
            int status = 0;
            if (worker.ended || !platform::workerEnded(worker.process, status)) continue;
            worker.ended = true;
            platform::closeWorkerChannel(worker.process);
            anyEnded = true;
            if (worker.inHand.empty()) continue;
            files[worker.inHand.front()].state = FileState::ended;
            files[worker.inHand.front()].status = status;
            worker.inHand.pop_front();
            // Left unbegun by a stop, they are told as left with the others; otherwise another worker takes them.
            for (const std::size_t unbegun : worker.inHand) {
                if (stopping) files[unbegun].state = FileState::ended;
                else handBack(unbegun);
            }
            worker.inHand.clear();
        }
        return anyEnded;
    }

    // Passes the request on to every worker and hands out no more files.
    void stopAll() {
        stopping = true;
        for (RunWorker& worker : workers) {
            if (!worker.ended) platform::signalWorker(worker.process, platform::interruptSignalName());
        }
    }

    // Tells the files that have ended, up to the first still running or waiting: a file never handed out
    // because the run was stopped is one the stop left. Should every worker end with files still to hand
    // out (none could start), those files fail.
    void tellFilesInOrder() {
        while (told < files.size()) {
            const FileInRun& file = files[told];
            if (file.state == FileState::ended) {
                tellEndedFile(told, file);
            } else if (file.state == FileState::waiting && !anyWorkerLives()) {
                if (stopping) noteLeftUnbegun(list.files[told]);
                else addFileOutcome(account, accountOfSilentWorker(list.files[told], false, -1));
                if (!stopping) failed = true;
            } else {
                return;
            }
            ++told;
        }
    }

    void noteLeftUnbegun(const JobFile& file) {
        BatchOutcome left;
        left.stopped = true;
        left.leftCount = 1;
        left.files.left.push_back(file.shown);
        addFileOutcome(account, left);
        leftNames.push_back(file.shown);
    }

    void tellEndedFile(std::size_t index, const FileInRun& file) {
        const std::string folder = fileFolder(index);
        const std::string output = platform::readWorkerFile(folder + kJobOutputName);
        const std::string errors = platform::readWorkerFile(folder + kJobErrorsName);
        std::fwrite(output.data(), 1, output.size(), stdout);
        std::fflush(stdout);
        std::fwrite(errors.data(), 1, errors.size(), stderr);
        std::fflush(stderr);
        JobAccount given;
        if (!jobAccountFromText(platform::readWorkerFile(folder + kJobOutcomeName), given)) {
            given.outcome = accountOfSilentWorker(list.files[index], stopping, file.status);
            given.status = 1;
        }
        if (given.status != 0) failed = true;
        if (setup.fileEnded && setup.fileEnded(index, given.outcome)) failed = true;
        noteFolderOf(index, given.outcome);
        if (given.outcome.stopped)
            leftNames.insert(leftNames.end(), given.outcome.files.left.begin(), given.outcome.files.left.end());
        log.addFileLines(folder + kJobLogFolderName, stopping);
        addFileOutcome(account, given.outcome);
        platform::removeWorkerFolder(folder);
    }

    // Whether each family's converted files all came from one folder, as a batch of one job tells it.
    void noteFolderOf(std::size_t index, const BatchOutcome& outcome) {
        const std::string folder = folderIdentity(list.files[index].folder);
        const auto note = [&folder](std::string& first, bool& inOne) {
            if (first.empty()) first = folder;
            else if (first != folder) inOne = false;
        };
        if (outcome.wordCount > 0) note(firstWordFolder, account.originals.wordsInOne);
        if (outcome.sheetCount > 0) note(firstSheetFolder, account.originals.sheetsInOne);
    }

    int finish() {
        account.passedOverCount = list.passedOver;
        account.skippedCount = setup.skipped;
        if (stopping) account.stopped = true;
        log.finish(account.passedOverCount, stopping ? platform::interruptSignalName() : nullptr, leftNames);
        account.logWritten = account.logWritten || log.kept();
        setup.launcher->tellBatchOutcome(account);
        platform::removeWorkerFolder(runFolder);
        return failed || stopping ? 1 : 0;
    }

    const JobsRunSetup& setup;
    const JobFileList& list;
    std::vector<FileInRun> files;
    std::vector<RunWorker> workers;
    std::string runFolder;
    std::vector<std::size_t> handOutOrder;  // the files by size, largest first
    std::vector<std::size_t> orderPosition;  // each file's place in that order
    std::size_t next = 0;                    // where the files not handed out begin in that order
    std::size_t handedOut = 0;
    std::size_t told = 0;  // the files told so far, in order
    bool stopping = false;
    bool failed = false;
    BatchOutcome account{};
    std::string firstWordFolder;
    std::string firstSheetFolder;
    std::vector<std::u16string> leftNames;  // the files a stop left, in order
    JobLog log;
};

}  // namespace

int runJobs(const JobsRunSetup& setup, const JobFileList& files) {
    JobsRun run(setup, files);
    return run.run();
}
