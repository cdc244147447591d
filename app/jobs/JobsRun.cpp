#include "app/jobs/JobsRun.h"

#include "app/jobs/JobDestination.h"

#include <algorithm>
#include <cstdio>
#include <deque>
#include <map>
#include <optional>
#include <set>
#include <utility>

#include "app/conversion/ConversionLauncher.h"
#include "app/jobs/JobLog.h"
#include "app/jobs/JobMessage.h"
#include "app/jobs/JobOutcome.h"
#include "app/jobs/JobWorker.h"
#include "app/jobs/UntakenEntries.h"
#include "foundation/encoding/Utf8Codec.h"
#include "foundation/files/AppFolders.h"
#include "foundation/memory/MemoryBudget.h"
#include "foundation/text/PascalWString.h"
#include "foundation/text/ShownFileName.h"
#include "platform/files/FileName.h"
#include "platform/files/FileSystem.h"
#include "platform/files/TrailingSeparators.h"
#include "platform/process/Interrupt.h"
#include "platform/process/WorkerDescriptors.h"
#include "platform/process/WorkerFolder.h"
#include "platform/process/WorkerProcess.h"

namespace {

constexpr std::uint64_t kMiB = 1024 * 1024;
// How long a worker whose channel ended has to end too (it does within microseconds when it exits).
constexpr int kChannelToEnd = 1000;

// A file that failed in a worker only for lack of memory, under the worker's share of the run's budget,
// awaits its retry: it is converted again once no worker converts anything else, with the run's whole
// budget (one job at a time stays within it, as a run of one job does).
enum class FileState { waiting, running, awaitingRetry, ended };

constexpr std::size_t kNoFile = static_cast<std::size_t>(-1);

// The bytes of a worker's standard output or error that one file's lines took.
struct StreamPart {
    std::uint64_t from = 0;
    std::uint64_t to = 0;
};

struct FileInRun {
    FileState state = FileState::waiting;
    std::size_t earlierOfStem = kNoFile;  // the file before it of its stem
    std::size_t worker = kNoFile;         // the worker that had it in hand when it ended
    StreamPart output;
    StreamPart errors;
    std::vector<std::string> logs;  // the logs its worker wrote for it
    bool accountGiven = false;
    bool retried = false;  // handed out again with the run's whole budget
    JobFileEnd account;
    std::string endReason;  // without an account: how its job ended
    // Without an account: the outputs its worker had put in place, every one it noted, before it ended
    // (none: the file was not converted).
    OutputPlacements placedWhole;
};

// The run's account of a file whose worker left none: it ended without a word (killed, ended by its last
// resort while stopping, a message the run could not read), so its file was not converted.
BatchOutcome accountOfSilentWorker(const JobFile& file, bool stopping, const std::string& reason) {
    if (stopping) return leftFileOutcome(file.shown);
    BatchOutcome outcome;
    const std::string line = "Could not convert the file '" + utf16ToUtf8String(shownFileName(file.shown)) + "': " + reason + ".";
    std::fprintf(stderr, "%s\n", line.c_str());
    outcome.failures.push_back({utf8ToUtf16String(line), FailureKind::conversionEnded, utf8ToUtf16String(reason), {}});
    outcome.untoldFailures.push_back(outcome.failures.back());
    outcome.failuresToldEach = true;
    return outcome;
}

// Which file the name holds; none (0, 0) for nothing there, or a folder.
platform::ItemIdentity identityAt(const std::string& path) {
    platform::ItemInfo info;
    if (platform::queryItem(platform::NativePath::fromNarrow(path), info) != 0 || info.isFolder) return {};
    return info.identity();
}

// The run's account of a file whose worker ended without a word after it had put every output in place:
// the file is converted (what replaced the user's file is the new output, whole), and the run says how
// its job ended.
BatchOutcome accountOfPlacedOutputs(const JobFile& file, const OutputPlacements& placed, const std::string& reason) {
    BatchOutcome outcome;
    (placed.workbook ? outcome.sheetCount : outcome.wordCount) = 1;
    outcome.files.converted.push_back(file.shown);
    for (const OutputPlacement& output : placed.outputs) outcome.outputs.push_back(platform::fileNameFromBytes(output.finalPath));
    if (!file.destination.besideInput()) outcome.runPlacedOutputs = static_cast<std::int32_t>(outcome.outputs.size());
    const std::string line = "The file '" + utf16ToUtf8String(shownFileName(file.shown)) + "' was converted, but " + reason + ".";
    std::fprintf(stderr, "%s\n", line.c_str());
    return outcome;
}

// How many of the outputs a worker told it was about to put in place are there: their names hold the
// files it wrote (a rename keeps a file's identity; a name still holding what stood there before, or
// nothing, does not).
std::size_t outputsInPlace(const OutputPlacements& placements) {
    std::size_t inPlace = 0;
    for (const OutputPlacement& output : placements.outputs) {
        if (identityAt(output.finalPath) == output.staged) ++inPlace;
    }
    return inPlace;
}

// How a worker's end is told of the file it held.
std::string endReasonOf(const platform::WorkerEnd& end) {
    if (end.signal != 0) return "its job was ended by " + platform::signalName(end.signal) + " before it told how it went";
    return "its job ended with status " + std::to_string(end.status) + " before it told how it went";
}

std::string startFailureReason(int failure) {
    return "its job could not be started: " + platform::errnoText(failure);
}

// The stem the file's outputs are named by ("lists" of "docs/lists.xml"). Two files of one stem claim
// one output name, the first to claim it taking it as it is and the next one with a number: a file waits
// for every earlier one of its stem, so that the names go as in a batch of one job.
std::u16string outputStemOf(const std::u16string& shown) {
    std::u16string name = platform::withoutTrailingSeparators(shown);
    if (const std::size_t separator = name.rfind(u'/'); separator != std::u16string::npos) name.erase(0, separator + 1);
    if (const std::size_t dot = name.rfind(u'.'); dot != std::u16string::npos && dot > 0) name.resize(dot);
    return name;
}

// Two spellings of one folder ("/home/me/" and "/home/me/./") are one folder.
std::string folderIdentity(const std::u16string& folder) {
    return platform::resolvedPath(platform::fileNameToBytes(folder));
}

// A worker and the files it has in hand: the one it converts, and, when both are small, the next, which
// it begins as soon as it is done with the first, without waiting for the run to hand it one. That spares
// the way to the run and back, which counts only beside a short conversion. A file handed out behind a
// large one would wait for it, which may take long, while other workers are done and idle: the run's end
// would wait for both.
constexpr std::size_t kFilesInHand = 2;
constexpr std::uint64_t kLargestFileHandedAhead = 32 * 1024;

struct RunWorker {
    platform::Worker process;
    std::deque<std::size_t> inHand;  // the files handed to it and not done, the one it converts first
    std::string received;            // what it sent that is not yet a whole message
    std::uint64_t filesAccounted = 0;  // the files it told the end of: the one it converts is the next
    std::uint64_t outputDone = 0;    // where the files' lines it told end in its standard output
    std::uint64_t errorsDone = 0;    // and in its standard error
    std::uint64_t outputSeen = 0;    // the size of its standard output at the run's last look
    std::uint64_t errorsSeen = 0;    // and of its standard error
    std::string logFolder;
    bool channelEnded = false;
    platform::WorkerEnd endSeen;  // how it ended, once found ended before its channel was last read
    std::string problem;  // what it sent that the run cannot take
    bool channelClosed = false;  // the run told it there is nothing more: it takes no file, and ends
    bool ended = false;

