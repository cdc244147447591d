#pragma once
// Stop asked for from a loop whose length grows with the input (cells gathered, rows walked, characters
// written): once every so many steps, so that a step costs an increment, and a loop of short steps still
// asks many times a second.
#include <cstdint>

#include "foundation/StopPoll.h"

class StopPollCounter {
public:
    explicit StopPollCounter(std::uint32_t stepsBetweenPolls = 4096) : stepsBetweenPolls(stepsBetweenPolls) {}

    // Raises CFail kStopQuietly at the caller's line and unit when this step is due to ask and Stop was
    // asked for (see raiseIfStopRequested).
    void step(std::int32_t line, const char* unit) {
        if (++steps < stepsBetweenPolls) return;
        steps = 0;
        raiseIfStopRequested(line, unit);
    }

private:
    std::uint32_t stepsBetweenPolls;
    std::uint32_t steps = 0;
};
