// The program on a real display, told to end (SIGTERM) while its first-run question waits for an
// answer: it ends at once, as after Exit, rather than waiting for someone to answer.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/shell/Display.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TemporaryFolder.h"

namespace {

std::string variable(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

TEST(ProgramEndsOnRequest, SigtermEndsTheProgramWhileTheFirstRunQuestionShows) {
    if (!platform::displayAvailable()) GTEST_SKIP() << "no display: run the window tests through xvfb-run";
    if (std::system("command -v xwininfo >/dev/null 2>&1") != 0) GTEST_SKIP() << "xwininfo (x11-utils) is missing";
    testsupport::TemporaryFolder folder;
    const std::string home = folder.file("home");
    std::filesystem::create_directories(home);
    // The program starts; once its question shows on the screen, it is told to end and given a minute
    // (which only a program that waits for an answer reaches, however loaded the machine). A question
    // that never shows ends the script with 98, and what the program wrote tells why.
    const std::string script =
        "env -i HOME='" + home + "' XDG_CONFIG_HOME='" + home + "/config' XDG_CACHE_HOME='" + home +
        "/cache' PATH=/usr/bin:/bin DISPLAY='" + variable("DISPLAY") + "' XAUTHORITY='" + variable("XAUTHORITY") +
        // A sanitizer build keeps its settings (the toolkit's own leaks are suppressed through them).
        "' ASAN_OPTIONS='" + variable("ASAN_OPTIONS") + "' UBSAN_OPTIONS='" + variable("UBSAN_OPTIONS") +
        "' LSAN_OPTIONS='" + variable("LSAN_OPTIONS") + "' VOSTRANDIMEKO_WINDOWS=desktop '" VDK_PROGRAM "' >'" +
        folder.file("program.log") + "' 2>&1 </dev/null & program=$!\n"
        "shown=no\n"
        "for i in $(seq 600); do\n"
        "  xwininfo -name Message 2>/dev/null | grep -q 'Map State: IsViewable' && { shown=yes; break; }\n"
        "  kill -0 $program 2>/dev/null || break\n"
        "  sleep 0.1\n"
        "done\n"
        "if [ $shown = no ]; then kill -KILL $program 2>/dev/null; wait $program; exit 98; fi\n"
        "kill -TERM $program\n"
        "for i in $(seq 600); do kill -0 $program 2>/dev/null || break; sleep 0.1; done\n"
        "if kill -0 $program 2>/dev/null; then kill -KILL $program; wait $program; exit 99; fi\n"
        "wait $program\n";
    const std::string scriptFile = folder.file("run.sh");
    {
        std::FILE* file = std::fopen(scriptFile.c_str(), "w");
        ASSERT_NE(file, nullptr);
        std::fputs(script.c_str(), file);
        std::fclose(file);
    }
    const int raw = std::system(("sh '" + scriptFile + "'").c_str());
    ASSERT_TRUE(WIFEXITED(raw));
    ASSERT_NE(WEXITSTATUS(raw), 98) << "the question never showed: " << testsupport::readBytes(folder.file("program.log"));
    EXPECT_NE(WEXITSTATUS(raw), 99) << "the program was still running a minute after SIGTERM";
    EXPECT_EQ(WEXITSTATUS(raw), 0);
    EXPECT_TRUE(std::filesystem::exists(home + "/config/Vostrandimeko (3).ini")) << "it ends as after Exit";
}

}  // namespace