    bool takesFiles() const { return !ended && !channelClosed; }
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
        // What the walks could not take fails before any file converts, as in a batch of one job.
        const BatchOutcome untaken = tellUntakenEntries(list.setAside);
        if (!untaken.failures.empty()) failed = true;
        addFileOutcome(account, untaken);
        if (platform::makeWorkerFolder(pstringToUtf8(temporaryFilesFolder()), runFolder) != 0) {
            std::fputs("vostrandimeko: the jobs' folder cannot be made in the temporary-files folder\n", stderr);
            return 1;
        }
        log.open(*setup.launcher);
        wakeUp = platform::interruptWakeUpDescriptor();
        // Past the room the open-file limit leaves, a worker's start, or the run's next open, would fail.
        jobs = std::min(setup.jobs, platform::workersTheDescriptorsAllow());
        startWorkers();
        while (told < files.size() || anyWorkerLives()) {
            if (!stopping && platform::interruptRequested()) stopAll();
            if (!stopping) handOutFiles();
            if (!stopping) handOutRetry();
            if (handedOut == files.size() || stopping) closeIdleChannels();
            tellFilesInOrder();
            if (told == files.size() && !anyWorkerLives()) break;
            waitForNews();
        }
        return finish();
    }

private:
    // Each worker's share of the run's budget, in whole MiB (at least one).
    std::string budgetShare() const {
        const std::uint64_t share = memoryBudget() / static_cast<std::uint64_t>(jobs) / kMiB;
        return std::to_string(share > 0 ? share : 1);
    }

