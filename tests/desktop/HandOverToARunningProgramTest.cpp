// Two real programs on the test's X server: one running with its windows, whose first-run question and
// then About box are open when a later start hands it a file. The later start is answered at once and
// ends; the running program converts the file once the window is closed. Told to end before it has
// converted a file it took, the running program names the file on standard error and ends with status 1;
// stuck in a conversion that never polls, it still answers later starts.
#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <cstdlib>
#include <filesystem>
#include <string>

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
        savePreferences(preferences);
    }
    void TearDown() override {
        if (!pid.empty()) endRunningProgram();
    }

    // The program without files, on the display, in the test's home: its first start. Its status goes to
    // running.status when it ends. heldStep: the step the test build holds up (empty: the program itself).
    void startRunningProgram(const std::string& heldStep = "") {
        const std::string pidFile = temporary.file("running.pid");
        const std::string program = heldStep.empty() ? VDK_PROGRAM : testProgram();
        const char* authority = std::getenv("XAUTHORITY");
        const std::string display = std::string("DISPLAY='") + std::getenv("DISPLAY") + "' XAUTHORITY='" +
                                    (authority != nullptr ? authority : "") + "'";
        const std::string start = "cd '" + temporary.path() + "' && (env -i HOME='" + home() + "' XDG_CONFIG_HOME='" +
                                  configFolder() + "' XDG_CACHE_HOME='" + home() + "cache' PATH=/usr/bin:/bin " +
                                  "XDG_RUNTIME_DIR='" + runtime + "' " + display +
                                  " VOSTRANDIMEKO_WINDOWS=desktop VOSTRANDIMEKO_BLOCK_STEP='" + heldStep + "' '" + program +
                                  "' >'" + temporary.file("running.log") + "' 2>&1 </dev/null & echo $! >'" + pidFile +
                                  "'; wait $!; echo $? >'" + temporary.file("running.status") + "') &";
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

    // Tells the running program to end and answers its status, or -1 when it does not end.
    int endRunningProgram() {
        std::system(("kill -TERM " + pid).c_str());
        const std::string statusFile = temporary.file("running.status");
        if (!eventually([&] { return testsupport::readBytes(statusFile).size() > 1; })) return -1;
        pid.clear();
        return std::atoi(testsupport::readBytes(statusFile).c_str());
    }

    static std::string testProgram() { return (fs::path(VDK_PROGRAM).parent_path() / "vostrandimeko-test").string(); }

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

// The file is taken while the first-run question waits; the program is told to end before it is converted.
TEST_F(HandOverToARunningProgramTest, AFileTakenAndNotConvertedIsToldWhenTheProgramIsEnded) {
    startRunningProgram();
    ASSERT_TRUE(eventually([&] { return windows.shows("Message"); })) << testsupport::readBytes(temporary.file("running.log"));
    ASSERT_TRUE(testsupport::writeBytes(temporary.file("taken.xml"), kDocument));
    const apptest::RunResult later = run({"taken.xml"});
    ASSERT_NE(later.output.find("One file went to the program that is already running."), std::string::npos)
        << later.output << later.errors;

    EXPECT_EQ(endRunningProgram(), 1);
    const std::string told = testsupport::readBytes(temporary.file("running.log"));
    EXPECT_NE(told.find("'" + temporary.file("taken.xml") + "' was handed over by another start and is left unconverted.\n"),
              std::string::npos)
        << told;
    EXPECT_FALSE(fs::exists(temporary.file("taken.rtf")));
}

// The running program's window thread is stuck in a step that never polls (the test build holds the
// writing step up): later starts are answered all the same, and the files they handed over are named by
// the last resort that ends the stuck program when it is told to end.
TEST_F(HandOverToARunningProgramTest, LaterStartsAreAnsweredWhileAConversionIsStuck) {
    if (!fs::exists(testProgram())) GTEST_SKIP() << "the test build of the program is not built: " << testProgram();
    // No first-run question: the main window takes the first file at once.
    ASSERT_TRUE(testsupport::writeBytes(configFolder() + "Vostrandimeko.1st", ""));
    startRunningProgram("writing");
    ASSERT_TRUE(eventually([&] { return windows.shows("Vostrandimeko"); }));
    ASSERT_TRUE(testsupport::writeBytes(temporary.file("stuck.xml"), kDocument));
    const apptest::RunResult first = run({"stuck.xml"});
    ASSERT_NE(first.output.find("went to the program that is already running"), std::string::npos) << first.output << first.errors;
    for (const char* stem : {"second", "third"}) {
        ASSERT_TRUE(testsupport::writeBytes(temporary.file(std::string(stem) + ".xml"), kDocument));
        const apptest::RunResult later = run({std::string(stem) + ".xml"});
        EXPECT_NE(later.output.find("One file went to the program that is already running."), std::string::npos)
            << stem << ": " << later.output << later.errors;
        EXPECT_EQ(later.errors.find("did not answer"), std::string::npos) << later.errors;
    }

    // The signal may come before the stuck conversion has begun (on a loaded machine the window thread
    // is slow to take the first file): the batches waiting behind it are then never begun, and told.
    EXPECT_EQ(endRunningProgram(), 1);
    const std::string told = testsupport::readBytes(temporary.file("running.log"));
    for (const char* stem : {"second", "third"}) {
        EXPECT_NE(told.find("'" + temporary.file(std::string(stem) + ".xml") + "' was handed over by another start and is left unconverted."),
                  std::string::npos)
            << told;
        EXPECT_FALSE(fs::exists(temporary.file(std::string(stem) + ".rtf")));
    }
}

}  // namespace
