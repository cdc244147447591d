// One running program per user and display. A second start without files brings the running main
// window forward instead of opening a second one beside it; and a running program follows the
// preferences file that another run saved, and never writes back what it did not change.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/Preferences.h"
#include "tests/desktop/ProgramOnTheDisplay.h"

namespace {

namespace fs = std::filesystem;
using apptest::eventually;

// A window of the test's own over the whole screen, as another program's window would lie over the
// program's: the window that comes forward lies above it in the server's stacking order.
class ScreenCoveringWindow {
public:
    ScreenCoveringWindow() : display(XOpenDisplay(nullptr)) {
        if (display == nullptr) return;
        const int screen = DefaultScreen(display);
        window = XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0,
                                     static_cast<unsigned>(DisplayWidth(display, screen)),
                                     static_cast<unsigned>(DisplayHeight(display, screen)), 0, 0,
                                     WhitePixel(display, screen));
        XStoreName(display, window, "Covering window");
        XMapRaised(display, window);
        XSync(display, False);
    }
    ~ScreenCoveringWindow() {
        if (display == nullptr) return;
        XDestroyWindow(display, window);
        XCloseDisplay(display);
    }
    ScreenCoveringWindow(const ScreenCoveringWindow&) = delete;
    ScreenCoveringWindow& operator=(const ScreenCoveringWindow&) = delete;

    void raise() {
        XRaiseWindow(display, window);
        XSync(display, False);
    }

    // Whether the top-level window with the title lies above this one.
    bool isBelow(const std::string& title) {
        Window root = 0;
        Window parent = 0;
        Window* children = nullptr;
        unsigned count = 0;
        if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) == 0) return false;
        // Bottom first: the last of them is on top.
        int covering = -1;
        int titled = -1;
        for (unsigned i = 0; i < count; ++i) {
            if (children[i] == window) covering = static_cast<int>(i);
            char* name = nullptr;
            if (XFetchName(display, children[i], &name) != 0 && name != nullptr) {
                if (title == name) titled = static_cast<int>(i);
                XFree(name);
            }
        }
        if (children != nullptr) XFree(children);
        return covering >= 0 && titled > covering;
    }

private:
    Display* display = nullptr;
    Window window = 0;
};

class OneProgramPerDisplayTest : public desktoptest::ProgramOnTheDisplayTest {
protected:
    void SetUp() override {
        ProgramOnTheDisplayTest::SetUp();
        if (IsSkipped()) return;
        // No tour, nothing opened after a conversion, no summary that waits for a click.
        Preferences preferences{};
        clearPreferences(preferences);
        preferences.wordProcessing.openMode = kOpenNever;
        preferences.spreadsheet.openMode = kOpenNever;
        savePreferences(preferences);
        ASSERT_TRUE(testsupport::writeBytes(configFolder() + "Vostrandimeko.1st", ""));
        // Later starts run on the same display and runtime folder as the first.
        environment = {"XDG_RUNTIME_DIR=" + temporary.path() + "runtime", "DISPLAY=" + variable("DISPLAY"),
                       "XAUTHORITY=" + variable("XAUTHORITY"), "VOSTRANDIMEKO_WINDOWS=desktop"};
    }

    int mainWindowsShown() {
        const std::vector<std::string> titles = windows.shownTitles();
        return static_cast<int>(std::count(titles.begin(), titles.end(), std::string("Vostrandimeko")));
    }

    Preferences preferencesOnDisk() {
        Preferences read{};
        clearPreferences(read);
        const std::string bytes = testsupport::readBytes(configFolder() + "Vostrandimeko (3).ini");
        EXPECT_EQ(decodePreferences(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                    static_cast<std::int32_t>(bytes.size()), read), 0);
        return read;
    }

    static std::string variable(const char* name) {
        const char* value = std::getenv(name);
        return value != nullptr ? value : "";
    }
};

TEST_F(OneProgramPerDisplayTest, ASecondStartWithoutFilesBringsTheRunningWindowForward) {
    start({});
    ASSERT_TRUE(eventually([&] { return windows.drawn("Vostrandimeko"); })) << output();
    ScreenCoveringWindow covering;
    covering.raise();
    ASSERT_FALSE(covering.isBelow("Vostrandimeko"));

    const apptest::RunResult second = run({});
    EXPECT_EQ(second.status, 0) << second.errors;
    EXPECT_NE(second.output.find("Vostrandimeko already runs here; its window was brought forward."), std::string::npos)
        << second.output << second.errors;
    EXPECT_TRUE(eventually([&] { return covering.isBelow("Vostrandimeko"); })) << "the running window stayed behind";
    EXPECT_EQ(mainWindowsShown(), 1) << "titles:" << shownTitles();
    EXPECT_TRUE(running()) << output();
}

TEST_F(OneProgramPerDisplayTest, ARunningProgramConvertsWithTheChoiceAnotherRunSavedAndQuitsWithoutUndoingIt) {
    start({});
    ASSERT_TRUE(eventually([&] { return windows.drawn("Vostrandimeko"); })) << output();

    // Another run's save: documents to Text from now on.
    Preferences chosen = preferencesOnDisk();
    std::snprintf(chosen.wordProcessing.convertTo, sizeof chosen.wordProcessing.convertTo, "%s", "Text");
    savePreferences(chosen);

    ASSERT_TRUE(testsupport::writeBytes(temporary.file("letter.xml"), desktoptest::kLetter));
    const apptest::RunResult later = run({temporary.file("letter.xml")});
    EXPECT_EQ(later.status, 0) << later.errors;
    EXPECT_TRUE(eventually([&] { return fs::exists(temporary.file("letter.txt")); }))
        << "not converted to Text: " << output();
    EXPECT_FALSE(fs::exists(temporary.file("letter.rtf")));

    ::kill(pid, SIGTERM);
    ASSERT_TRUE(ends()) << output();
    const Preferences kept = preferencesOnDisk();
    EXPECT_STREQ(kept.wordProcessing.convertTo, "Text") << "the running program wrote its old choice back";
    EXPECT_STREQ(kept.spreadsheet.convertTo, "CSV");
    EXPECT_EQ(kept.wordProcessing.openMode, kOpenNever);
}

}  // namespace
