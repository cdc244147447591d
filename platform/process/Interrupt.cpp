#include "platform/process/Interrupt.h"

#include <csignal>
#include <cstddef>

#include "platform/process/StopWakeUp.h"

namespace platform {
namespace {

// The signals that end the command line's batch. Only the terminal's interrupt ends the program at once
// when it comes again: the handler is reset once it ran.
struct InterruptSignal {
    int number;
    const char* name;
    bool secondEndsAtOnce;
};
constexpr InterruptSignal kInterruptSignals[] = {
    {SIGINT, "SIGINT", true},
    {SIGTERM, "SIGTERM", false},
    {SIGHUP, "SIGHUP", false},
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

// The other watched signals are blocked while it runs, so the first request is the one kept.
void noteInterrupt(int signal) {
    if (interruptSignal == 0) interruptSignal = signal;
    wakeStopWatchdog();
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
        action.sa_flags = SA_RESTART | (watched.secondEndsAtOnce ? SA_RESETHAND : 0);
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
