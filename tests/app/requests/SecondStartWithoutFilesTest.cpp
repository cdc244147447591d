// A start without files beside a program that runs without a window (the headless back end) says so
// and ends with status 0: it opens no second main window, which would take neither the running one's
// files nor its preferences. With none running, a start without files runs its own.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <string>

#include "tests/app/ProgramRunSupport.h"

namespace {

using apptest::eventually;

class SecondStartWithoutFilesTest : public apptest::ProgramRunTest {};

TEST_F(SecondStartWithoutFilesTest, BesideAProgramWithoutAWindowItSaysSoAndEnds) {
    const std::string runtime = temporary.path() + "runtime";
    std::filesystem::create_directories(runtime);
    std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
    environment = {"XDG_RUNTIME_DIR=" + runtime, "VOSTRANDIMEKO_WINDOWS=headless"};

    const pid_t first = start({}, {}, {}, "first.out", "first.err");
    ASSERT_NE(first, 0);
    ASSERT_TRUE(eventually([&] { return std::filesystem::exists(runtime + "/vostrandimeko/Vostrandimeko-nodisplay"); }))
        << "the first start never listened";

    const apptest::RunResult second = run({});
    EXPECT_EQ(second.status, 0) << second.errors;
    EXPECT_EQ(second.output, "Vostrandimeko already runs here without a window.\n") << second.errors;
    EXPECT_EQ(::kill(first, 0), 0) << "the running program ended";

    ASSERT_EQ(::kill(first, SIGTERM), 0);
    EXPECT_EQ(finish(first), 0);
}

}  // namespace
