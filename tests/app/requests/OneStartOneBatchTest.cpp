// The program run twice: this test's process runs the windows (the headless back end) with the service
// that later starts hand their files to, and the program itself, started with files, hands them over and
// ends. Five files convert as one batch, and one summary names the two that failed; files handed over are
// named as that start was given them, so two of one name in two folders fail each under its own path.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tests/app/ProgramRunSupport.h"
#include "tests/app/conversion/BatchEndScenario.h"
#include "tests/app/requests/HandOverDuringModal.h"
#include "tests/app/requests/HeadlessWindowsInUse.h"

namespace {

namespace fs = std::filesystem;

class OneStartOneBatchTest : public apptest::ProgramRunTest {
protected:
    struct LaterStart {
        apptest::RunResult result;
        bool told = false;  // a batch's end was told in the windows
    };

    // The program started with the files beside the running windows, whose loop turns until the start
    // has ended and a batch's end was told.
    LaterStart handOver(const std::vector<std::string>& files, testsupport::BatchEndWatcher& watcher) {
        LaterStart later;
        windows.setObserver(&watcher);
        std::atomic<bool> ended{false};
        std::thread laterStart([&] {
            later.result = run(files);
            ended = true;
        });
        later.told = testsupport::pumpUntil([&] { return ended && !watcher.told.empty(); });
        laterStart.join();
        windows.setObserver(nullptr);
        return later;
    }

    testsupport::HeadlessWindowsInUse windows;
};

TEST_F(OneStartOneBatchTest, TheFilesOfOneStartAreOneBatchWithOneSummary) {
    testsupport::MainWindowSession session;
    testsupport::RunningService service(session.folder);
    ASSERT_TRUE(service.started);
    gPreferences.notifyFlags = kNotifyShowSummary;
    session.open();
    const std::vector<std::string> paths = testsupport::writeFiveFileBatch(session.folder);
    environment = {"XDG_RUNTIME_DIR=" + session.folder.file("runtime")};

    testsupport::BatchEndWatcher watcher;
    const auto [later, told] = handOver(paths, watcher);

    EXPECT_EQ(later.status, 0) << later.errors;
    EXPECT_NE(later.output.find("5 files went to the program that is already running."), std::string::npos)
        << later.output << later.errors;
    ASSERT_TRUE(told) << "no summary came";
    for (const char* converted : {"Annual report.rtf", "Minutes.rtf", "Summary.rtf"})
        EXPECT_TRUE(fs::exists(session.folder.file(converted))) << converted;
    EXPECT_EQ(session.launcher->totals().batches, 1);
    ASSERT_EQ(watcher.told.size(), 1u);
    const std::string& summary = watcher.told[0].text;
    EXPECT_EQ(watcher.told[0].name, "NotificationWindow");
    EXPECT_EQ(summary.find("3 files were converted successfully."), 0u) << summary;
    EXPECT_NE(summary.find("\r\r2 files could not be converted:\r\u2022 Could not convert the file 'Budget notes.txt' because "),
              std::string::npos)
        << summary;
    EXPECT_NE(summary.find("\r\u2022 Could not convert the file 'Quarterly review.docx' because it is damaged"),
              std::string::npos)
        << summary;
}

TEST_F(OneStartOneBatchTest, FilesFailUnderThePathsTheLaterStartWasGiven) {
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
    const auto [later, told] = handOver({"left/same.xlsx", "right/same.xlsx"}, watcher);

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
