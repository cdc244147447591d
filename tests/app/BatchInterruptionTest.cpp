// A batch ended from outside: once Ctrl-C, SIGTERM or SIGHUP is noted every poll answers Stop, and the
// notice names the file in hand as the engines named it. The handling of the signals themselves (a
// second Ctrl-C ends the program, a repeated SIGTERM does not, an ignored SIGHUP stays ignored) runs in
// child processes.
#include "app/BatchInterruption.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "foundation/text/PascalWString.h"
#include "platform/process/Interrupt.h"
#include "platform/process/StopWatchdog.h"
#include "resources/UIStringIds.h"
#include "tests/support/RecordingProgress.h"

namespace {

using testsupport::RecordingProgressWindows;

constexpr int kWatchedSignals[] = {SIGINT, SIGTERM, SIGHUP};

// The watched signals handled as by default while it lives, whatever the test run was started with
// (under nohup SIGHUP comes ignored, and an ignored signal stays ignored).
class DefaultSignalHandling {
public:
    DefaultSignalHandling() {
        for (std::size_t i = 0; i < std::size(kWatchedSignals); ++i) {
            struct sigaction byDefault {};
            byDefault.sa_handler = SIG_DFL;
            sigaction(kWatchedSignals[i], &byDefault, &earlier[i]);
        }
    }
    ~DefaultSignalHandling() {
        for (std::size_t i = 0; i < std::size(kWatchedSignals); ++i) sigaction(kWatchedSignals[i], &earlier[i], nullptr);
    }
    DefaultSignalHandling(const DefaultSignalHandling&) = delete;
    DefaultSignalHandling& operator=(const DefaultSignalHandling&) = delete;

private:
    struct sigaction earlier[std::size(kWatchedSignals)];
};

// The signals watched while it lives.
class WatchedInterrupt {
public:
    WatchedInterrupt() { platform::watchInterrupt(); }
    ~WatchedInterrupt() { platform::stopWatchingInterrupt(); }
    WatchedInterrupt(const WatchedInterrupt&) = delete;
    WatchedInterrupt& operator=(const WatchedInterrupt&) = delete;

private:
    DefaultSignalHandling byDefault;
};

// A batch's progress window opened through the interruption, the signals watched while it lives.
struct WatchedBatch {
    WatchedBatch() : window(interruption.openProgressWindow()) {}
    WatchedBatch(const WatchedBatch&) = delete;
    WatchedBatch& operator=(const WatchedBatch&) = delete;

    // Names the file in hand on the line as the engines name it: a PascalWString and its format.
    void nameFile(std::uint16_t line, const char16_t* file, const char* format = "Word 2007") {
        const PascalWString name = makePascal(file);
        const UniFormatValue values[] = {name, format};
        window->setFileLine(line, values);
    }
    void close() { interruption.closeProgressWindow(window); }

