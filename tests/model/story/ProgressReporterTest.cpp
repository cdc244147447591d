/*
 * Drives a ProgressReporter with a clock the tests set by hand, and checks when a step shows a
 * status, which counter it gets and whether the sink is polled. The fixture points the millisecond
 * clock at its own `now`, so time stands still until a test moves it. stepAt runs one reporter
 * through a list of times and collects the counters handed to the callback; an empty answer means
 * that the steps were silent.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/CFail.h"
#include "model/story/ProgressReporter.h"
#include "platform/process/Clock.h"
#include "tests/model/storage/StorageTestSupport.h"
#include "tests/model/story/StoryTestSupport.h"

namespace {

using storytest::RecordingSink;

class ProgressReporterTest : public ::testing::Test {
protected:
    void SetUp() override { platform::setMillisecondClockForTesting([this] { return now; }); }
    // The clock installed in SetUp reads a member of this fixture, so it has to go before the
    // fixture does.
    void TearDown() override { platform::setMillisecondClockForTesting(nullptr); }

    // One step at each time; answers the counters the steps showed.
    std::vector<std::int32_t> stepAt(ProgressReporter& reporter, RecordingSink& sink,
                                     const std::vector<std::uint32_t>& times) {
        std::vector<std::int32_t> shown;
        for (const std::uint32_t time : times) {
            now = time;
            reporter.step(&sink, "BTest", [&](std::int32_t counter) { shown.push_back(counter); });
        }
        return shown;
    }

    std::uint32_t now = 0;
};

TEST_F(ProgressReporterTest, ShowsAtOnceThenOnlyWhenMoreThan80MillisecondsHavePassed) {
    struct Case {
        const char* title;
        std::vector<std::uint32_t> times;
        std::vector<std::int32_t> shown;
    };
    // In the second case 1081 shows 1 and restarts the interval, so 1161 is again exactly 80 away
    // and 1162 shows 2. In the last, 5 is just 21 ms after 0xFFFFFFF0, yet shows, being lower than
    // the last status time.
    const Case cases[] = {
        {"a clock that stands still shows once", {500, 500, 500, 500}, {0}},
        {"exactly 80 ms is not more than 80", {1000, 1050, 1080, 1081, 1161, 1162}, {0, 1, 2}},
        {"the interval runs from the last status, not the last step", {0, 60, 120, 180}, {0, 1}},
        {"a clock that wrapped past zero starts a new round", {0xFFFFFFF0u, 0xFFFFFFFFu, 5, 10}, {0, 1}},
    };
    for (const Case& test : cases) {
        ProgressReporter reporter;
        RecordingSink sink;
        EXPECT_EQ(stepAt(reporter, sink, test.times), test.shown) << test.title;
        EXPECT_EQ(sink.polls, static_cast<int>(test.times.size())) << test.title << ": a poll at every step";
    }
}

TEST_F(ProgressReporterTest, EachReporterKeepsItsOwnTimeAndRestartShowsAtOnce) {
    ProgressReporter story;
    ProgressReporter sheet;
    RecordingSink sink;
    EXPECT_EQ(stepAt(story, sink, {100}), std::vector<std::int32_t>{0});
    // Another walk's status a moment later does not wait for the first one's interval.
    EXPECT_EQ(stepAt(sheet, sink, {110}), std::vector<std::int32_t>{0});
    EXPECT_EQ(stepAt(story, sink, {120}), std::vector<std::int32_t>{});

    story.restart(41);
    // 130 is 30 ms after the status at 100 and would be silent without the restart.
    EXPECT_EQ(stepAt(story, sink, {130, 140}), std::vector<std::int32_t>{41});
    EXPECT_EQ(story.nextCounter(), 42);
}

TEST_F(ProgressReporterTest, StopRaisesMinus9999InTheWalkersUnitAndNoSinkDoesNothing) {
    ProgressReporter reporter;
    RecordingSink sink(3);
    int shown = 0;
    const auto step = [&](ProgressSink* target) { reporter.step(target, "BWalker", [&](std::int32_t) { ++shown; }); };
    step(&sink);
    step(&sink);
    const CFail failure = storagetest::failureOf([&] { step(&sink); });
    EXPECT_EQ(failure.error, -9999);
    EXPECT_STREQ(failure.fileName, "BWalker");
    EXPECT_EQ(sink.polls, 3);

    // With the time moved on and the reporter restarted, the missing sink is the one reason left
    // for silence.
    now += 1000;
    reporter.restart();
    step(nullptr);
    EXPECT_EQ(shown, 1);  // only the first step of all showed; the one without a sink did nothing
}

}  // namespace
