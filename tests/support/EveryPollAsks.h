#pragma once
// While it lives, every Stop scope made asks its question at every poll rather than every few
// milliseconds, so that a test can script Stop for the n-th poll of a loop, whoever makes the scope.
#include <chrono>

#include "foundation/StopPoll.h"

namespace testsupport {

class EveryPollAsks {
public:
    EveryPollAsks() : before(setStopPollIntervalForTesting(std::chrono::steady_clock::duration::zero())) {}
    ~EveryPollAsks() { setStopPollIntervalForTesting(before); }
    EveryPollAsks(const EveryPollAsks&) = delete;
    EveryPollAsks& operator=(const EveryPollAsks&) = delete;

private:
    std::chrono::steady_clock::duration before;
};

}  // namespace testsupport
