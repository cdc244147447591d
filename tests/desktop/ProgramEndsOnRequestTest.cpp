// The program on a real display, told to end (SIGTERM) while its first-run question waits for an
// answer: it ends at once, as after Exit, rather than waiting for someone to answer.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <string>

#include "tests/desktop/ProgramOnTheDisplay.h"

namespace {

using ProgramEndsOnRequest = desktoptest::ProgramOnTheDisplayTest;

// Once its question shows, drawn, the program is told to end and given a minute (which only a program
// that waits for an answer reaches, however loaded the machine).
TEST_F(ProgramEndsOnRequest, SigtermEndsTheProgramWhileTheFirstRunQuestionShows) {
    start({});
    ASSERT_TRUE(apptest::eventually([&] { return windows.shows("Message") || !running(); })) << output();
    ASSERT_TRUE(running()) << "the question never showed: " << output();
    ASSERT_TRUE(windows.drawn("Message")) << "the question never drew: " << output();
    ::kill(pid, SIGTERM);
    ASSERT_TRUE(ends()) << "the program was still running a minute after SIGTERM";
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(std::filesystem::exists(configFolder() + "Vostrandimeko (3).ini")) << "it ends as after Exit";
}

}  // namespace
