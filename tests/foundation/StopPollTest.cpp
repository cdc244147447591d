#include <gtest/gtest.h>

#include <chrono>
#include <new>
#include <stdexcept>
#include <thread>

#include "foundation/CFail.h"
#include "foundation/FailureCode.h"
#include "foundation/StopPoll.h"
#include "foundation/StopPollCounter.h"
#include "tests/support/EveryPollAsks.h"

namespace {

TEST(StopPoll, WithoutAScopeNothingAsksAndNothingStops) {
    EXPECT_FALSE(stopPollRequested());
    EXPECT_EQ(failureCode([] { raiseIfStopRequested(__LINE__, "Test"); }), 0);
    EXPECT_EQ(failureCode([] { raiseIfStopHeard(__LINE__, "Test"); }), 0);
}

// The question is asked at once, then at most every few milliseconds however often a read polls, and
// never again once it answered Stop: the answer stays for the rest of the scope.
TEST(StopPoll, AsksAtOnceThenWhenDueAndKeepsTheStop) {
    int asked = 0;
    bool stop = false;
    const StopPollScope scope([&] {
        ++asked;
        return stop;
    });
    EXPECT_FALSE(stopPollRequested());
    EXPECT_EQ(asked, 1);
    const auto start = std::chrono::steady_clock::now();
    for (int poll = 0; poll < 100000; ++poll) stopPollRequested();
    const auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_LE(asked, 2 + static_cast<int>(elapsed / std::chrono::milliseconds(5))) << "asked on every poll";

    stop = true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(stopPollRequested());
    EXPECT_TRUE(scope.stopped());
    const int askedAtStop = asked;
    stop = false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(stopPollRequested());
    EXPECT_EQ(asked, askedAtStop);
    EXPECT_EQ(failureCode([] { raiseIfStopRequested(__LINE__, "Test"); }), result::kStopQuietly);
    EXPECT_EQ(failureCode([] { raiseIfStopHeard(__LINE__, "Test"); }), result::kStopQuietly);
}

// A question that fails cannot let the work go on as if it had been answered: the read ends as for Stop,
// and once the library has returned its caller raises the question's own failure, not Stop, so memory
// running short while the window was asked is told as such. An inner scope hands the failure outwards.
TEST(StopPoll, AQuestionThatRaisesEndsTheReadAndIsRaisedForItsOwnReason) {
    const StopPollScope scope([]() -> bool { throwFail(result::kOutOfMemory, __LINE__, "Test"); });
    EXPECT_TRUE(stopPollRequested());
    EXPECT_EQ(failureCode([] { raiseStopOrPollFailure(__LINE__, "Test"); }), result::kOutOfMemory);
    EXPECT_EQ(failureCode([] { raiseIfStopHeard(__LINE__, "Test"); }), result::kOutOfMemory);

    const StopPollScope outer([] { return false; });
    {
        const StopPollScope inner([]() -> bool { throw std::runtime_error("the window is gone"); });
        EXPECT_TRUE(stopPollRequested());
        EXPECT_THROW(raiseStopOrPollFailure(__LINE__, "Test"), std::runtime_error);
    }
    EXPECT_TRUE(outer.stopped());
    EXPECT_THROW(raiseIfStopHeard(__LINE__, "Test"), std::runtime_error);
}

TEST(StopPoll, AnAllocationThatFailsInTheQuestionIsToldAsMemoryRunningShort) {
    const StopPollScope scope([]() -> bool { throw std::bad_alloc(); });
    EXPECT_TRUE(stopPollRequested());
    EXPECT_EQ(failureCode([] { raiseStopOrPollFailure(__LINE__, "Test"); }), result::kOutOfMemory);
}

// Only the thread that put the scope there polls it; an inner scope's Stop reaches the outer one.
TEST(StopPoll, ScopesBelongToTheirThreadAndNest) {
    const StopPollScope outer([] { return false; });
    bool otherThreadHeard = true;
    {
        const StopPollScope inner([] { return true; });
        std::thread other([&] { otherThreadHeard = stopPollRequested(); });
        other.join();
        EXPECT_TRUE(stopPollRequested());
    }
    EXPECT_FALSE(otherThreadHeard);
    EXPECT_TRUE(outer.stopped());
}

// A failure handled after Stop was heard is the Stop, whatever it was told as on its way out; one
// handled without a Stop passes on as it is, and raiseIfStopHeard never asks.
TEST(StopPoll, AFailureAfterStopIsTheStop) {
    for (const bool stop : {false, true}) {
        SCOPED_TRACE(stop ? "Stop heard" : "no Stop");
        int asked = 0;
        const StopPollScope scope([&] {
            ++asked;
            return stop;
        });
        EXPECT_EQ(stopPollRequested(), stop);
        const int askedBefore = asked;
        const std::int16_t code = failureCode([] {
            try {
                throwFail(result::kOutOfMemory, __LINE__, "Test");
            } catch (const CFail&) {
                rethrowFailureOrStop(__LINE__, "Test");
            }
        });
        EXPECT_EQ(code, stop ? result::kStopQuietly : result::kOutOfMemory);
        EXPECT_EQ(failureCode([] { raiseIfStopHeard(__LINE__, "Test"); }), stop ? result::kStopQuietly : 0);
        EXPECT_EQ(asked, askedBefore);
    }
}

// A counter asks once every so many steps, steps taken at once counting as many, and the walks of a tree
// share the thread's counter: of 4096 steps, one asks, whichever walk takes them. With every poll asking,
// a Stop scripted for the n-th ask ends the loop at that poll.
TEST(StopPoll, CountersAskOnceEverySoManyStepsAndAScriptedStopEndsTheLoopAtItsPoll) {
    int asked = 0;
    const testsupport::EveryPollAsks everyPollAsks;
    const StopPollScope scope([&] { return ++asked >= 3; });
    StopPollCounter counter(10);
    for (int step = 0; step < 9; ++step) counter.step(__LINE__, "Test");
    EXPECT_EQ(asked, 0);
    counter.step(__LINE__, "Test");
    EXPECT_EQ(asked, 1);
    counter.stepBy(4, __LINE__, "Test");
    counter.stepBy(5, __LINE__, "Test");
    EXPECT_EQ(asked, 1);
    counter.stepBy(1000, __LINE__, "Test");
    EXPECT_EQ(asked, 2);

    int walkSteps = 0;
    EXPECT_EQ(failureCode([&] {
                  for (;;) {
                      ++walkSteps;
                      stepTreeWalkStopPoll(__LINE__, "Test");
                  }
              }),
              result::kStopQuietly);
    EXPECT_EQ(asked, 3);
    EXPECT_LE(walkSteps, 4096);
}

}  // namespace