    RecordingProgressWindows shown;
    BatchInterruption interruption{shown};
    WatchedInterrupt watched;
    ProgressWindow* window;
};

TEST(BatchInterruptionTest, EachSignalStopsTheBatchAtEveryPollFromThenOn) {
    const struct {
        int signal;
        const char* name;
    } cases[] = {{SIGINT, "SIGINT"}, {SIGTERM, "SIGTERM"}, {SIGHUP, "SIGHUP"}};
    for (const auto& item : cases) {
        WatchedBatch batch;
        ASSERT_NE(batch.window, nullptr);
        EXPECT_EQ(batch.window->poll(), 0) << item.name;
        batch.shown.window.stopRequested = 1;
        EXPECT_EQ(batch.window->poll(), 1) << item.name << ": the window's own Stop still stops";
        EXPECT_FALSE(batch.interruption.endedBatch()) << item.name << ": but it was no request from outside";
        batch.shown.window.stopRequested = 0;

        std::raise(item.signal);
        EXPECT_EQ(batch.window->poll(), 1) << item.name;
        batch.window->clearStop();
        EXPECT_EQ(batch.window->poll(), 1) << item.name << ": the next file stops too";
        EXPECT_TRUE(batch.interruption.endedBatch()) << item.name;
        EXPECT_EQ(batch.interruption.endNotice(), std::string("The batch was ended by ") + item.name + ".");
        batch.close();
        EXPECT_EQ(batch.shown.closed, 1) << item.name;
        EXPECT_EQ(batch.shown.window.polls, 4) << item.name << ": every poll reaches the window";
    }
}

// The file in hand is the one the engines named last: the document while it is read, the converted
// file once the export names it; nothing between two files.
TEST(BatchInterruptionTest, TheNoticeNamesTheFileInHand) {
    enum class Shown { phase, fileLine, fileDone };
    struct Step {
        Shown shown;
        std::uint16_t id;
        const char16_t* name;
    };
    const Step readPhase{Shown::phase, uistring::kReadingPhase, nullptr};
    const Step readFile{Shown::fileLine, uistring::kReadingFileLine, u"report.docx"};
    const Step writePhase{Shown::phase, uistring::kWritingPhase, nullptr};
    const Step writeFile{Shown::fileLine, uistring::kWritingFileLine, u"report.rtf"};
    const Step reading[] = {readPhase, readFile};
    const Step writingUnnamed[] = {readPhase, readFile, writePhase};
    const Step writing[] = {readPhase, readFile, writePhase, writeFile};
    const Step converted[] = {writePhase, writeFile, {Shown::fileDone, 0, nullptr}};
    const struct {
        const char* what;
        std::span<const Step> steps;
        const char* notice;
    } cases[] = {
        {"reading", reading, "The file 'report.docx' was not converted: the batch was ended by SIGTERM."},
        {"writing, the converted file not named yet", writingUnnamed,
         "The file 'report.docx' was not converted: the batch was ended by SIGTERM."},
        {"writing", writing, "The file 'report.rtf' was not written: the batch was ended by SIGTERM."},
        {"between two files", converted, "The batch was ended by SIGTERM."},
    };
    for (const auto& item : cases) {
        WatchedBatch batch;
        ASSERT_NE(batch.window, nullptr);
        batch.window->setCount(1);
        for (const Step& step : item.steps) {
            // The engines name the file as a PascalWString.
            const PascalWString name = makePascal(step.name != nullptr ? step.name : u"");
            const UniFormatValue values[] = {name, "Word 2007"};
            if (step.shown == Shown::phase) batch.window->setPhase(step.id);
            if (step.shown == Shown::fileLine) batch.window->setFileLine(step.id, values);
            if (step.shown == Shown::fileDone) batch.window->decrementCount();
        }
        EXPECT_EQ(batch.interruption.endNotice(), "") << item.what << ": nothing ended the batch yet";
        EXPECT_EQ(batch.window->stopCause(), nullptr) << item.what;
        std::raise(SIGTERM);
        EXPECT_EQ(batch.window->poll(), 1) << item.what;
        // The batch's log tells what stopped it.
        EXPECT_STREQ(batch.window->stopCause(), "SIGTERM") << item.what;
        // What follows the first Stop (the task's moving on) changes nothing of what is told.
        batch.window->setCount(0);
        EXPECT_EQ(batch.interruption.endNotice(), item.notice) << item.what;
        batch.close();
    }
}

// A request heard only as the batch closes its window (it waited in a chooser, with no poll after) ended
// the file in hand; one that came once the last file was done ended nothing, and the status stays 0.
TEST(BatchInterruptionTest, ARequestAsTheWindowClosesEndsOnlyAFileInHand) {
    const struct {
        bool fileDone;
        bool ended;
    } cases[] = {{false, true}, {true, false}};
    for (const auto& item : cases) {
        WatchedBatch batch;
        ASSERT_NE(batch.window, nullptr);
        batch.nameFile(uistring::kReadingFileLine, u"report.docx");
        if (item.fileDone) batch.window->incrementCount();
        std::raise(SIGTERM);
        batch.close();
        EXPECT_EQ(batch.interruption.endedBatch(), item.ended) << "file done: " << item.fileDone;
    }
}

// A request heard as the file in hand finishes (its output already in place, its memory being freed)
// ended nothing of it: the task counts it down as converted, and the batch is ended only when a later
// poll hears the request again, before the next file.
TEST(BatchInterruptionTest, ARequestHeardAsTheFileFinishesEndsOnlyWhatALaterPollStops) {
    const struct {
        const char* what;
        bool laterPoll;
        const char* notice;
    } cases[] = {{"the last file", false, ""}, {"a file before another", true, "The batch was ended by SIGTERM."}};
    for (const auto& item : cases) {
        WatchedBatch batch;
        ASSERT_NE(batch.window, nullptr);
        batch.window->setCount(2);
        batch.window->setPhase(uistring::kWritingPhase);
        batch.nameFile(uistring::kWritingFileLine, u"report.rtf", "RTF");
        std::raise(SIGTERM);
        EXPECT_EQ(batch.window->poll(), 1) << item.what;
        batch.window->decrementCount();
        if (item.laterPoll) {
            EXPECT_EQ(batch.window->poll(), 1) << item.what;
        }
        batch.close();
        EXPECT_EQ(batch.interruption.endedBatch(), item.laterPoll) << item.what;
        EXPECT_EQ(batch.interruption.endNotice(), item.notice) << item.what;
    }
}

// The windows the batch sees show what the engines tell them.
TEST(BatchInterruptionTest, TheWindowShowsWhatItIsTold) {
    WatchedBatch batch;
    ASSERT_NE(batch.window, nullptr);
    batch.window->setCaption(uistring::kRemainingCaption);
    batch.window->setCount(2);
    batch.window->setPhase(uistring::kReadingPhase);
    batch.nameFile(uistring::kReadingFileLine, u"a.docx");
    batch.window->decrementCount();
    batch.window->bringToFront();
    batch.close();
    EXPECT_EQ(batch.shown.opened, 1);
    EXPECT_EQ(batch.shown.closed, 1);
    EXPECT_EQ(batch.shown.window.events,
              (std::vector<std::string>{"caption " + std::to_string(uistring::kRemainingCaption),
                                        "phase " + std::to_string(uistring::kReadingPhase), "file a.docx\n(Word 2007)",
                                        "front"}));
    EXPECT_EQ(batch.shown.window.counts, (std::vector<std::int32_t>{2, 1}));
}

// In a child process, since a second Ctrl-C ends the process it reaches. A press comes later than the
// half second in which copies of one press are taken as that press.
TEST(InterruptSignalsDeathTest, ASecondCtrlCEndsTheProgramAtOnce) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            WatchedInterrupt watched;
            std::raise(SIGINT);
            if (!platform::interruptRequested()) std::_Exit(2);
            std::this_thread::sleep_for(std::chrono::milliseconds(600));
            std::raise(SIGINT);
            std::_Exit(0);
        },
        ::testing::KilledBySignal(SIGINT), "");
}

