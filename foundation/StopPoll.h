#pragma once
// Stop heard inside one long call of a library. The conversion polls its progress window between
// paragraphs and rows, but inflating a large part or parsing its XML is one call that can run for
// seconds: Stop and a terminal's SIGTERM would wait for it to end.
//
// A conversion puts a StopPollScope on its thread with the question it asks its progress window; a long
// read asks stopPollRequested() as it goes (the zip reader between blocks it inflates, the XML parser in
// its read callback), which asks that question at most once every few milliseconds. Once Stop is
// answered the answer stays for the rest of the scope, so a read that a callback ended early can be told
// from damage after the library returned: the C++ caller raises CFail kStopQuietly then, never from
// inside the library's frames.
//
// Each time it asks, a scope also checks the conversion's budget (MemoryBudget.h): a conversion that has
// passed it (an allocation refused, the watchdog on its memory tripped) or whose process's resident
// memory is past it now (residentMemoryWithinBudget) is answered Stop at once, and the caller then raises
// CFail kOutOfMemory, of kind outOfMemory, at its own line and unit, so that the file fails for its
// budget, not as stopped.
//
// Threads without a scope (a part inflated ahead on a thread of its own) never ask and never stop.
#include <chrono>
#include <cstdint>
#include <exception>
#include <functional>

[[noreturn]] void raiseStopOrPollFailure(std::int32_t line, const char* unit);

class StopPollScope {
public:
    // asksStop answers true when Stop was asked for; it runs on this thread, inside library callbacks, so
    // it must not raise. A failure it lets out (memory running short while the window is asked) ends the
    // work as Stop does, since nothing may unwind through the library, and is kept: once the library has
    // returned, the caller raises that failure, not Stop, so the file is told as failing for its reason.
    explicit StopPollScope(std::function<bool()> asksStop);
    // Hands a Stop it heard, and a failure its question raised, to the scope it was put inside.
    ~StopPollScope();
    StopPollScope(const StopPollScope&) = delete;
    StopPollScope& operator=(const StopPollScope&) = delete;

    // True once a poll inside this scope answered Stop.
    bool stopped() const { return answeredStop; }

private:
    friend bool stopPollRequested();
    bool askWhenDue();

    friend void raiseStopOrPollFailure(std::int32_t line, const char* unit);  // [[noreturn]]

    std::function<bool()> asksStop;
    std::chrono::steady_clock::duration askInterval;
    StopPollScope* outer;
    std::chrono::steady_clock::time_point lastAsked{};
    bool asked = false;
    bool answeredStop = false;
    std::exception_ptr pollFailure;  // what the question raised, when it raised
    bool foundPastBudget = false;    // a poll found the conversion past its memory budget
};

// For a test that scripts Stop for the n-th poll of a loop inside a scope it does not make (an engine's):
// the interval at which the scopes made from now on ask (0: at every poll); answers the one it replaces.
std::chrono::steady_clock::duration setStopPollIntervalForTesting(std::chrono::steady_clock::duration interval);

// True when the innermost scope of this thread has heard Stop, asking its question when it is due; false
// on a thread without a scope. Never raises: library callbacks call it.
bool stopPollRequested();
// For the C++ caller of a library whose read a poll ended: raises the failure the poll's question raised,
// when it raised one, else CFail kOutOfMemory when a poll found the budget passed, else CFail kStopQuietly,
// both at the caller's line and unit.
[[noreturn]] void raiseStopOrPollFailure(std::int32_t line, const char* unit);
// Raises CFail kStopQuietly at the caller's line and unit when stopPollRequested() is true. Never from
// inside a library's callback.
void raiseIfStopRequested(std::int32_t line, const char* unit);
// Raises CFail kStopQuietly when a poll of the innermost scope has already heard Stop, without asking
// again: for the end of work whose reads Stop may have cut short while they were told as missing.
void raiseIfStopHeard(std::int32_t line, const char* unit);
// For a handler of a failure inside a scope: passes the failure being handled on as it is, or as CFail
// kStopQuietly when a poll heard Stop, since a read that Stop ended may have been told as damage on its
// way out. Call it from inside a catch block only.
[[noreturn]] void rethrowFailureOrStop(std::int32_t line, const char* unit);