    // The run's whole budget, in MiB, as a retried file is handed it.
    static std::string wholeBudget() { return std::to_string(memoryBudget() / kMiB); }

    // The workers take the run's choices as their first message, and then their files. A worker shows
    // no window of its own: the run's windows tell the run's account, and what a worker tells on the way
    // reaches them through its streams. Each is handed its first file as soon as it has started: the
    // next one's start waits on the system, and the first would otherwise wait for all of them.
    void startWorkers() {
        workers.resize(static_cast<std::size_t>(jobs));
        for (std::size_t number = 0; number < workers.size(); ++number) {
            startWorker(workers[number], number + 1);
            handOutFirstFile(workers[number]);
        }
    }

    // The largest file not handed out, to a worker just started (none after a request to end).
    void handOutFirstFile(RunWorker& worker) {
        if (!worker.takesFiles() || platform::interruptRequested()) return;
        const std::size_t index = nextFileToHandOut();
        if (index != files.size()) handOut(worker, index);
    }

    // Starts the worker numbered so in the run (its log folder's name) and sends it the run's choices.
    void startWorker(RunWorker& worker, std::size_t number) {
        platform::WorkerStart start;
        start.program = setup.workerProgram;
        start.environment = {std::string(kJobWorkerVariable) + "=1", "VOSTRANDIMEKO_MEMORY_BUDGET=" + budgetShare(),
                             "VOSTRANDIMEKO_WINDOWS=headless"};
        worker.logFolder = runFolder.path() + std::to_string(number) + "/";
        JobChoices choices = setup.workerChoices;
        choices.logFolder = platform::makeWorkerSubfolder(worker.logFolder) ? worker.logFolder : std::string();
        worker.process = platform::startWorker(start);
        if (worker.process.process == 0) {
            worker.ended = true;
            lastEndReason = startFailureReason(worker.process.startFailure);
            return;
        }
        // A worker gone at once is noted as it ends.
        static_cast<void>(platform::sendToWorker(worker.process, jobMessage(JobMessageKind::choices, jobChoicesText(choices))));
    }

    // Until a worker tells something or ends, or a request comes; then takes what came. Only the workers
    // with news are looked at: the others have nothing new to read and have not ended.
    void waitForNews() {
        std::vector<RunWorker*> waited;
        std::vector<const platform::Worker*> waitedFor;
        for (RunWorker& worker : workers) {
            if (worker.ended) continue;
            waited.push_back(&worker);
            waitedFor.push_back(&worker.process);
        }
        const platform::WorkerNews news = platform::waitForWorkerNews(waitedFor, wakeUp);
        if (news.wokenUp) platform::drainWakeUp(wakeUp);
        std::vector<RunWorker*> withNews;
        for (std::size_t at = 0; at < waited.size(); ++at) {
            if (!news.workers[at].any) continue;
            withNews.push_back(waited[at]);
            // Which workers have ended is asked before any channel is read, and only those are taken as
            // ended in this pass: a worker that has ended has written all it will, so its file is judged
            // by all it withNews, never by a part of it.
            if (news.workers[at].mayHaveEnded) noteWhetherEnded(*waited[at]);
        }
        for (RunWorker* worker : withNews) readNews(*worker);
        for (RunWorker* worker : withNews) {
            if (!worker->ended && worker->problem.empty() && !takeMessages(*worker, worker->problem) && worker->problem.empty())
                worker->problem = "a message the run could not read";
        }
        for (RunWorker* worker : withNews) noteEnd(*worker);
    }

    static void noteWhetherEnded(RunWorker& worker) {
        if (!worker.ended && !worker.channelEnded && !worker.endSeen.ended) worker.endSeen = platform::workerEnd(worker.process);
    }