// `timeout` and `make` pass one press on to the program and then to their process group, so it arrives
// twice at once: that is one request, which the batch ends with its report. A SIGTERM given to the group
// the same way was always only noted.
TEST(InterruptSignalsDeathTest, OnePressArrivingTwiceAtOnceIsOneRequest) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            WatchedInterrupt watched;
            std::raise(SIGINT);
            std::raise(SIGINT);
            std::raise(SIGINT);
            const char* name = platform::interruptSignalName();
            std::_Exit(name != nullptr && std::string(name) == "SIGINT" ? 0 : 3);
        },
        ::testing::ExitedWithCode(0), "");
}

// A repeated SIGTERM or SIGHUP, or the one after the other, is the request already noted: the batch
// still ends at its next step and removes its files. The first one is the one named.
TEST(InterruptSignalsDeathTest, RepeatedTerminationRequestsAreOnlyNoted) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            WatchedInterrupt watched;
            for (const int signal : {SIGTERM, SIGTERM, SIGHUP, SIGHUP, SIGTERM}) std::raise(signal);
            const char* name = platform::interruptSignalName();
            std::_Exit(name != nullptr && std::string(name) == "SIGTERM" ? 0 : 3);
        },
        ::testing::ExitedWithCode(0), "");
}

// Started under nohup (SIGHUP ignored), the program keeps running when its terminal goes away; and once
// the batch is over each signal is handled as it was before.
TEST(InterruptSignalsTest, AnIgnoredSignalStaysIgnoredAndTheEarlierHandlingComesBack) {
    const DefaultSignalHandling byDefault;
    std::signal(SIGHUP, SIG_IGN);
    platform::watchInterrupt();
    std::raise(SIGHUP);
    EXPECT_FALSE(platform::interruptRequested());
    platform::stopWatchingInterrupt();
    for (const int signal : kWatchedSignals) {
        struct sigaction now {};
        sigaction(signal, nullptr, &now);
        EXPECT_EQ(now.sa_handler, signal == SIGHUP ? SIG_IGN : SIG_DFL) << signal;
    }
}

}  // namespace

// While the program's windows keep a watchdog for the whole run, a batch's joins it. A batch that a
// request ended makes the program end as a stopped batch should the last resort end it, and until the
// program tells the batch's line the last resort tells it: the line is not lost when the program is stuck
// after the batch.
TEST(InterruptSignalsDeathTest, TheProgramsLastResortTellsTheLineOfTheBatchARequestEnded) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto stuckAfterTheBatch = [] {
        const auto program = platform::startStopWatchdog(&platform::interruptRequested,
                                                         &platform::interruptSignalName, 0);
        WatchedBatch batch;
        batch.nameFile(uistring::kReadingFileLine, u"report.docx");
        std::raise(SIGTERM);
        batch.window->poll();
        batch.close();
        std::this_thread::sleep_for(std::chrono::minutes(1));
        std::_Exit(99);
    };
    EXPECT_EXIT(stuckAfterTheBatch(), ::testing::ExitedWithCode(1),
                "The file 'report.docx' was not converted: the batch was ended by SIGTERM.\n");
}
