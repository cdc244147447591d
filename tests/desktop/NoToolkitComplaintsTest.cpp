// The program on the test's X server, as a person meets it on a first start: the question that offers
// the tour, the main window, the preferences window. The toolkit has nothing to complain about on
// standard error meanwhile (a control given less room than it needs makes GTK print a critical line).
#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/shell/Display.h"
#include "tests/app/ProgramRunSupport.h"
#include "tests/desktop/OtherProgramWindows.h"

namespace {

namespace fs = std::filesystem;

using apptest::eventually;

std::string variable(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

class NoToolkitComplaintsTest : public apptest::ProgramRunTest {
protected:
    void SetUp() override {
        if (!platform::displayAvailable() || !windows.connected()) GTEST_SKIP() << "no display (run through xvfb-run)";
    }
    void TearDown() override {
        if (!pid.empty()) std::system(("kill -KILL " + pid + " 2>/dev/null").c_str());
    }

    // The program without files, on the display, in a home of its own: its first start.
    void start() {
        const std::string pidFile = temporary.file("running.pid");
        const std::string runtime = temporary.path() + "runtime";
        fs::create_directories(runtime);
        fs::permissions(runtime, fs::perms::owner_all);
        const std::string command =
            "cd '" + temporary.path() + "' && (env -i HOME='" + home() + "' XDG_CONFIG_HOME='" + configFolder() +
            "' XDG_CACHE_HOME='" + home() + "cache' PATH=/usr/bin:/bin XDG_RUNTIME_DIR='" + runtime + "' DISPLAY='" +
            variable("DISPLAY") + "' XAUTHORITY='" + variable("XAUTHORITY") + "' ASAN_OPTIONS='" +
            variable("ASAN_OPTIONS") + "' UBSAN_OPTIONS='" + variable("UBSAN_OPTIONS") + "' LSAN_OPTIONS='" +
            variable("LSAN_OPTIONS") + "' VOSTRANDIMEKO_WINDOWS=desktop '" + VDK_PROGRAM + "' >'" +
            temporary.file("running.log") + "' 2>&1 </dev/null & echo $! >'" + pidFile + "')";
        ASSERT_EQ(std::system(command.c_str()), 0);
        ASSERT_TRUE(eventually([&] { return fs::exists(pidFile) && testsupport::readBytes(pidFile).size() > 1; }));
        pid = testsupport::readBytes(pidFile);
        while (!pid.empty() && (pid.back() == '\n' || pid.back() == ' ')) pid.pop_back();
    }

    // Tells the program to end and waits until it has: all it wrote is in the log then.
    bool end() {
        std::system(("kill -TERM " + pid + " 2>/dev/null").c_str());
        const bool ended = eventually([&] { return std::system(("kill -0 " + pid + " 2>/dev/null").c_str()) != 0; });
        if (ended) pid.clear();
        return ended;
    }

    std::string log() const { return testsupport::readBytes(temporary.file("running.log")); }

    desktoptest::OtherProgramWindows windows;
    std::string pid;
};

TEST_F(NoToolkitComplaintsTest, TheFirstRunQuestionAndThePreferencesShowWithoutACriticalLine) {
    start();
    ASSERT_TRUE(eventually([&] { return windows.shows("Message"); })) << "the first-run question never showed: " << log();
    ASSERT_TRUE(windows.close("Message"));
    ASSERT_TRUE(eventually([&] { return windows.shows("Vostrandimeko") && !windows.shows("Message"); }));
    // Edit > Preferences... from the keyboard: the menu bar, the second menu, its last item.
    ASSERT_TRUE(windows.pressKeys("Vostrandimeko", {XK_F10, XK_Right, XK_Up, XK_Return}));
    ASSERT_TRUE(eventually([&] { return windows.shows("Preferences"); })) << "the preferences never showed: " << log();
    ASSERT_TRUE(windows.close("Preferences"));
    ASSERT_TRUE(eventually([&] { return !windows.shows("Preferences"); }));
    ASSERT_TRUE(end()) << "the program did not end on SIGTERM";
    const std::string written = log();
    EXPECT_EQ(written.find("-CRITICAL"), std::string::npos) << written;
}

}  // namespace
