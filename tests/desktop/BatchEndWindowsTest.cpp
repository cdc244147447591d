// The end of a batch on a real display (an X server of the test's own, 1024 x 768): the summary that
// names the failed files, the message that names them when no summary is asked for, the fifteen failures
// of which ten are named, ten long names that do not all fit the screen, failed and warned files named
// together, and the summary of a batch stopped on its second file; a picture of each, and each text whole
// in a window inside the screen's work area.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/Preferences.h"
#include "tests/app/conversion/BatchEndScenario.h"
#include "tests/app/conversion/StopDuringBatch.h"
#include "tests/desktop/DesktopWindowTestSupport.h"

namespace {

using desktoptest::pictureFolder;

class BatchEndWindowsTest : public desktoptest::DesktopWindowSystemTest {
protected:
    // Watches the batch's windows and saves a picture of the first under the name.
    void takePictureAs(const std::string& name) {
        watcher.onDialog = [name](platform::Dialog* dialog, const std::string&) {
            EXPECT_TRUE(platform::desktop::saveDialogPicture(dialog, pictureFolder() + name + ".png")) << name;
        };
        desktop->setObserver(&watcher);
    }

    testsupport::TemporaryFolder folder;
    testsupport::BatchEndWatcher watcher;
};

void expectOneWholeWindow(const testsupport::BatchEndWatcher& watcher, const char* name, const char* startsWith) {
    ASSERT_EQ(watcher.told.size(), 1u);
    EXPECT_EQ(watcher.told[0].name, name);
    EXPECT_EQ(watcher.told[0].text.find(startsWith), 0u) << watcher.told[0].text;
    EXPECT_TRUE(watcher.told[0].textWhole) << watcher.told[0].text;
    EXPECT_TRUE(watcher.told[0].insideWorkArea);
}

TEST_F(BatchEndWindowsTest, SummaryOfFiveFilesNamesTheTwoThatFailed) {
    takePictureAs("BatchEnd-Summary");
    EXPECT_EQ(testsupport::convertWithWindows(testsupport::writeFiveFileBatch(folder), watcher, kNotifyShowSummary), 1);
    expectOneWholeWindow(watcher, "NotificationWindow", "3 files were converted successfully.");
    EXPECT_NE(watcher.told[0].text.find("2 files could not be converted:"), std::string::npos);
}

TEST_F(BatchEndWindowsTest, WithoutASummaryAMessageNamesThem) {
    takePictureAs("BatchEnd-Message");
    EXPECT_EQ(testsupport::convertWithWindows(testsupport::writeFiveFileBatch(folder), watcher, 0), 1);
    expectOneWholeWindow(watcher, "MessageWindow", "2 files could not be converted:");
}

TEST_F(BatchEndWindowsTest, FifteenFailuresNameTenAndSendToTheLog) {
    takePictureAs("BatchEnd-FifteenFailures");
    EXPECT_EQ(testsupport::convertWithWindows(testsupport::writeFailingFiles(folder, 15), watcher, 0, folder.path()), 1);
    expectOneWholeWindow(watcher, "MessageWindow", "15 files could not be converted:");
    EXPECT_NE(watcher.told[0].text.find("\rand 5 more \u2014 see the log"), std::string::npos);
}

// Ten text files whose names are nearly as long as a name may be, none of which converts.
std::vector<std::string> writeTenLongNamedFiles(const testsupport::TemporaryFolder& folder) {
    std::vector<std::string> paths;
    for (int i = 1; i <= 10; ++i) {
        const std::string name = "Minutes of the regional planning committee, joint session with the water board, the "
                                 "county surveyors, the harbour authority and the parish councils of the valley, "
                                 "held in the old town hall in March, second draft for comment " +
                                 std::to_string(i) + ".txt";
        EXPECT_TRUE(testsupport::writeBytes(folder.file(name), "Plain text.\n"));
        paths.push_back(folder.file(name));
    }
    return paths;
}

// On a 1024 x 768 screen the window names as many as fit and sends the person to the log for the rest;
// its first lines and its button show. Without a summary the message cuts its list the same way.
TEST_F(BatchEndWindowsTest, TenLongNamesAreCutToTheScreen) {
    const struct {
        const char* picture;
        std::uint16_t notifyFlags;
        const char* window;
    } cases[] = {
        {"BatchEnd-TenLongNames", kNotifyShowSummary, "NotificationWindow"},
        {"BatchEnd-TenLongNamesMessage", 0, "MessageWindow"},
    };
    for (const auto& c : cases) {
        testsupport::BatchEndWatcher seen;
        seen.onDialog = [&c](platform::Dialog* dialog, const std::string&) {
            EXPECT_TRUE(platform::desktop::saveDialogPicture(dialog, pictureFolder() + c.picture + ".png"));
        };
        const testsupport::TemporaryFolder files;
        EXPECT_EQ(testsupport::convertWithWindows(writeTenLongNamedFiles(files), seen, c.notifyFlags, files.path()), 1);
        expectOneWholeWindow(seen, c.window, "10 files could not be converted:");
        const std::string& text = seen.told[0].text;
        EXPECT_NE(text.find(" more \u2014 see the log"), std::string::npos) << c.window << ": " << text;
        EXPECT_NE(text.find("second draft for comment 1.txt"), std::string::npos) << "the first name shows";
    }
}

// A batch with a failed file, a file converted with a warning (a damaged settings part) and one that
// converted: the summary names the failed and the warned files, each under its heading.
TEST_F(BatchEndWindowsTest, SummaryNamesFailedAndWarnedFiles) {
    takePictureAs("BatchEnd-FailedAndWarned");
    std::filesystem::copy_file(VDK_APP_TEST_DATA_DIR "/damaged/settings-checksum.docx",
                               folder.file("Settings checksum.docx"));
    std::vector<std::string> paths = testsupport::writeFiveFileBatch(folder);
    paths.push_back(folder.file("Settings checksum.docx"));
    EXPECT_EQ(testsupport::convertWithWindows(paths, watcher, kNotifyShowSummary), 1);
    expectOneWholeWindow(watcher, "NotificationWindow", "4 files were converted successfully.");
    const std::string& text = watcher.told[0].text;
    EXPECT_NE(text.find("2 files could not be converted:"), std::string::npos) << text;
    EXPECT_NE(text.find("One file was converted with a warning:\r\u2022 The file 'Settings checksum.docx' was converted"),
              std::string::npos)
        << text;
}

TEST_F(BatchEndWindowsTest, SummaryAfterStopCountsTheFilesConvertedAndLeft) {
    testsupport::StopOnSecondFile observer;
    observer.onDialog = [](platform::Dialog* dialog, const std::string&) {
        EXPECT_TRUE(platform::desktop::saveDialogPicture(dialog, pictureFolder() + "BatchEnd-Stopped.png"));
        platform::windowSystem()->postClick(dialog, 6102);
    };
    const int status = testsupport::runStopDuringBatch(observer, folder);
    testsupport::expectStoppedOnSecondFile(observer, folder, status);
}

}  // namespace