    // Takes what the worker's channel holds now, and whether it has ended. Of one still running, a read
    // that took all there was is enough: what it sends after wakes the run again. One found ended is
    // read to the channel's end.
    static void readNews(RunWorker& worker) {
        platform::ChannelRead read = platform::ChannelRead::more;
        const auto goOn = [&worker](platform::ChannelRead last) {
            return last == platform::ChannelRead::more || (worker.endSeen.ended && last == platform::ChannelRead::allThere);
        };
        while (!worker.ended && goOn(read)) read = platform::readFromWorker(worker.process, worker.received);
        if (read == platform::ChannelRead::ended) worker.channelEnded = true;
    }

    // A worker that sent what the run cannot take is ended; one whose channel ended ends with it, a
    // moment after (one that closed the channel and went on can tell nothing more, and is ended).
    void noteEnd(RunWorker& worker) {
        if (worker.ended) return;
        if (!worker.problem.empty()) {
            static_cast<void>(platform::endWorker(worker.process));
            workerEnded(worker, "its job sent " + worker.problem);
            return;
        }
        platform::WorkerEnd end = worker.endSeen;
        if (!end.ended) {
            // One still running is taken as ended only in a pass that found it so before the read.
            if (!worker.channelEnded) return;
            end = platform::awaitWorkerEnd(worker.process, kChannelToEnd);
        }
        std::string reason = endReasonOf(end);
        if (!end.ended) {
            static_cast<void>(platform::endWorker(worker.process));
            reason = "its job closed its channel before it told how it went";
        }
        workerEnded(worker, worker.received.empty() ? reason : "its job ended in the middle of a message");
    }

    // Acts on the whole messages received; false (problem set) at one the run cannot take.
    bool takeMessages(RunWorker& worker, std::string& problem) {
        std::size_t at = 0;
        bool taken = true;
        while (taken) {
            const JobMessageRead message = firstJobMessage(std::string_view(worker.received).substr(at));
            if (message.state == JobMessageRead::State::partial) break;
            if (message.state == JobMessageRead::State::garbled) {
                problem = message.problem;
                return false;
            }
            taken = takeMessage(worker, message.kind, message.payload, problem);
            at += message.length;
        }
        worker.received.erase(0, at);
        return taken;
    }

    bool takeMessage(RunWorker& worker, JobMessageKind kind, std::string_view payload, std::string& problem) {
        // Outputs to put in place are noted, never sent (JobMessage.h).
        if (worker.inHand.empty() || kind == JobMessageKind::choices || kind == JobMessageKind::file ||
            kind == JobMessageKind::place) {
            problem = "a message the run did not ask for";
            return false;
        }
        FileInRun& file = files[worker.inHand.front()];
        if (kind == JobMessageKind::log) {
            file.logs.emplace_back(payload);
            return true;
        }
        JobFileEnd end;
        const std::size_t index = worker.inHand.front();
        if (!jobFileEndFromText(payload, end) || end.outputEnd < worker.outputDone || end.errorsEnd < worker.errorsDone ||
            !withinStream(end.outputEnd, worker.process.output, worker.outputSeen) ||
            !withinStream(end.errorsEnd, worker.process.errors, worker.errorsSeen)) {
            problem = "an account of its file that is not one";
            return false;
        }
        ++worker.filesAccounted;
        const StreamPart output{worker.outputDone, end.outputEnd};
        const StreamPart errors{worker.errorsDone, end.errorsEnd};
        worker.outputDone = end.outputEnd;
        worker.errorsDone = end.errorsEnd;
        if (failedForItsShare(index, end)) {
            awaitRetry(worker);
            return true;
        }
        file.output = output;
        file.errors = errors;
        file.account = std::move(end);
        file.accountGiven = true;
        fileDone(worker);
        return true;
    }

    // Whether a worker's stream holds the bytes up to `end`. A stream only grows while its worker converts
    // files, so an end within what was seen of it needs no new look (most files print nothing at all).
    static bool withinStream(std::uint64_t end, int stream, std::uint64_t& seen) {
        if (end > seen) seen = platform::workerStreamSize(stream);
        return end <= seen;
    }

    // The file the worker converted is done with: told when its turn comes.
    void fileDone(RunWorker& worker) {
        FileInRun& file = files[worker.inHand.front()];
        file.state = FileState::ended;
        file.worker = static_cast<std::size_t>(&worker - workers.data());
        letGoOfFile(worker);
    }

    void letGoOfFile(RunWorker& worker) {
        if (worker.inHand.front() == retrying) retrying = kNoFile;
        worker.inHand.pop_front();
    }

