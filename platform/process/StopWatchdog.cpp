#include "platform/process/StopWatchdog.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <mutex>
#include <new>
#include <optional>
#include <string>

#include "platform/files/InProgressFiles.h"
#include "platform/process/PublishedForLastResort.h"
#include "platform/process/StopWakeUp.h"

namespace platform {
namespace {

// How long a request may go unheard by any poll before the last resort ends the program, and how long a
// batch that heard it may take to end (a poll heard inside a library call stops it only once the call
// returns).
constexpr std::chrono::milliseconds kUnheardLimit{500};
constexpr std::chrono::milliseconds kEndingLimit{900};

// One signal's notice, published whole (PublishedForLastResort.h).
struct Notice {
    std::string errorLine;
    std::string logLines;
};
// SIGINT, SIGTERM, SIGHUP, and room for one more. A slot's name is written once, under the writers' lock,
// and only then marked named, so the watchdog never reads a name being written.
struct NoticeSlot {
    char signal[16] = {};
    std::atomic<bool> named{false};
    PublishedForLastResort<Notice> notice;
};
NoticeSlot notices[4];

// The log's lines of the files, from the first file not yet done.
struct FileLines {
    std::string text;
};
PublishedForLastResort<FileLines> fileLines;
std::atomic<std::size_t> fileLinesLeftFrom{0};

// The files taken and not converted.
struct FilesLeft {
    std::string errorLines;
    std::string logLines;
};
PublishedForLastResort<FilesLeft> filesLeft;

struct LogPath {
    std::string path;
};
PublishedForLastResort<LogPath> logPath;
std::atomic<int> logWriters{0};
std::atomic<bool> heard{false};

// The batch's threads that prepare what the last resort tells take turns; the watchdog never takes it.
std::mutex writers;

// The watchdog that watches, and the highest status of those that joined it (0: none did).
std::atomic<const void*> watching{nullptr};
std::atomic<int> joinedStatus{0};

// A block to publish, or none when memory runs short: the last resort then tells less but still ends.
template <class Block, class... Texts>
std::unique_ptr<Block> blockOf(Texts... texts) {
    try {
        return std::unique_ptr<Block>(new Block{std::string(texts)...});
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void writeAll(int descriptor, std::string_view text) {
    const char* bytes = text.data();
    std::size_t length = text.size();
    while (length > 0) {
        const ssize_t written = ::write(descriptor, bytes, length);
        if (written <= 0) return;
        bytes += written;
        length -= static_cast<std::size_t>(written);
    }
}

const Notice* noticeFor(const char* signal) {
    if (signal == nullptr) return nullptr;
    for (const NoticeSlot& slot : notices) {
        if (slot.named.load() && std::strcmp(slot.signal, signal) == 0) return slot.notice.read();
    }
    return nullptr;
}

void writeFilesLeft(int log) {
    const FileLines* lines = fileLines.read();
    if (lines == nullptr) return;
    const std::size_t from = std::min(fileLinesLeftFrom.load(), lines->text.size());
    writeAll(log, std::string_view(lines->text).substr(from));
}

const FilesLeft* filesLeftToTell(const FilesLeft* left) {
    return left != nullptr && (!left->errorLines.empty() || !left->logLines.empty()) ? left : nullptr;
}

// Everything here is a plain system call on memory prepared ahead: the stuck thread may hold any lock.
[[noreturn]] void endStuckBatch(const char* signal, int exitStatus) {
    lastResortReading.store(true);
    removeInProgressFiles();
    const Notice* notice = noticeFor(signal);
    const FilesLeft* left = filesLeftToTell(filesLeft.read());
    if (notice != nullptr) writeAll(STDERR_FILENO, notice->errorLine);
    if (left != nullptr) writeAll(STDERR_FILENO, left->errorLines);
    const bool logLines = (notice != nullptr && !notice->logLines.empty()) || (left != nullptr && !left->logLines.empty());
    const LogPath* log = logPath.read();
    if (logLines && log != nullptr && logWriters.load() == 0) {
        const int descriptor = ::open(log->path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
        if (descriptor >= 0) {
            if (notice != nullptr) {
                writeAll(descriptor, notice->logLines);
                writeFilesLeft(descriptor);
            }
            if (left != nullptr) writeAll(descriptor, left->logLines);
            ::close(descriptor);
        }
    }
    ::_exit(left != nullptr && exitStatus == 0 ? 1 : exitStatus);
}

// The slot that holds the signal's notice, else the first empty one (named now), else null.
NoticeSlot* slotFor(std::string_view signalName) {
    if (signalName.size() >= sizeof NoticeSlot::signal) return nullptr;
    NoticeSlot* empty = nullptr;
    for (NoticeSlot& slot : notices) {
        if (!slot.named.load()) {
            if (empty == nullptr) empty = &slot;
        } else if (signalName == slot.signal) {
            return &slot;
        }
    }
    if (empty == nullptr) return nullptr;
    std::memcpy(empty->signal, signalName.data(), signalName.size());
    empty->signal[signalName.size()] = '\0';
    empty->named.store(true);
    return empty;
}

}  // namespace

void prepareStopNotice(std::string_view signalName, std::string_view errorLine, std::string_view logLines) {
    const std::lock_guard<std::mutex> turn(writers);
    NoticeSlot* slot = slotFor(signalName);
    if (slot == nullptr) return;
    slot->notice.publish(blockOf<Notice>(errorLine, logLines));
}

void prepareFilesLeftNotice(std::string_view errorLines, std::string_view logLines) {
    const std::lock_guard<std::mutex> turn(writers);
    filesLeft.publish(blockOf<FilesLeft>(errorLines, logLines));
}

bool filesLeftNoticePrepared() {
    const std::lock_guard<std::mutex> turn(writers);
    return filesLeftToTell(filesLeft.inForce()) != nullptr;
}

void forgetStopNotices() {
    const std::lock_guard<std::mutex> turn(writers);
    for (NoticeSlot& slot : notices) slot.notice.clear();
}

void prepareStopLogFiles(std::string_view lines) {
    const std::lock_guard<std::mutex> turn(writers);
    fileLinesLeftFrom.store(0);
    fileLines.publish(blockOf<FileLines>(lines));
}

void leaveStopLogFilesFrom(std::size_t offset) {
    fileLinesLeftFrom.store(offset);
}

void forgetStopLogFiles() {
    const std::lock_guard<std::mutex> turn(writers);
    fileLines.clear();
}

void setStopLog(const NativePath& path) {
    const std::lock_guard<std::mutex> turn(writers);
    logPath.publish(blockOf<LogPath>(path.bytes()));
}

void forgetStopLog() {
    const std::lock_guard<std::mutex> turn(writers);
    logPath.clear();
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
