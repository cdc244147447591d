// The program started on the test's X server as a terminal or a script starts it on a desktop: with
// files, its windows show and its standard streams tell what they say, as a start without a display
// tells it; and started without files, the main window's Ctrl+Shift+2 shows the guided tour itself
// rather than the first start's question whether to take it.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <string>
#include <vector>

#include "engine/Preferences.h"
#include "tests/desktop/ProgramOnTheDisplay.h"

namespace {

class StartedFromATerminalOnADisplayTest : public desktoptest::ProgramOnTheDisplayTest {
protected:
    // The first start is over, nothing converted is opened, and no summary is asked for.
    void prepare() {
        Preferences preferences{};
        clearPreferences(preferences);
        preferences.notifyFlags = 0;
        preferences.wordProcessing.openMode = kOpenNever;
        preferences.spreadsheet.openMode = kOpenNever;
        savePreferences(preferences);
        ASSERT_TRUE(testsupport::writeBytes(configFolder() + "Vostrandimeko.1st", ""));
    }
};

// The failure of a batch shows in its message window, and the same words are on standard error while
// the window waits: a person at the terminal, or a script, reads them without looking at the screen.
TEST_F(StartedFromATerminalOnADisplayTest, AFailureIsToldOnStandardErrorWhileItsWindowShows) {
    prepare();
    ASSERT_TRUE(testsupport::writeBytes(temporary.file("broken.docx"), "not a package"));
    ASSERT_TRUE(testsupport::writeBytes(temporary.file("letter.xml"), desktoptest::kLetter));
    start({temporary.file("broken.docx"), temporary.file("letter.xml")});
    ASSERT_TRUE(apptest::eventually([&] { return windows.shows("Message") || !running(); }))
        << "no message window; shown:" << shownTitles() << "\n" << output();
    ASSERT_TRUE(running()) << "the program ended without waiting on its message: " << output();
    ASSERT_TRUE(apptest::eventually([&] { return output().find("broken.docx") != std::string::npos; }))
        << "standard error says nothing of the failed file while its window shows: " << output();
    const std::string told = output();
    EXPECT_NE(told.find("Could not convert the file '" + temporary.file("broken.docx") + "'"), std::string::npos) << told;
    EXPECT_EQ(told.find("letter.xml"), std::string::npos) << "only the failed file is named: " << told;
    // Return answers the message (its OK), and the program ends with the batch's status.
    ASSERT_TRUE(windows.pressKeys("Message", {XK_Return})) << output();
    ASSERT_TRUE(ends()) << output();
    EXPECT_EQ(status, 1) << output();
    EXPECT_TRUE(std::filesystem::exists(temporary.file("letter.rtf")));
}

// Ctrl+Shift+2 in the main window: the tour's pages at once, never the question of the first start.
TEST_F(StartedFromATerminalOnADisplayTest, CtrlShift2ShowsTheGuidedTour) {
    prepare();
    start({});
    ASSERT_TRUE(apptest::eventually([&] { return windows.shows("Vostrandimeko") || !running(); }))
        << "no main window; shown:" << shownTitles() << "\n" << output();
    // The window is given the keyboard once it has drawn; the keys go as one chord, through a connection
    // of the test's own.
    ASSERT_TRUE(windows.pressKeys("Vostrandimeko", {})) << "the main window never drew: " << output();
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    const std::vector<KeySym> chord = {XK_Control_L, XK_Shift_L, XK_2};
    for (const KeySym key : chord) XTestFakeKeyEvent(display, XKeysymToKeycode(display, key), True, CurrentTime);
    for (auto key = chord.rbegin(); key != chord.rend(); ++key) {
        XTestFakeKeyEvent(display, XKeysymToKeycode(display, *key), False, CurrentTime);
    }
    XSync(display, False);
    XCloseDisplay(display);
    ASSERT_TRUE(apptest::eventually([&] { return windows.shows("Guided tour") || windows.shows("Message"); }))
        << "nothing showed; shown:" << shownTitles() << "\n" << output();
    EXPECT_TRUE(windows.shows("Guided tour")) << "shown:" << shownTitles();
    EXPECT_FALSE(windows.shows("Message")) << "the question was asked instead";
    // Escape is the tour's Cancel: the main window is back, and the program still runs.
    ASSERT_TRUE(windows.pressKeys("Guided tour", {XK_Escape})) << output();
    EXPECT_TRUE(apptest::eventually([&] { return !windows.shows("Guided tour"); })) << "shown:" << shownTitles();
    EXPECT_TRUE(running()) << output();
}

}  // namespace
