#include "platform/process/StopWatchdog.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <optional>

#include "platform/files/InProgressFiles.h"
#include "platform/process/StopWakeUp.h"

namespace platform {
namespace {

// How long a request may go unheard by any poll before the last resort ends the program, and how long a
// batch that heard it may take to end (a poll heard inside a library call stops it only once the call
// returns).
constexpr std::chrono::milliseconds kUnheardLimit{500};
constexpr std::chrono::milliseconds kEndingLimit{900};

// One signal's notice. Prepared twice over: the batch writes the copy not shown, then shows it, so the
// watchdog never reads a notice half written.
struct Notice {
    char signal[16] = {};
    char errorLine[4096] = {};
    std::size_t errorLength = 0;
    char logLines[8192] = {};
    std::size_t logLength = 0;
};
struct NoticeSlot {
    Notice copies[2];
    std::atomic<int> shown{-1};  // the copy to tell, or -1: none
};
// SIGINT, SIGTERM, SIGHUP, and room for one more.
NoticeSlot notices[4];

// The files' lines: where they lie, how long they are, and where the lines of the files left begin.
std::atomic<const char*> fileLines{nullptr};
std::atomic<std::size_t> fileLinesLength{0};
std::atomic<std::size_t> fileLinesLeftFrom{0};

// The files taken and not converted, prepared twice over as a notice is.
struct FilesLeft {
    char errorLines[16384] = {};
    std::size_t errorLength = 0;
    char logLines[16384] = {};
    std::size_t logLength = 0;
};
FilesLeft filesLeft[2];
std::atomic<int> filesLeftShown{-1};

char logPath[4096] = {};
std::atomic<bool> logKnown{false};
std::atomic<int> logWriters{0};
std::atomic<bool> heard{false};

// The watchdog that watches, and the highest status of those that joined it (0: none did).
std::atomic<const void*> watching{nullptr};
std::atomic<int> joinedStatus{0};

std::size_t copyCut(char* into, std::size_t room, std::string_view text) {
    const std::size_t length = std::min(text.size(), room - 1);
    std::memcpy(into, text.data(), length);
    into[length] = '\0';
    return length;
}

// As copyCut, but a text that does not fit keeps only its whole lines.
std::size_t copyWholeLines(char* into, std::size_t room, std::string_view text) {
    if (text.size() >= room) {
        const std::size_t lastBreak = text.substr(0, room - 1).rfind('\n');
        text = lastBreak == std::string_view::npos ? std::string_view() : text.substr(0, lastBreak + 1);
    }
    return copyCut(into, room, text);
}

void writeAll(int descriptor, const char* text, std::size_t length) {
    while (length > 0) {
        const ssize_t written = ::write(descriptor, text, length);
        if (written <= 0) return;
        text += written;
        length -= static_cast<std::size_t>(written);
    }
}

const Notice* noticeFor(const char* signal) {
    if (signal == nullptr) return nullptr;
    for (const NoticeSlot& slot : notices) {
        const int shown = slot.shown.load();
        if (shown >= 0 && std::strcmp(slot.copies[shown].signal, signal) == 0) return &slot.copies[shown];
    }
    return nullptr;
}

void writeFilesLeft(int log) {
    const char* lines = fileLines.load();
    if (lines == nullptr) return;
    const std::size_t length = fileLinesLength.load();
    const std::size_t from = std::min(fileLinesLeftFrom.load(), length);
    writeAll(log, lines + from, length - from);
}

const FilesLeft* filesLeftShownNow() {
    const int shown = filesLeftShown.load();
    if (shown < 0) return nullptr;
    const FilesLeft& left = filesLeft[shown];
    return left.errorLength > 0 || left.logLength > 0 ? &left : nullptr;
}

// Everything here is a plain system call on memory prepared ahead: the stuck thread may hold any lock.
[[noreturn]] void endStuckBatch(const char* signal, int exitStatus) {
    removeInProgressFiles();
    const Notice* notice = noticeFor(signal);
    const FilesLeft* left = filesLeftShownNow();
    if (notice != nullptr) writeAll(STDERR_FILENO, notice->errorLine, notice->errorLength);
    if (left != nullptr) writeAll(STDERR_FILENO, left->errorLines, left->errorLength);
    const bool logLines = (notice != nullptr && notice->logLength > 0) || (left != nullptr && left->logLength > 0);
    if (logLines && logKnown.load() && logWriters.load() == 0) {
        const int log = ::open(logPath, O_WRONLY | O_APPEND | O_CLOEXEC);
        if (log >= 0) {
            if (notice != nullptr) {
                writeAll(log, notice->logLines, notice->logLength);
                writeFilesLeft(log);
            }
            if (left != nullptr) writeAll(log, left->logLines, left->logLength);
            ::close(log);
        }
    }
    ::_exit(left != nullptr && exitStatus == 0 ? 1 : exitStatus);
}

// The slot that holds the signal's notice, else the first empty one, else null.
NoticeSlot* slotFor(std::string_view signalName) {
    NoticeSlot* empty = nullptr;
    for (NoticeSlot& slot : notices) {
        const int shown = slot.shown.load();
        if (shown < 0) {
            if (empty == nullptr) empty = &slot;
        } else if (signalName == slot.copies[shown].signal) {
            return &slot;
        }
    }
    return empty;
}

}  // namespace

void prepareStopNotice(std::string_view signalName, std::string_view errorLine, std::string_view logLines) {
    NoticeSlot* slot = slotFor(signalName);
    if (slot == nullptr) return;
    const int next = slot->shown.load() == 0 ? 1 : 0;
    Notice& notice = slot->copies[next];
    copyCut(notice.signal, sizeof notice.signal, signalName);
    notice.errorLength = copyCut(notice.errorLine, sizeof notice.errorLine, errorLine);
    notice.logLength = copyCut(notice.logLines, sizeof notice.logLines, logLines);
    slot->shown.store(next);
}

void prepareFilesLeftNotice(std::string_view errorLines, std::string_view logLines) {
    const int next = filesLeftShown.load() == 0 ? 1 : 0;
    FilesLeft& left = filesLeft[next];
    left.errorLength = copyWholeLines(left.errorLines, sizeof left.errorLines, errorLines);
    left.logLength = copyWholeLines(left.logLines, sizeof left.logLines, logLines);
    filesLeftShown.store(next);
}

bool filesLeftNoticePrepared() {
    return filesLeftShownNow() != nullptr;
}

void forgetStopNotices() {
    for (NoticeSlot& slot : notices) slot.shown.store(-1);
}

void prepareStopLogFiles(std::string_view lines) {
    fileLines.store(nullptr);
    fileLinesLeftFrom.store(0);
    fileLinesLength.store(lines.size());
    fileLines.store(lines.data());
}

void leaveStopLogFilesFrom(std::size_t offset) {
    fileLinesLeftFrom.store(offset);
}

void forgetStopLogFiles() {
    fileLines.store(nullptr);
}

void setStopLog(const NativePath& path) {
    logKnown.store(false);
    if (path.bytes().size() >= sizeof logPath) return;
    copyCut(logPath, sizeof logPath, path.bytes());
    logKnown.store(true);
}

void forgetStopLog() {
    logKnown.store(false);
}

LogBeingWritten::LogBeingWritten() {
    logWriters.fetch_add(1);
}

LogBeingWritten::~LogBeingWritten() {
    logWriters.fetch_sub(1);
}

void noteStopHeard() {
    heard.store(true);
}

StopWatchdog::StopWatchdog(RequestCheck requested, RequestName name, int exitStatus,
                           std::chrono::milliseconds lookInterval)
    : requested(requested), name(name), exitStatus(exitStatus), lookInterval(lookInterval) {
    const void* none = nullptr;
    if (!watching.compare_exchange_strong(none, this)) {
        joined = true;
        statusBeforeJoining = joinedStatus.load();
        joinedStatus.store(std::max(statusBeforeJoining, exitStatus));
        return;
    }
    heard.store(false);
    joinedStatus.store(0);
    try {
        thread = std::thread(&StopWatchdog::watch, this);
    } catch (...) {
        // No thread to spare: a later watchdog watches on its own rather than join one that never will.
        watching.store(nullptr);
        throw;
    }
}

StopWatchdog::~StopWatchdog() {
    if (joined) {
        // A request that came while this one lived stopped what it watched: its status stays.
        if (!requested()) joinedStatus.store(statusBeforeJoining);
        return;
    }
    finished.store(true);
    wakeStopWatchdog();
    if (thread.joinable()) thread.join();
    watching.store(nullptr);
}

void StopWatchdog::watch() {
    std::optional<std::chrono::steady_clock::time_point> requestedSince;
    const char* signal = nullptr;  // named as it came: the flag may be put back before the end
    while (true) {
        sleepUntilStopWakeUp(requestedSince ? std::min(lookInterval, kRequestLookInterval) : lookInterval);
        if (finished.load()) return;
        if (!requestedSince && !requested()) continue;
        const auto now = std::chrono::steady_clock::now();
        if (!requestedSince) {
            requestedSince = now;
            signal = name();
        }
        const auto limit = heard.load() ? kEndingLimit : kUnheardLimit;
        if (now - *requestedSince >= limit) {
            endStuckBatch(signal != nullptr ? signal : name(), std::max(exitStatus, joinedStatus.load()));
        }
    }
}

std::unique_ptr<StopWatchdog> startStopWatchdog(StopWatchdog::RequestCheck requested, StopWatchdog::RequestName name,
                                                int exitStatus) noexcept {
    try {
        return std::make_unique<StopWatchdog>(requested, name, exitStatus);
    } catch (const std::exception&) {
        return nullptr;
    }
}

}  // namespace platform
