#include "foundation/StopPoll.h"

#include <atomic>
#include <utility>

#include "foundation/CFail.h"
#include "foundation/CallbackFailure.h"
#include "foundation/SourceUnits.h"
#include "foundation/memory/MemoryBudget.h"

namespace {

// A question to the progress window pumps the display's events; a read asks at most this often, which
// keeps Stop well under half a second without making a parse wait on the display.
constexpr std::chrono::milliseconds kAskInterval{5};

thread_local StopPollScope* innermostStopPoll = nullptr;

std::atomic<std::chrono::steady_clock::duration::rep> stopPollScopeAskInterval{
    std::chrono::duration_cast<std::chrono::steady_clock::duration>(kAskInterval).count()};

}  // namespace

StopPollScope::StopPollScope(std::function<bool()> asksStop)
    : asksStop(std::move(asksStop)),
      askInterval(stopPollScopeAskInterval.load()),
      outer(innermostStopPoll) {
    innermostStopPoll = this;
}

StopPollScope::~StopPollScope() {
    innermostStopPoll = outer;
    if (outer == nullptr) return;
    if (answeredStop) outer->answeredStop = true;
    if (pollFailure && !outer->pollFailure) outer->pollFailure = pollFailure;
    if (foundPastBudget) outer->foundPastBudget = true;
}

bool StopPollScope::askWhenDue() {
    if (answeredStop || !asksStop) return answeredStop;
    const auto now = std::chrono::steady_clock::now();
    if (asked && now - lastAsked < askInterval) return false;
    asked = true;
    lastAsked = now;
    // A conversion that passed its budget ends here, inside the library that is taking memory: one whose
    // allocation was refused or whose watchdog saw the process past it, or one found past it in memory no
    // counted layer sees. It is told by its budget rather than as a Stop, and by the reader that was
    // taking the memory, which is what the file's failure names.
    if (conversionPassedBudget() || !residentMemoryWithinBudget()) {
        foundPastBudget = true;
        answeredStop = true;
        return true;
    }
    pollFailure = failureRaisedBy([this] { answeredStop = asksStop(); }, __LINE__, unit::kStopPoll);
    if (pollFailure) answeredStop = true;
    return answeredStop;
}

std::chrono::steady_clock::duration setStopPollIntervalForTesting(std::chrono::steady_clock::duration interval) {
    return std::chrono::steady_clock::duration(stopPollScopeAskInterval.exchange(interval.count()));
}

bool stopPollRequested() {
    return innermostStopPoll != nullptr && innermostStopPoll->askWhenDue();
}

void raiseStopOrPollFailure(std::int32_t line, const char* unit) {
    if (innermostStopPoll != nullptr && innermostStopPoll->pollFailure) {
        std::rethrow_exception(innermostStopPoll->pollFailure);
    }
    if (innermostStopPoll != nullptr && innermostStopPoll->foundPastBudget) {
        CFail failure(result::kOutOfMemory, line, unit);
        failure.kind = FailureKind::outOfMemory;
        throw failure;
    }
    throwFailOfKind(result::kStopQuietly, FailureKind::stopped, line, unit);
}

void raiseIfStopRequested(std::int32_t line, const char* unit) {
    if (stopPollRequested()) raiseStopOrPollFailure(line, unit);
}

void raiseIfStopHeard(std::int32_t line, const char* unit) {
    if (innermostStopPoll != nullptr && innermostStopPoll->stopped()) raiseStopOrPollFailure(line, unit);
}

void rethrowFailureOrStop(std::int32_t line, const char* unit) {
    raiseIfStopHeard(line, unit);
    throw;
}
