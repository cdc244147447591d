// What a conversion's reports cost the progress window: a line is set only when its text changes, the
// bar only when it moves a step, and the window is repainted at most once per 80 ms, the last change
// included, save a new phase's lines, painted together at once.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>

#include "app/windows/CProgWindow.h"
#include "platform/process/Clock.h"
#include "platform/windows/HeadlessWindowSystem.h"
#include "resources/UIStringIds.h"

namespace {

// The headless window system, counting what reaches the screen.
class CountingWindows : public platform::HeadlessWindowSystem, public platform::WindowObserver {
public:
    CountingWindows() { setObserver(this); }
    void repaint(platform::Dialog*) override { ++repaints; }
    void setProgress(platform::Dialog* dialog, std::uint16_t id, std::int32_t position, std::int32_t range) override {
        ++barChanges;
        HeadlessWindowSystem::setProgress(dialog, id, position, range);
    }
    void itemTextChanged(platform::Dialog*, const std::string&, std::uint16_t id, const std::string&) override {
        ++textChanges[id];
    }

    int repaints = 0;
    int barChanges = 0;
    std::map<std::uint16_t, int> textChanges;
};

class ProgWindowPacingTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::setWindowSystem(&windows);
        platform::setMillisecondClockForTesting([this] { return now; });
    }
    void TearDown() override {
        platform::setMillisecondClockForTesting(nullptr);
        platform::setWindowSystem(nullptr);
    }

    static void setPercent(CProgWindow& progress, std::int32_t percent) {
        const UniFormatValue values[] = {percent};
        progress.setStatus(uistring::kReadingPercent, values);
    }

    std::uint32_t now = 1000;
    CountingWindows windows;
};

TEST_F(ProgWindowPacingTest, AnUnchangedLineIsNotSetAgainAndRepaintsWaitForTheirInterval) {
    CProgWindow progress;
    platform::Dialog* dialog = progress.dialogHandle();
    const int opened = windows.repaints;
    windows.textChanges.clear();

    // A phase's first status paints the phase's lines at once, however recent the last repaint was.
    progress.setPhase(uistring::kReadingPhase);
    progress.setPhase(uistring::kReadingPhase);
    for (int i = 0; i < 1000; ++i) setPercent(progress, 40);
    EXPECT_EQ(windows.textChanges[progwindow::kStatus], 1);
    EXPECT_EQ(windows.textChanges[progwindow::kPhase], 1);
    EXPECT_EQ(windows.repaints, opened + 1);
    const int shown = windows.repaints;

    // Changes within 80 ms of the last repaint are not painted at once...
    now += 10;
    for (int percent = 41; percent <= 60; ++percent) setPercent(progress, percent);
    now += 69;
    EXPECT_EQ(progress.poll(), 0);
    EXPECT_EQ(windows.repaints, shown);
    EXPECT_EQ(windows.itemText(dialog, progwindow::kStatus), "Reading source data... 60%") << "set, if not yet painted";
    // ...but the first poll after it paints the last of them, once.
    now += 1;
    progress.poll();
    progress.poll();
    EXPECT_EQ(windows.repaints, shown + 1);

    // A change after the interval is painted at once; with nothing changed, no poll repaints.
    now += 500;
    progress.poll();
    EXPECT_EQ(windows.repaints, shown + 1);
    setPercent(progress, 61);
    EXPECT_EQ(windows.repaints, shown + 2);
}

TEST_F(ProgWindowPacingTest, TheBarIsSetOnlyWhenItMovesAStep) {
    CProgWindow progress;
    platform::Dialog* dialog = progress.dialogHandle();
    windows.barChanges = 0;
    constexpr std::int32_t kCells = 1'000'000;
    for (std::int32_t cell = 0; cell <= kCells; ++cell) progress.setBar(cell, kCells);
    EXPECT_EQ(windows.barChanges, progwindow::kBarSteps + 1);
    EXPECT_EQ(windows.itemProgress(dialog, progwindow::kBar), std::make_pair(kCells, kCells)) << "the end is shown";
    progress.setBar(3, 7);
    EXPECT_EQ(windows.itemProgress(dialog, progwindow::kBar), std::make_pair(3, 7)) << "a new range is shown at once";
    progress.resetBar();
    EXPECT_EQ(windows.itemProgress(dialog, progwindow::kBar), std::make_pair(0, 7));
}

}  // namespace
