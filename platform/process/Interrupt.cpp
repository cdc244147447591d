#include "platform/process/Interrupt.h"

#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstddef>

#include "platform/process/StopWakeUp.h"

namespace platform {
namespace {

// The signals that end the command line's batch. Only the terminal's interrupt ends the program at once
// when it comes again as a new request (see kOneRequestWindowNs).
struct InterruptSignal {
    int number;
    const char* name;
};
constexpr InterruptSignal kInterruptSignals[] = {
    {SIGINT, "SIGINT"},
    {SIGTERM, "SIGTERM"},
    {SIGHUP, "SIGHUP"},
};
constexpr std::size_t kInterruptSignalCount = sizeof kInterruptSignals / sizeof kInterruptSignals[0];

// How each was handled before it was watched, and whether it is watched (it is not when it was ignored).
struct sigaction earlierHandling[kInterruptSignalCount];
bool watchedSignals[kInterruptSignalCount] = {};

// The number of the signal that asked first, or 0.
volatile std::sig_atomic_t interruptSignal = 0;

// The number of the signal that told the program to end first, or 0.
volatile std::sig_atomic_t terminated = 0;

// Whether watchTermination took SIGHUP over (it does not when the program was started with it ignored).
bool hangUpWatched = false;

// One key press can reach the program more than once: `timeout`, `make` and supervisors pass a signal on
// to their child and then to their whole process group, which holds the child too. Signals of one kind
// that come within this time of the last one are that one request; a Ctrl-C after it is a second press.
constexpr long long kOneRequestWindowNs = 500'000'000;

// When the last SIGINT came, in CLOCK_MONOTONIC nanoseconds (clock_gettime is async-signal-safe).
volatile std::sig_atomic_t sawInterruptKey = 0;
long long lastInterruptKeyAt = 0;

long long monotonicNanoseconds() {
    struct timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1'000'000'000LL + now.tv_nsec;
}

// A Ctrl-C that is a second press, whoever asked first, ends the program as Ctrl-C does by default. The
// signal is blocked while its handler runs, so raising it here delivers it, to the default handling, as
// the handler returns.
void endAtOnceOnSecondPress(int signal) {
    const long long now = monotonicNanoseconds();
    const bool newPress = sawInterruptKey != 0 && now - lastInterruptKeyAt >= kOneRequestWindowNs;
    sawInterruptKey = 1;
    lastInterruptKeyAt = now;
    if (!newPress) return;
    struct sigaction byDefault {};
    byDefault.sa_handler = SIG_DFL;
    sigemptyset(&byDefault.sa_mask);
    sigaction(signal, &byDefault, nullptr);
    raise(signal);
}

// The pipe whose read end a waiting loop polls beside its other channels (interruptWakeUpDescriptor):
// the handler writes a byte into it. Both ends are non-blocking: a full pipe already wakes the loop.
int wakeUpPipe[2] = {-1, -1};

// The other watched signals are blocked while it runs, so the first request is the one kept.
void noteInterrupt(int signal) {
    if (signal == SIGINT) endAtOnceOnSecondPress(signal);
    if (interruptSignal == 0) interruptSignal = signal;
    wakeStopWatchdog();
    if (wakeUpPipe[1] >= 0) {
        const int saved = errno;
        static_cast<void>(::write(wakeUpPipe[1], "!", 1));
        errno = saved;
    }
}

void noteTermination(int signal) {
    if (terminated == 0) terminated = signal;
    wakeStopWatchdog();
}

// Whether watchInterrupt is in force: a second call keeps the request noted so far and the handling
// from before the first.
bool watchingInterrupt = false;

bool ignored(const struct sigaction& handling) {
    return (handling.sa_flags & SA_SIGINFO) == 0 && handling.sa_handler == SIG_IGN;
}
}  // namespace

void watchInterrupt() {
    if (watchingInterrupt) return;
    watchingInterrupt = true;
    interruptSignal = 0;
    sawInterruptKey = 0;
    struct sigaction action {};
    action.sa_handler = noteInterrupt;
    sigemptyset(&action.sa_mask);
    for (const InterruptSignal& watched : kInterruptSignals) sigaddset(&action.sa_mask, watched.number);
    for (std::size_t i = 0; i < kInterruptSignalCount; ++i) {
        const InterruptSignal& watched = kInterruptSignals[i];
        sigaction(watched.number, nullptr, &earlierHandling[i]);
        watchedSignals[i] = !ignored(earlierHandling[i]);
        if (!watchedSignals[i]) continue;
        // The batch polls for the request; a system call that the signal cut short is restarted.
        action.sa_flags = SA_RESTART;
        sigaction(watched.number, &action, nullptr);
    }
}

void stopWatchingInterrupt() {
    for (std::size_t i = 0; i < kInterruptSignalCount; ++i) {
        if (watchedSignals[i]) sigaction(kInterruptSignals[i].number, &earlierHandling[i], nullptr);
        watchedSignals[i] = false;
    }
    interruptSignal = 0;
    watchingInterrupt = false;
}

void stopWatchingInterruptAsIfNever() {
    const int noted = interruptSignal;
    stopWatchingInterrupt();
    if (noted != 0) std::raise(noted);
}

int interruptWakeUpDescriptor() {
    if (wakeUpPipe[0] < 0 && ::pipe2(wakeUpPipe, O_CLOEXEC | O_NONBLOCK) != 0) wakeUpPipe[0] = wakeUpPipe[1] = -1;
    return wakeUpPipe[0];
}

bool interruptRequested() {
    return interruptSignal != 0;
}

const char* interruptSignalName() {
    const int number = interruptSignal;
    for (const InterruptSignal& watched : kInterruptSignals) {
        if (watched.number == number) return watched.name;
    }
    return nullptr;
}

void watchTermination() {
    // A request the program noted while it started ends the windows as they start.
    terminated = interruptSignal;
    struct sigaction action {};
    action.sa_handler = noteTermination;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
    // The terminal that started the program went away: it ends as after SIGTERM, its batch stopped
    // rather than cut off. Under nohup it stays ignored.
    struct sigaction hangUp {};
    sigaction(SIGHUP, nullptr, &hangUp);
    hangUpWatched = !ignored(hangUp);
    if (hangUpWatched) sigaction(SIGHUP, &action, nullptr);
}

void stopWatchingTermination() {
    std::signal(SIGTERM, SIG_DFL);
    std::signal(SIGINT, SIG_DFL);
    if (hangUpWatched) std::signal(SIGHUP, SIG_DFL);
    hangUpWatched = false;
    terminated = 0;
}

bool terminationRequested() {
    return terminated != 0;
}

const char* terminationSignalName() {
    if (terminated == SIGTERM) return "SIGTERM";
    if (terminated == SIGINT) return "SIGINT";
    if (terminated == SIGHUP) return "SIGHUP";
    return nullptr;
}

bool endOfProgramRequested() {
    return terminationRequested() || interruptRequested();
}

const char* endOfProgramSignalName() {
    const char* name = terminationSignalName();
    return name != nullptr ? name : interruptSignalName();
}

}  // namespace platform
