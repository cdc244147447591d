// Files handed over by a later start are named as that start was given them: two files of one name in
// two folders, given relative to the later start's folder, fail each under its own path, not both under
// the bare name.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>

#include "tests/app/ProgramRunSupport.h"
#include "tests/app/conversion/BatchEndScenario.h"
#include "tests/app/requests/HandOverDuringModal.h"
#include "tests/app/requests/HeadlessWindowsInUse.h"

namespace {

class HandedOverNamesTest : public apptest::ProgramRunTest {
protected:
    testsupport::HeadlessWindowsInUse windows;
};

TEST_F(HandedOverNamesTest, FilesFailUnderThePathsTheLaterStartWasGiven) {
    testsupport::MainWindowSession session;
    testsupport::RunningService service(session.folder);
    ASSERT_TRUE(service.started);
    gPreferences.notifyFlags = kNotifyShowSummary;
    session.open();
    for (const char* folder : {"left", "right"}) {
        std::filesystem::create_directories(temporary.file(folder));
        ASSERT_TRUE(testsupport::writeBytes(temporary.file(std::string(folder) + "/same.xlsx"), testsupport::cutShortPackage()));
    }
    environment = {"XDG_RUNTIME_DIR=" + session.folder.file("runtime")};

    testsupport::BatchEndWatcher watcher;
    windows.setObserver(&watcher);
    std::atomic<bool> ended{false};
    apptest::RunResult later{};
    std::thread laterStart([&] {
        later = run({"left/same.xlsx", "right/same.xlsx"});
        ended = true;
    });
    const bool told = testsupport::pumpUntil([&] { return ended && !watcher.told.empty(); });
    laterStart.join();
    windows.setObserver(nullptr);

    EXPECT_NE(later.output.find("2 files went to the program that is already running."), std::string::npos)
        << later.output << later.errors;
    ASSERT_TRUE(told) << "no summary came";
    const std::string& summary = watcher.told[0].text;
    for (const char* given : {"left/same.xlsx", "right/same.xlsx"}) {
        EXPECT_NE(summary.find(std::string("Could not convert the file '") + given + "'"), std::string::npos)
            << given << " in " << summary;
    }
}

}  // namespace
