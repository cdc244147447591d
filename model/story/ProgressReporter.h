#pragma once
// The rhythm of one long walk's status line: a status at once, then again only when more than 80 ms
// have passed since the last one, while Stop is asked for as often as the walker likes. Each walk keeps
// its own reporter, so one walk's report never delays another's. Time comes from the foundation's clock,
// which tests replace.
//
//     reporter.restart();                       // a new walk: the first step shows its status
//     for (each node)
//         reporter.step(sink, kUnit, [&](std::int32_t counter) {
//             sink->setStatus(kGatheringStatus[counter % 3], {});
//         });                                   // Stop raises CFail -9999 in kUnit
//
// A walk whose steps are too many and too cheap to read the clock at each asks `due` only now and then.
#include <cstdint>
#include <utility>

#include "model/story/ProgressSink.h"

class ProgressReporter {
public:
    static constexpr double kIntervalMilliseconds = 80.0;

    // Forgets the last status: the next one is due at once and shows the counter first.
    void restart(std::int32_t first = 0) {
        shown = false;
        counter = first;
    }
    // The counter the next status shows; each status adds one.
    std::int32_t nextCounter() const { return counter; }
    void setNextCounter(std::int32_t value) { counter = value; }

    // Whether a status is due now: none shown since the restart, or more than 80 ms since the last one.
    // A due answer starts the next interval: the caller shows its status now.
    bool due();

    // One step of the walk: the status through show(counter) when one is due (the counter then grows),
    // and then the sink's poll. Without a sink nothing happens.
    template <typename Show>
    void step(ProgressSink* sink, const char* unit, Show&& show) {
        if (sink == nullptr) return;
        if (due()) std::forward<Show>(show)(counter++);
        stopIfRequested(sink, unit);
    }

    // Polls the sink (when there is one); a Stop raises CFail -9999 in the unit.
    static void stopIfRequested(ProgressSink* sink, const char* unit);

private:
    double lastShown = 0;
    bool shown = false;
    std::int32_t counter = 0;
};
