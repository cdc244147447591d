// A poller that tells something in a modal window from inside its own service (a message that converted
// files could not be opened) waits in that window's loop. The other pollers go on being serviced while
// it waits (the files of later starts are still answered), and the poller that waits is not entered
// again. The program's loop here is the toolkit's own, as in the toolkit's modal loops, so the pollers
// are serviced only by the window system's clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include <wx/evtloop.h>
#include <wx/timer.h>

#include "tests/desktop/DesktopWindowTestSupport.h"

namespace {

// How many services of the other poller show that it is serviced while the window waits.
constexpr int kServicesWhileTheWindowWaits = 5;

// The poller that shows a window, the first time it is serviced, until told to end it.
class TellsInAWindow : public platform::LoopPoller {
public:
    void service() override {
        ++depth;
        deepest = std::max(deepest, depth);
        if (!told) {
            told = true;
            platform::DialogTemplate form;
            form.name = "PollersMessage";
            form.title = "A poller's message";
            form.width = 160;
            form.height = 40;
            form.controls.push_back({1, platform::ControlKind::text, "Waiting while the others are serviced.", 7, 7, 146, 12});
            platform::windowSystem()->runModalDialog(form, nullptr, &TellsInAWindow::procedure,
                                                    reinterpret_cast<std::intptr_t>(this));
            window = nullptr;
            windowEnded = true;
        }
        --depth;
    }

    static std::int32_t procedure(platform::Dialog* dialog, std::uint32_t message, std::uintptr_t, std::intptr_t parameter) {
        if (message == platform::windowmessage::kInitDialog) reinterpret_cast<TellsInAWindow*>(parameter)->window = dialog;
        return 0;
    }

    platform::Dialog* window = nullptr;  // while it shows
    bool told = false;
    bool windowEnded = false;
    int depth = 0;
    int deepest = 0;
};

// The poller that counts its services while the other's window shows, and then ends that window.
class CountsWhileItWaits : public platform::LoopPoller {
public:
    explicit CountsWhileItWaits(TellsInAWindow& teller) : teller(teller) {}
    void service() override {
        if (teller.window == nullptr) return;
        if (++servicesWhileWaiting == kServicesWhileTheWindowWaits) platform::windowSystem()->endDialog(teller.window, 1);
    }

    TellsInAWindow& teller;
    int servicesWhileWaiting = 0;
};

class PollersUnderAModalWindowTest : public desktoptest::DesktopWindowSystemTest {};

TEST_F(PollersUnderAModalWindowTest, APollersWindowKeepsTheOtherPollersServicedAndItselfNotEnteredAgain) {
    TellsInAWindow teller;
    CountsWhileItWaits counter(teller);
    desktop->addPoller(&teller);
    desktop->addPoller(&counter);
    wxGUIEventLoop loop;
    // A window that nothing ends is ended after a minute, so that a failure does not hang the run.
    bool gaveUp = false;
    wxTimer lastResort;
    lastResort.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        gaveUp = true;
        if (teller.window != nullptr) desktop->endDialog(teller.window, 0);
    });
    lastResort.StartOnce(60 * 1000);
    wxTimer ended;
    ended.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        if (teller.windowEnded) loop.ScheduleExit();
    });
    ended.Start(20);
    loop.Run();
    desktop->removePoller(&counter);
    desktop->removePoller(&teller);

    EXPECT_FALSE(gaveUp) << "the window waited a minute: serviced " << counter.servicesWhileWaiting << " times meanwhile";
    EXPECT_EQ(counter.servicesWhileWaiting, kServicesWhileTheWindowWaits);
    EXPECT_EQ(teller.deepest, 1) << "the poller whose window waited was entered again";
}

}  // namespace
