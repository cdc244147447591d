// The watchdog ends with its batch: the program's exit waits for its thread, which must not sleep out its
// look interval first.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/process/StopWatchdog.h"

namespace {

std::atomic<int> looks{0};

bool neverRequested() {
    ++looks;
    return false;
}

const char* noName() {
    return "SIGTERM";
}

}  // namespace

// With an interval of an hour, a watchdog that slept it out would hold the test until its time limit.
TEST(StopWatchdog, EndsWithItsBatchWithoutWaitingOutItsInterval) {
    looks = 0;
    {
        const platform::StopWatchdog watchdog(neverRequested, noName, 1, std::chrono::hours(1));
    }
    EXPECT_EQ(looks.load(), 0);
}

// A short interval looks at the request again and again until the batch ends.
TEST(StopWatchdog, LooksAtTheRequestUntilTheBatchEnds) {
    looks = 0;
    {
        const platform::StopWatchdog watchdog(neverRequested, noName, 1, std::chrono::milliseconds(1));
        while (looks.load() < 3) std::this_thread::yield();
    }
    const int seen = looks.load();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(looks.load(), seen);
}
