// Two real programs on the test's X server: one running with its windows, whose first-run question and
// then About box are open when a later start hands it a file. The later start is answered at once and
// ends; the running program converts the file once the window is closed.
#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "engine/Preferences.h"
#include "platform/shell/Display.h"
#include "tests/app/ProgramRunSupport.h"
#include "tests/desktop/OtherProgramWindows.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kDocument = "<?xml version=\"1.0\"?>\n"
                                  "<w:wordDocument xmlns:w=\"http://schemas.microsoft.com/office/word/2003/wordml\">"
                                  "<w:body><w:p><w:r><w:t>Handed over</w:t></w:r></w:p></w:body></w:wordDocument>";

using apptest::eventually;

class HandOverToARunningProgramTest : public apptest::ProgramRunTest {
protected:
    void SetUp() override {
        if (!platform::displayAvailable() || !windows.connected()) GTEST_SKIP() << "no display (run through xvfb-run)";
        runtime = temporary.path() + "runtime";
        fs::create_directories(runtime);
        fs::permissions(runtime, fs::perms::owner_all);
        // The later start runs on the running program's display: each display has a program of its own.
        const char* display = std::getenv("DISPLAY");
        environment = {"XDG_RUNTIME_DIR=" + runtime, "VOSTRANDIMEKO_WINDOWS=headless",
                       std::string("DISPLAY=") + (display != nullptr ? display : "")};
        // Nothing is opened after a conversion, and no summary waits for a click.
        Preferences preferences{};
        clearPreferences(preferences);
        preferences.wordProcessing.openMode = kOpenNever;
        preferences.spreadsheet.openMode = kOpenNever;
        std::uint8_t bytes[kPreferencesBytes];
        encodePreferences(preferences, bytes);
        fs::create_directories(configFolder());
        ASSERT_TRUE(testsupport::writeBytes(configFolder() + "Vostrandimeko (3).ini",
                                            std::string(reinterpret_cast<const char*>(bytes), sizeof bytes)));
    }
    void TearDown() override {
        if (!pid.empty()) std::system(("kill -TERM " + pid + " 2>/dev/null").c_str());
    }

    // The program without files, on the display, in the test's home: its first start.
    void startRunningProgram() {
        const std::string pidFile = temporary.file("running.pid");
        const char* authority = std::getenv("XAUTHORITY");
        const std::string display = std::string("DISPLAY='") + std::getenv("DISPLAY") + "' XAUTHORITY='" +
                                    (authority != nullptr ? authority : "") + "'";
        const std::string start = "cd '" + temporary.path() + "' && (env -i HOME='" + home() + "' XDG_CONFIG_HOME='" +
                                  configFolder() + "' XDG_CACHE_HOME='" + home() + "cache' PATH=/usr/bin:/bin " +
                                  "XDG_RUNTIME_DIR='" + runtime + "' " + display +
                                  " VOSTRANDIMEKO_WINDOWS=desktop '" + VDK_PROGRAM + "' >'" +
                                  temporary.file("running.log") + "' 2>&1 </dev/null & echo $! >'" + pidFile + "')";
        ASSERT_EQ(std::system(start.c_str()), 0);
        ASSERT_TRUE(eventually([&] { return fs::exists(pidFile) && testsupport::readBytes(pidFile).size() > 1; }));
        pid = testsupport::readBytes(pidFile);
        while (!pid.empty() && (pid.back() == '\n' || pid.back() == ' ')) pid.pop_back();
    }

    // A later start hands the file over while the window shows; the file is converted once it closes.
    void handOverWhileShowing(const std::string& title, const std::string& stem) {
        ASSERT_TRUE(testsupport::writeBytes(temporary.file(stem + ".xml"), kDocument));
        const apptest::RunResult later = run({stem + ".xml"});
        EXPECT_EQ(later.status, 0) << later.errors;
        EXPECT_NE(later.output.find("One file went to the program that is already running."), std::string::npos)
            << "the later start was not answered: " << later.output << later.errors;
        EXPECT_TRUE(windows.shows(title)) << title << " closed meanwhile";
        EXPECT_FALSE(fs::exists(temporary.file(stem + ".rtf"))) << "converted while " << title << " showed";
        ASSERT_TRUE(windows.close(title));
        EXPECT_TRUE(eventually([&] { return fs::exists(temporary.file(stem + ".rtf")); }))
            << "not converted once " << title << " closed: " << testsupport::readBytes(temporary.file("running.log"));
    }

    desktoptest::OtherProgramWindows windows;
    std::string runtime;
    std::string pid;
};

TEST_F(HandOverToARunningProgramTest, DuringTheFirstRunQuestionAndThenTheAboutBox) {
    startRunningProgram();
    ASSERT_TRUE(eventually([&] { return windows.shows("Message"); })) << "the first-run question never showed: " << testsupport::readBytes(temporary.file("running.log"));
    handOverWhileShowing("Message", "first");

    // Help > About from the keyboard: the menu bar, the last menu, its last item.
    ASSERT_TRUE(eventually([&] { return windows.shows("Vostrandimeko"); }));
    ASSERT_TRUE(windows.pressKeys("Vostrandimeko", {XK_F10, XK_Left, XK_Up, XK_Return}));
    ASSERT_TRUE(eventually([&] { return windows.shows("About Vostrandimeko"); })) << "the About box never showed";
    handOverWhileShowing("About Vostrandimeko", "second");
}

}  // namespace
