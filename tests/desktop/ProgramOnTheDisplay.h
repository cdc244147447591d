#pragma once
// The program itself started on the test's X server, as a person's desktop starts it: with its own home,
// a clean environment and the files given; its standard output and error go to "running.log" in the
// temporary folder. Its windows are reached through the server, as another program's.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "platform/shell/Display.h"
#include "tests/app/ProgramRunSupport.h"
#include "tests/desktop/OtherProgramWindows.h"

extern char** environ;

namespace desktoptest {

// A Word 2003 XML letter of one line, which converts.
constexpr const char* kLetter = "<?xml version=\"1.0\"?>\n"
                                "<w:wordDocument xmlns:w=\"http://schemas.microsoft.com/office/word/2003/wordml\">"
                                "<w:body><w:p><w:r><w:t>Converted</w:t></w:r></w:p></w:body></w:wordDocument>";

// A chooser has the toolkit's title or the program's, whichever it is given: it is found as a window
// that none of the program's own windows is.
constexpr const char* kAChooser = "";

class ProgramOnTheDisplayTest : public apptest::ProgramRunTest {
protected:
    void SetUp() override {
        if (!platform::displayAvailable() || !windows.connected()) GTEST_SKIP() << "no display (run through xvfb-run)";
    }
    void TearDown() override {
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
    }

    // Starts the program with the files (paths), in an environment holding only what a desktop session
    // gives it and what a sanitizer build needs (the toolkit's own leaks are suppressed through it).
    void start(const std::vector<std::string>& files) {
        std::filesystem::remove(temporary.file("running.log"));
        pid = startProgram(files, {});
    }

    // Starts one more run of the program, as start does, with the environment's entries ("NAME=value")
    // given over the desktop session's; what it writes joins "running.log". Its process id: the caller
    // ends it.
    pid_t startProgram(const std::vector<std::string>& files, const std::vector<std::string>& environment) {
        const std::string runtime = temporary.path() + "runtime";
        std::filesystem::create_directories(runtime);
        std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
        std::vector<std::string> arguments = {
            "env", "-i", "HOME=" + home(), "XDG_CONFIG_HOME=" + configFolder(), "XDG_CACHE_HOME=" + home() + "cache",
            "PATH=/usr/bin:/bin", "XDG_RUNTIME_DIR=" + runtime, "DISPLAY=" + variable("DISPLAY"),
            "XAUTHORITY=" + variable("XAUTHORITY"), "ASAN_OPTIONS=" + variable("ASAN_OPTIONS"),
            "UBSAN_OPTIONS=" + variable("UBSAN_OPTIONS"), "LSAN_OPTIONS=" + variable("LSAN_OPTIONS"),
            "VOSTRANDIMEKO_WINDOWS=desktop"};
        arguments.insert(arguments.end(), environment.begin(), environment.end());
        arguments.push_back(VDK_PROGRAM);
        arguments.insert(arguments.end(), files.begin(), files.end());
        std::vector<char*> argv;
        for (std::string& argument : arguments) argv.push_back(argument.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, temporary.file("running.log").c_str(),
                                         O_WRONLY | O_CREAT | O_APPEND, 0600);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        pid_t started = 0;
        const int failure = posix_spawn(&started, "/usr/bin/env", &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        EXPECT_EQ(failure, 0);
        return failure == 0 ? started : 0;
    }

    // Whether the program still runs; once it has ended, `status` holds its exit status (128 and the
    // signal's number when a signal ended it).
    bool running() {
        if (pid <= 0) return false;
        int raw = 0;
        if (::waitpid(pid, &raw, WNOHANG) != pid) return true;
        pid = 0;
        status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
        return false;
    }

    // Waits for the program to end, looking often enough for the time it took to be told to a hundredth
    // of a second; gives up after a minute (a sanitizer build on a loaded machine ends many times slower).
    bool ends() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        while (running()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return true;
    }

    // The title of the window that shows, waiting: the one named, or for kAChooser any but the program's
    // own; "" while none does.
    std::string waitingWindow(const char* title) {
        for (const std::string& shown : windows.shownTitles()) {
            if (*title != '\0' ? shown == title : !isProgramWindow(shown)) return shown;
        }
        return "";
    }

    // The titles that show, quoted, for a failure's report.
    std::string shownTitles() {
        std::string titles;
        for (const std::string& shown : windows.shownTitles()) titles += " \"" + shown + "\"";
        return titles;
    }

    // What the program wrote to its standard output and error.
    std::string output() const { return testsupport::readBytes(temporary.file("running.log")); }

    OtherProgramWindows windows;
    pid_t pid = 0;
    int status = -1;

private:
    static std::string variable(const char* name) {
        const char* value = std::getenv(name);
        return value != nullptr ? value : "";
    }

    static bool isProgramWindow(const std::string& title) {
        static const char* const kOwn[] = {"Vostrandimeko", "Progress",     "Message",         "Preferences",
                                           "About Vostrandimeko", "Guided tour", "Confirmation", "Unexpected Error"};
        return std::find(std::begin(kOwn), std::end(kOwn), title) != std::end(kOwn);
    }
};

}  // namespace desktoptest
