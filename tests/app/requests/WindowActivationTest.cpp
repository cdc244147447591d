// A start without files asks the program that runs for this user and display to bring its window
// forward, with its activation token; a program without a window answers so, and with none running the
// start opens its own.
#include "app/requests/WindowActivation.h"

#include <gtest/gtest.h>

#include <string>

#include "app/requests/DDEServer.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TemporaryFolder.h"

namespace {

// The server and the asking start meet through XDG_RUNTIME_DIR, which points at a fresh folder
// here, so that a copy of the program already running for this user does not answer in the
// server's place.
class WindowActivationTest : public ::testing::Test {
protected:
    // runtime is declared before runtimeFolder, so its path exists by the time the variable is set
    // from it.
    WindowActivationTest() : runtimeFolder("XDG_RUNTIME_DIR", runtime.path().c_str()) {}

    // What a later start learns: the server answers on its own thread.
    static ActivationResult askWhileServing(const std::string& token) { return activateRunningProgram(token); }

    testsupport::TemporaryFolder runtime;
    testsupport::ScopedEnvironment runtimeFolder;
    // Declared last and therefore destroyed first, while the folder and the variable still stand.
    // It does not listen until a test calls start.
    CDDEServer server{nullptr};
};

// The fixture's server exists but is not started, so nobody answers. The empty sentence means that
// the start has nothing to tell the user.
TEST_F(WindowActivationTest, NothingRunningLeavesTheStartToOpenItsWindow) {
    EXPECT_EQ(activateRunningProgram("token"), ActivationResult::noneRunning);
    EXPECT_EQ(activationSentence(ActivationResult::noneRunning), u"");
}

// Requests do not queue: a later token replaces one not yet taken, and taking it clears the
// request. After two starts the first take gives second_TIME2 and the next returns false.
TEST_F(WindowActivationTest, AProgramWithItsWindowsTakesTheLastTokenOnce) {
    server.setShowsWindows(true);
    ASSERT_TRUE(server.start());
    EXPECT_EQ(askWhileServing("first_TIME1"), ActivationResult::broughtForward);
    EXPECT_EQ(askWhileServing("second_TIME2"), ActivationResult::broughtForward);
    std::string token;
    ASSERT_TRUE(server.takeActivation(token));
    EXPECT_EQ(token, "second_TIME2") << "the window comes forward once, for the latest start";
    EXPECT_FALSE(server.takeActivation(token));

    // An empty token is still a request: takeActivation returns true, and only its result tells
    // this apart from no request at all.
    EXPECT_EQ(askWhileServing(""), ActivationResult::broughtForward);
    ASSERT_TRUE(server.takeActivation(token));
    EXPECT_EQ(token, "");
    EXPECT_EQ(activationSentence(ActivationResult::broughtForward),
              u"Vostrandimeko already runs here; its window was brought forward.");
}

TEST_F(WindowActivationTest, AProgramWithoutAWindowSaysSoAndTakesNothing) {
    server.setShowsWindows(false);
    ASSERT_TRUE(server.start());
    EXPECT_EQ(askWhileServing("token"), ActivationResult::runsWithoutWindow);
    std::string token;
    // The start was answered, yet no request is kept for a window to take up later.
    EXPECT_FALSE(server.takeActivation(token));
    EXPECT_EQ(activationSentence(ActivationResult::runsWithoutWindow), u"Vostrandimeko already runs here without a window.");
}

TEST_F(WindowActivationTest, TheTokenComesFromTheDesktopsVariablesWaylandsFirst) {
    struct TokenCase {
        const char* what;
        const char* xdgActivationToken;
        const char* desktopStartupId;
        const char* expected;
    };
    // Null stands for a variable that is not set, while the last row sets it to an empty string;
    // both fall back to DESKTOP_STARTUP_ID.
    const TokenCase cases[] = {
        {"neither", nullptr, nullptr, ""},
        {"X's startup id", nullptr, "xterm-1_TIME5", "xterm-1_TIME5"},
        {"Wayland's token", "wl-token", nullptr, "wl-token"},
        {"both: Wayland's", "wl-token", "xterm-1_TIME5", "wl-token"},
        {"an empty Wayland token: X's", "", "xterm-1_TIME5", "xterm-1_TIME5"},
    };
    for (const TokenCase& c : cases) {
        const testsupport::ScopedEnvironment wayland("XDG_ACTIVATION_TOKEN", c.xdgActivationToken);
        const testsupport::ScopedEnvironment x11("DESKTOP_STARTUP_ID", c.desktopStartupId);
        EXPECT_EQ(activationTokenFromEnvironment(), c.expected) << c.what;
    }
}

}  // namespace