    // Whether the file failed only for lack of memory under a worker's share of the budget, which is
    // less than the run's: a file retried, or converted by a run's only worker, has had the whole budget.
    bool failedForItsShare(std::size_t index, const JobFileEnd& end) const {
        const BatchOutcome& outcome = end.outcome;
        return jobs > 1 && !files[index].retried && end.status != 0 && outcome.lackOfMemoryCount > 0 && !outcome.stopped &&
               outcome.wordCount + outcome.sheetCount == 0;
    }

    // The file waits for its retry; what its failed try told (its lines, its log) is never told, and it
    // made nothing that stays (a failed conversion removes what it wrote).
    void awaitRetry(RunWorker& worker) {
        const std::size_t index = worker.inHand.front();
        files[index].state = FileState::awaitingRetry;
        files[index].logs.clear();
        --handedOut;
        retries.insert(index);
        letGoOfFile(worker);
    }

    // The first file awaiting its retry goes to a worker, with the run's whole budget, once no worker
    // holds a file; no other file is handed out until it has ended.
    void handOutRetry() {
        if (retries.empty()) return;
        // The retries' only worker died with one: a new one takes the next, as the workers ended for the
        // retries would have.
        if (workersEndedForRetries && !anyWorkerTakesFiles()) {
            workers.emplace_back();
            startWorker(workers.back(), workers.size());
        }
        RunWorker* idle = nullptr;
        for (RunWorker& worker : workers) {
            if (worker.ended) continue;
            if (!worker.inHand.empty()) return;
            // One the run has closed is ending, though its end is not noted yet.
            if (idle == nullptr && worker.takesFiles()) idle = &worker;
        }
        // With no worker left, the files awaiting their retry end as those never handed out do.
        if (idle == nullptr) return;
        // The other workers keep the heap their files left them: ended, they give it back, and the retry
        // has the run's whole budget to itself. What is left to convert waits for the retries, which take
        // one worker at a time.
        for (RunWorker& worker : workers) {
            if (&worker != idle && !worker.ended) closeChannelOf(worker);
        }
        workersEndedForRetries = true;
        const std::size_t index = *retries.begin();
        retries.erase(retries.begin());
        files[index].state = FileState::running;
        files[index].retried = true;
        ++handedOut;
        retrying = index;
        idle->inHand.push_back(index);
        // A worker gone is noted as it ends, and the file ends with its reason.
        static_cast<void>(sendFile(*idle, list.files[index], wholeBudget()));
    }

    // A worker that ended: the file it converted ends with what it told so far and how the worker ended,
    // and the files it had not begun go to another worker (or, stopping, are left). A file whose every
    // output it had put in place is converted: those stay.
    void workerEnded(RunWorker& worker, const std::string& reason) {
        worker.ended = true;
        lastEndReason = reason;
        if (worker.inHand.empty()) return;
        FileInRun& file = files[worker.inHand.front()];
        file.output = {worker.outputDone, platform::workerStreamSize(worker.process.output)};
        file.errors = {worker.errorsDone, platform::workerStreamSize(worker.process.errors)};
        for (const std::string& path : platform::workerFolderFiles(worker.logFolder)) {
            file.logs.push_back(platform::readWorkerFile(path));
            std::remove(path.c_str());
        }
        file.endReason = reason;
        settleOutputsOf(worker, file);
        fileDone(worker);
        for (const std::size_t unbegun : worker.inHand) {
            if (stopping) files[unbegun].state = FileState::ended;
            else handBack(unbegun);
        }
        worker.inHand.clear();
    }

    // A dead worker that had put every output it noted in place converted its file with them. What it had
    // not put in place has no name (platform/files/UnplacedOutput.h) and went with it. Of a workbook's
    // sheets put in place in part, those that replaced files stay, and the file's reason says so. A note
    // of an earlier file, or one cut short, tells nothing of this one.
    void settleOutputsOf(const RunWorker& worker, FileInRun& file) {
        OutputPlacements placing;
        if (!placementsOfFile(platform::workerNotes(worker.process), worker.filesAccounted + 1, placing)) return;
        const std::size_t placed = outputsInPlace(placing);
        if (placed > 0 && placed == placing.outputs.size()) file.placedWhole = placing;
        const std::size_t left = file.placedWhole.outputs.empty() ? placed : 0;
        if (left > 0) {
            file.endReason += "; " + std::to_string(left) + " of its " + std::to_string(placing.outputs.size()) +
                              " outputs had replaced the files of their names";
        }
    }

