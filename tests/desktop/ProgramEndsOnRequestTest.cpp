// The program on a real display, told to end (SIGTERM) while its first-run question waits for an
// answer: it ends at once, as after Exit, rather than waiting for someone to answer. The question was
// never answered, so the first start is not over: the next start on the display asks it again, as it
// does after runs that were not the desktop's (a command-line conversion).
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <string>

#include "tests/desktop/ProgramOnTheDisplay.h"
#include "tests/support/FileBytes.h"

namespace {

class ProgramEndsOnRequest : public desktoptest::ProgramOnTheDisplayTest {
protected:
    // Starts the program without files and waits until its first-run question shows, drawn.
    void startAndSeeTheFirstRunQuestion() {
        start({});
        ASSERT_TRUE(apptest::eventually([&] { return windows.shows("Message") || !running(); })) << output();
        ASSERT_TRUE(running()) << "the question never showed: " << output();
        ASSERT_TRUE(windows.drawn("Message")) << "the question never drew: " << output();
    }
    // Tells the running program to end and gives it a minute (which only a program that waits for an
    // answer reaches, however loaded the machine).
    void endIt() {
        ::kill(pid, SIGTERM);
        ASSERT_TRUE(ends()) << "the program was still running a minute after SIGTERM";
        EXPECT_EQ(status, 0);
    }
    std::string firstStartMark() const { return configFolder() + "Vostrandimeko.1st"; }
};

TEST_F(ProgramEndsOnRequest, SigtermEndsTheProgramWhileTheFirstRunQuestionShows) {
    startAndSeeTheFirstRunQuestion();
    endIt();
    EXPECT_FALSE(std::filesystem::exists(firstStartMark())) << "a question no one answered marked the first start over";
    startAndSeeTheFirstRunQuestion();
    endIt();
}

TEST_F(ProgramEndsOnRequest, ACommandLineRunLeavesTheFirstStartToTheDesktop) {
    ASSERT_TRUE(testsupport::writeBytes(temporary.file("letter.xml"), desktoptest::kLetter));
    // A conversion on a server, without the display: standard error and output only.
    const pid_t conversion = startProgram({temporary.file("letter.xml")}, {"DISPLAY=", "VOSTRANDIMEKO_WINDOWS=headless"});
    ASSERT_NE(conversion, 0);
    int raw = 0;
    ASSERT_EQ(::waitpid(conversion, &raw, 0), conversion);
    ASSERT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << output();
    ASSERT_TRUE(std::filesystem::exists(temporary.file("letter.rtf"))) << output();
    EXPECT_FALSE(std::filesystem::exists(firstStartMark()));
    EXPECT_EQ(output().find("tour"), std::string::npos) << output();

    startAndSeeTheFirstRunQuestion();
    endIt();
}

}  // namespace
