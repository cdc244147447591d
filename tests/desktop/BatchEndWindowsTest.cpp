// The end of a batch on a real display (an X server of the test's own): the summary that names the
// failed files, the message that names them when no summary is asked for, the fifteen failures of
// which ten are named, and the summary of a batch stopped on its second file; a picture of each, and
// each text whole in a window inside the screen.
#include <gtest/gtest.h>

#include <string>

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
