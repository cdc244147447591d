#pragma once
// Stop asked for from a loop whose length grows with the input (cells gathered, rows walked, characters
// written): once every so many steps, so that a step costs an increment, and a loop of short steps still
// asks many times a second.
#include <cstdint>

#include "foundation/StopPoll.h"

class StopPollCounter {
public:
    constexpr explicit StopPollCounter(std::uint32_t stepsBetweenPolls = 4096) : stepsBetweenPolls(stepsBetweenPolls) {}

    // Raises CFail kStopQuietly at the caller's line and unit when this step is due to ask and Stop was
    // asked for (see raiseIfStopRequested).
    void step(std::int32_t line, const char* unit) { stepBy(1, line, unit); }
    // step() for count steps taken at once (bytes copied as one block, say).
    void stepBy(std::uint32_t count, std::int32_t line, const char* unit) {
        if (count < stepsBetweenPolls - steps) {
            steps += count;
            return;
        }
        steps = 0;
        raiseIfStopRequested(line, unit);
    }

private:
    std::uint32_t stepsBetweenPolls;
    std::uint32_t steps = 0;
};

// step() of a counter the thread keeps for walks that recurse (a document's tree, element by element),
// which have no one place to keep a counter of their own: every such walk of the thread counts on it.
// Only where raising is allowed: never from inside a library's callback. Inline, since the walks call it
// for every node: one counter for the whole program's thread all the same.
inline void stepTreeWalkStopPoll(std::int32_t line, const char* unit) {
    thread_local StopPollCounter treeWalkSteps;
    treeWalkSteps.step(line, unit);
}