    bool anyWorkerTakesFiles() const {
        return std::any_of(workers.begin(), workers.end(), [](const RunWorker& worker) { return worker.takesFiles(); });
    }

    static void closeChannelOf(RunWorker& worker) {
        if (worker.channelClosed) return;
        platform::closeWorkerChannel(worker.process);
        worker.channelClosed = true;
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

    // Every worker without a file is given one before any is given a file to hold ahead: the largest
    // files go to as many workers, never two of them to one.
    void handOutFiles() {
        if (retrying != kNoFile) return;
        for (std::size_t held = 1; held <= kFilesInHand; ++held) {
            for (RunWorker& worker : workers) {
                if (!worker.takesFiles() || worker.inHand.size() >= held) continue;
                const std::size_t index = nextFileToHandOut();
                if (index == files.size()) return;
                if (!worker.inHand.empty() && !smallEnoughAhead(worker.inHand.back(), index)) continue;
                handOut(worker, index);
            }
        }
    }

    // Whether a file may wait in a worker's hand behind the one it converts (kFilesInHand).
    bool smallEnoughAhead(std::size_t converting, std::size_t waiting) const {
        return list.files[converting].bytes <= kLargestFileHandedAhead && list.files[waiting].bytes <= kLargestFileHandedAhead;
    }

    void handOut(RunWorker& worker, std::size_t index) {
        // A worker gone is noted as it ends, and the file goes to another.
        if (!sendFile(worker, list.files[index], {})) return;
        files[index].state = FileState::running;
        ++handedOut;
        worker.inHand.push_back(index);
        while (next < handOutOrder.size() && files[handOutOrder[next]].state != FileState::waiting) ++next;
    }

    // The file's record: the path to open, the name it is shown by, its budget (empty: the worker's
    // share), whether the folder it is in comes with it, and where its output goes. The folder a walk
    // found it in goes over the channel as the walk holds it, so that the worker opens the file through
    // that folder and never by its path again.
    static bool sendFile(RunWorker& worker, const JobFile& file, const std::string& budget) {
        std::string handedOver;
        std::vector<int> folders;
        if (file.heldFolder.isOpen()) {
            handedOver += kInputFolderHandedOver;
            folders.push_back(file.heldFolder.descriptor());
        }
        if (file.destination.folder.isOpen()) {
            handedOver += kOutputFolderHandedOver;
            folders.push_back(file.destination.folder.descriptor());
        }
        std::vector<std::string> fields{file.argument, platform::fileNameToBytes(file.shownAs), budget, handedOver};
        appendDestinationFields(file.destination, fields);
        return platform::sendToWorker(worker.process, jobMessage(JobMessageKind::file, joinedFields(fields)), folders);
    }

    // A worker with nothing in hand is told there is nothing more, once no worker holds a file it has not
    // begun: should that one die first, an idle worker takes the file it held.
    void closeIdleChannels() {
        const bool unbegunInHand = std::any_of(workers.begin(), workers.end(), [](const RunWorker& worker) {
            return !worker.ended && worker.inHand.size() > 1;
        });
        for (RunWorker& worker : workers) {
            if (stopping || (worker.inHand.empty() && !unbegunInHand)) closeChannelOf(worker);
        }
    }

    // A file handed to a worker that ended before it began it goes back to be handed out again.
    void handBack(std::size_t index) {
        files[index].state = FileState::waiting;
        --handedOut;
        next = std::min(next, orderPosition[index]);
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
    // out (none could start, or all died), those files fail with the reason of the last.
    void tellFilesInOrder() {
        while (told < files.size()) {
            const FileInRun& file = files[told];
            if (file.state == FileState::ended) {
                tellEndedFile(told, file);
            } else if ((file.state == FileState::waiting || file.state == FileState::awaitingRetry) && !anyWorkerLives()) {
                if (stopping) noteLeftUnbegun(told);
                else addFileOutcome(account, accountOfSilentWorker(list.files[told], false, lastEndReason));
                if (!stopping) failed = true;
            } else {
                return;
            }
            ++told;
        }
    }

    // A file the stop left before any worker began it is told as one a worker left: the run that decides
    // each file's fate (its report line) hears of it too.
    void noteLeftUnbegun(std::size_t index) {
        const JobFile& file = list.files[index];
        BatchOutcome left = leftFileOutcome(file.shown);
        if (setup.fileEnded) static_cast<void>(setup.fileEnded(index, left));
        addFileOutcome(account, left);
        leftNames.push_back(file.shown);
    }

    void tellEndedFile(std::size_t index, const FileInRun& file) {
        if (file.worker != kNoFile) {
            const platform::Worker& worker = workers[file.worker].process;
            platform::copyWorkerStream(worker.output, file.output.from, file.output.to, stdout);
            platform::copyWorkerStream(worker.errors, file.errors.from, file.errors.to, stderr);
        }
        JobFileEnd given = file.account;
        if (!file.accountGiven && !file.placedWhole.outputs.empty()) {
            given.outcome = accountOfPlacedOutputs(list.files[index], file.placedWhole, file.endReason);
            given.status = 0;
        } else if (!file.accountGiven) {
            given.outcome = accountOfSilentWorker(list.files[index], stopping, file.endReason);
            given.status = 1;
        }
        if (given.status != 0) failed = true;
        if (setup.fileEnded && setup.fileEnded(index, given.outcome)) failed = true;
        noteFolderOf(index, given.outcome);
        if (given.outcome.stopped)
            leftNames.insert(leftNames.end(), given.outcome.files.left.begin(), given.outcome.files.left.end());
        for (const std::string& lines : file.logs) log.addFileLines(lines, stopping);
        addFileOutcome(account, given.outcome);
        files[index].logs.clear();
        files[index].account = {};
    }

    // Whether each family's converted files all came from one folder, as a batch of one job tells it. A
    // folder is resolved once for the files that follow it from the same one, as most do.
    void noteFolderOf(std::size_t index, const BatchOutcome& outcome) {
        if (outcome.wordCount == 0 && outcome.sheetCount == 0) return;
        const std::u16string& spelled = list.files[index].folder;
        if (!lastFolder || lastFolder->first != spelled) lastFolder.emplace(spelled, folderIdentity(spelled));
        const std::string& folder = lastFolder->second;
        const auto note = [&folder](std::string& first, bool& inOne) {
            if (first.empty()) first = folder;
            else if (first != folder) inOne = false;
        };
        if (outcome.wordCount > 0) note(firstWordFolder, account.originals.wordsInOne);
        if (outcome.sheetCount > 0) note(firstSheetFolder, account.originals.sheetsInOne);
    }

    int finish() {
        for (RunWorker& worker : workers) platform::releaseWorker(worker.process);
        account.passedOverCount = list.passedOver;
        account.skippedCount = setup.skipped;
        if (stopping) account.stopped = true;
        log.finish(account.passedOverCount, stopping ? platform::interruptSignalName() : nullptr, leftNames);
        account.logWritten = account.logWritten || log.kept();
        setup.launcher->tellBatchOutcome(account);
        runFolder.remove();
        return failed || stopping ? 1 : 0;
    }

    const JobsRunSetup& setup;
    const JobFileList& list;
    std::vector<FileInRun> files;
    int jobs = 1;  // the workers it starts
    std::vector<RunWorker> workers;
    platform::HeldFolder runFolder;  // where the workers write their logs, held while the run runs
    int wakeUp = -1;
    std::vector<std::size_t> handOutOrder;  // the files by size, largest first
    std::vector<std::size_t> orderPosition;  // each file's place in that order
    std::size_t next = 0;                    // where the files not handed out begin in that order
    std::size_t handedOut = 0;
    std::set<std::size_t> retries;  // the files awaiting their retry, told first taken first
    std::size_t retrying = kNoFile;  // the file being retried
    bool workersEndedForRetries = false;  // all but the retries' worker were ended
    std::size_t told = 0;  // the files told so far, in order
    bool stopping = false;
    bool failed = false;
    std::string lastEndReason = "its job ended before it told how it went";
    BatchOutcome account{};
    std::string firstWordFolder;
    std::string firstSheetFolder;
    std::optional<std::pair<std::u16string, std::string>> lastFolder;  // the last folder resolved, as spelled
    std::vector<std::u16string> leftNames;  // the files a stop left, in order
    JobLog log;
};

}  // namespace

int runJobs(const JobsRunSetup& setup, const JobFileList& files) {
    JobsRun run(setup, files);
    return run.run();
}
