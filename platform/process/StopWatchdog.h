#pragma once
// The last resort of a program told to end by a signal. The program hears the request at its next poll
// (a batch's progress window) or the next turn of the loop that shows its windows, but a library call
// that never returns (or runs far longer than any poll interval), or a loop of the toolkit's own that
// nothing of ours ends, would keep it from ever getting there. A watchdog thread watches the request.
// When nothing has heard it half a second after it came, or the program that heard it is still going
// 0.9 s after it came (a poll inside a library call stops the call, but only once it returns), the thread
// deletes the files in progress (platform/files/InProgressFiles.h), writes the line the batch would have
// written to standard error, adds the batch's stop to its log unless the log is being written at that
// moment (the same lines the batch would have added: what stopped it and the files it leaves), tells the
// files the program took and has not converted, and ends the program with the status it would have ended
// with.
//
// One watchdog watches at a time. The windows of the program (its main window, or a command-line start
// on a display) keep one for their whole run; a batch that runs meanwhile joins it rather than starting a
// second, and only raises the status the program ends with. A batch without such windows (the terminal's)
// has a watchdog of its own while it runs.
//
// The stuck thread may hold any lock (the allocator's, the standard streams'), so the thread takes none:
// the lines are formatted ahead by the batch whenever its file in hand changes, the log's path is copied
// when the log is opened, each published whole for the watchdog to read (PublishedForLastResort.h), and
// everything goes out with plain write(2) and _exit().
#include <atomic>
#include <chrono>
#include <cstddef>
#include <memory>
#include <string_view>
#include <thread>

#include "platform/files/FileSystem.h"

namespace platform {

// What the last resort tells for a signal (its name, "SIGTERM"): the line for standard error and the
// lines for the log, each ending in its line break.
void prepareStopNotice(std::string_view signalName, std::string_view errorLine, std::string_view logLines);
// Forgets every prepared notice: the last resort then tells nothing but ends all the same.
void forgetStopNotices();

// The log's lines that follow a signal's own, whatever the signal: one for each file the batch would
// leave, made once for all its files in the order they are converted. The last resort writes them from
// the offset given last (the first file not yet done) to their end. The text is copied.
void prepareStopLogFiles(std::string_view lines);
void leaveStopLogFilesFrom(std::size_t offset);
void forgetStopLogFiles();

// The files the program took to convert (from later starts, or dropped) and has not converted yet, which
// the last resort tells after its own lines: lines for standard error and for the log, each ending in its
// line break; both empty when none wait. With any, the last resort ends with the status of a stopped batch
// (whatever status its watchdog was given).
void prepareFilesLeftNotice(std::string_view errorLines, std::string_view logLines);
bool filesLeftNoticePrepared();  // one thread prepares the notice at a time

// The batch's report log, which the last resort adds its lines to; forgetStopLog when it is closed.
void setStopLog(const NativePath& path);
void forgetStopLog();

// Marks the log as being written while it lives: the last resort then leaves the log alone rather than
// mix its lines into a line half written.
class LogBeingWritten {
public:
    LogBeingWritten();
    ~LogBeingWritten();
    LogBeingWritten(const LogBeingWritten&) = delete;
    LogBeingWritten& operator=(const LogBeingWritten&) = delete;
};

// A poll of the batch, or a loop of the windows, heard the request: the program ends by its own steps,
// and the watchdog gives it longer.
void noteStopHeard();

class StopWatchdog {
public:
    using RequestCheck = bool (*)();
    using RequestName = const char* (*)();

    // How often the watchdog looks while no request has come: the signal handlers wake it at once
    // (StopWakeUp.h), so these looks only catch a request that came some other way.
    static constexpr std::chrono::milliseconds kLookInterval{250};
    // How often it looks once a request came: the program ends within a second of the signal.
    static constexpr std::chrono::milliseconds kRequestLookInterval{10};

    // Starts watching: requested says whether the signal came, name which one it was; exitStatus is the
    // status the program ends with when the watchdog ends it; the watchdog looks every lookInterval (or
    // kRequestLookInterval, when shorter, once a request came). A request once seen is timed to its end,
    // even when the flag that told it is put back meanwhile (the program's windows stop watching as they
    // close). While another watchdog watches, this one joins it: it starts no thread, and the one that
    // watches ends the program with this one's status if higher, as long as this one lives, and after,
    // when the request came while it lived (a batch it stopped).
    StopWatchdog(RequestCheck requested, RequestName name, int exitStatus,
                 std::chrono::milliseconds lookInterval = kLookInterval);
    // Stops watching (the batch or the windows are over, whether or not they were told to end).
    ~StopWatchdog();
    StopWatchdog(const StopWatchdog&) = delete;
    StopWatchdog& operator=(const StopWatchdog&) = delete;

private:
    void watch();

    RequestCheck requested;
    RequestName name;
    int exitStatus;
    bool joined = false;      // another watchdog watches, with this one's status
    int statusBeforeJoining = 0;
    std::chrono::milliseconds lookInterval;
    // The batch's end wakes the watchdog at once: the program's exit waits for the thread, and a look
    // interval slept out would add up to its length to every run. No lock is taken, so a stuck batch
    // never holds up the watchdog.
    std::atomic<bool> finished{false};
    std::thread thread;
};

// A watchdog as the constructor makes it, or null when there is no memory or no thread to spare: the
// program is then heard at its polls and loops only.
std::unique_ptr<StopWatchdog> startStopWatchdog(StopWatchdog::RequestCheck requested, StopWatchdog::RequestName name,
                                                int exitStatus) noexcept;

}  // namespace platform
