// The watchdog ends with its batch: the program's exit waits for its thread, which must not sleep out its
// look interval first. When it ends the program, it ends it with the status the program would have, and
// tells the files left.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <optional>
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

namespace {

// The request of the death tests below: it comes when the test says, and may be put back.
std::atomic<bool> requestNow{false};
bool requestedNow() {
    return requestNow.load();
}

// Waits in the child for the watchdog to end it; a child still here after a minute ends with 99.
[[noreturn]] void waitForTheLastResort() {
    std::this_thread::sleep_for(std::chrono::minutes(1));
    std::_Exit(99);
}

// What a batch's watchdog does while the program's own watches, when the request comes.
enum class Batch { none, runs, endedBefore, stoppedByIt };

struct EndingCase {
    const char* name;
    int programStatus;  // the status of the program's own watchdog
    Batch batch;        // a batch's watchdog, of status 1, joined it
    bool putBack;       // the request's flag is put back once it came, as the windows do as they close
    int status;         // what the program ends with
};

// Whoever watches, the program ends with the status it would have: a batch that ran when the request
// came (and was stopped by it) makes it 1; one that ended before leaves the program's own.
const EndingCase kEndingCases[] = {
    {"ProgramAlone", 0, Batch::none, false, 0},
    {"BatchRunning", 0, Batch::runs, false, 1},
    {"BatchEndedBefore", 0, Batch::endedBefore, false, 0},
    {"BatchStoppedByTheRequest", 0, Batch::stoppedByIt, false, 1},
    {"RequestPutBack", 0, Batch::none, true, 0},
    {"StoppedBatchStatusAlone", 1, Batch::none, false, 1},
};

[[noreturn]] void endWithWatchdogs(const EndingCase& test) {
    const platform::StopWatchdog program(requestedNow, noName, test.programStatus, std::chrono::milliseconds(1));
    if (test.batch == Batch::endedBefore) {
        const platform::StopWatchdog batch(requestedNow, noName, 1, std::chrono::milliseconds(1));
    }
    std::optional<platform::StopWatchdog> batch;
    if (test.batch == Batch::runs || test.batch == Batch::stoppedByIt) batch.emplace(requestedNow, noName, 1);
    requestNow = true;
    if (test.batch == Batch::stoppedByIt) batch.reset();
    if (test.putBack) {
        // Seen by the program's watchdog (it looks every millisecond), then put back.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        requestNow = false;
    }
    waitForTheLastResort();
}

}  // namespace

TEST(StopWatchdog, EndsTheProgramWithTheStatusItWouldHave) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const EndingCase& test : kEndingCases) {
        EXPECT_EXIT(endWithWatchdogs(test), ::testing::ExitedWithCode(test.status), "") << test.name;
    }
}

// Files the program took and has not converted are told on standard error after the batch's lines, and
// the program ends as a stopped batch, whatever status its watchdog was given.
TEST(StopWatchdog, TellsTheFilesLeftAndEndsAsAStoppedBatch) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto endWithFilesLeft = [] {
        platform::prepareStopNotice("SIGTERM", "The batch was ended by SIGTERM.\n", "");
        platform::prepareFilesLeftNotice("'later.docx' was taken and not converted.\n", "");
        const platform::StopWatchdog program(requestedNow, noName, 0, std::chrono::milliseconds(1));
        requestNow = true;
        waitForTheLastResort();
    };
    EXPECT_EXIT(endWithFilesLeft(), ::testing::ExitedWithCode(1),
                "The batch was ended by SIGTERM.\n'later.docx' was taken and not converted.\n");
}
