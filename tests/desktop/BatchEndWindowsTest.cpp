// The end of a batch on a real display (an X server of the test's own, 1024 x 768): the summary that
// names the failed files, the message that names them when no summary is asked for, fifteen failures all
// named, ten long names in a list that scrolls, a seventeen-file batch of failed, warned and converted
// files with and without a summary, failed and warned files named together, and the summary of a batch
// stopped on its second file; a picture of each, and each window inside the screen's work area. Then the
// main window's recent files after a stopped batch.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/windows/CMessageWindow.h"
#include "app/windows/MenuPathText.h"
#include "engine/Preferences.h"
#include "foundation/encoding/Utf8Codec.h"
#include "tests/app/conversion/BatchEndScenario.h"
#include "tests/app/conversion/StopDuringBatch.h"
#include "tests/app/windows/MainWindowScenario.h"
#include "tests/desktop/DesktopWindowTestSupport.h"

namespace {

using desktoptest::pictureFolder;

class BatchEndWindowsTest : public desktoptest::DesktopWindowSystemTest {
protected:
    // Watches the batch's windows and saves a picture of the first under the name.
    void takePictureAs(const std::string& name) {
        watcher.onDialog = [name](platform::Dialog* dialog, const std::string&) {
            desktoptest::waitUntilDrawn(dialog);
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

TEST_F(BatchEndWindowsTest, FifteenFailuresAreAllNamed) {
    takePictureAs("BatchEnd-FifteenFailures");
    EXPECT_EQ(testsupport::convertWithWindows(testsupport::writeFailingFiles(folder, 15), watcher, 0, folder.path()), 1);
    expectOneWholeWindow(watcher, "MessageWindow", "15 files could not be converted:");
    EXPECT_NE(watcher.told[0].list.find("'notes-15.txt'"), std::string::npos) << watcher.told[0].list;
    EXPECT_EQ(watcher.told[0].list.find(" more"), std::string::npos) << watcher.told[0].list;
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

// Saves a picture of the window with its list at the top, and one scrolled to the list's end.
void pictureTopAndEnd(platform::Dialog* dialog, const std::string& name, const std::string& picture) {
    const std::uint16_t list = testsupport::batchEndControls(name).list;
    desktoptest::waitUntilDrawn(dialog);
    EXPECT_TRUE(platform::desktop::saveDialogPicture(dialog, pictureFolder() + picture + ".png"));
    EXPECT_TRUE(platform::desktop::scrollTextToEnd(dialog, list));
    desktoptest::waitUntilDrawn(dialog);
    EXPECT_TRUE(platform::desktop::saveDialogPicture(dialog, pictureFolder() + picture + "-End.png"));
}

// On a 1024 x 768 screen the ten long names do not fit: the window stays inside the work area, its first
// lines and its button show, and the list holds every name and scrolls. With a summary or without.
TEST_F(BatchEndWindowsTest, TenLongNamesScrollInAWindowThatFitsTheScreen) {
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
        seen.onDialog = [&c](platform::Dialog* dialog, const std::string& name) { pictureTopAndEnd(dialog, name, c.picture); };
        const testsupport::TemporaryFolder files;
        EXPECT_EQ(testsupport::convertWithWindows(writeTenLongNamedFiles(files), seen, c.notifyFlags, files.path()), 1);
        expectOneWholeWindow(seen, c.window, "10 files could not be converted:");
        const std::string& list = seen.told[0].list;
        for (const char* last : {"second draft for comment 1.txt", "second draft for comment 10.txt"}) {
            EXPECT_NE(list.find(last), std::string::npos) << c.window << ": " << list;
        }
        EXPECT_FALSE(seen.told[0].listWhole) << "ten long names are taller than the screen: the list scrolls";
    }
}

// Seventeen files: five convert, five convert with a warning (a damaged settings part) and seven fail.
// The summary and, without one, the message name all twelve, failures first, each list under its count,
// in a window that fits the 1024 x 768 screen; the icon is the warning's.
TEST_F(BatchEndWindowsTest, SeventeenFilesNameEveryFailedAndWarnedFile) {
    std::vector<std::string> paths;
    for (int i = 1; i <= 5; ++i) {
        const std::string name = "Report " + std::to_string(i) + ".xml";
        EXPECT_TRUE(testsupport::writeBytes(folder.file(name), testsupport::kSmallDocument));
        paths.push_back(folder.file(name));
        const std::string damaged = "Settings damaged " + std::to_string(i) + ".docx";
        std::filesystem::copy_file(VDK_APP_TEST_DATA_DIR "/damaged/settings-checksum.docx", folder.file(damaged));
        paths.push_back(folder.file(damaged));
    }
    for (const std::string& failing : testsupport::writeFailingFiles(folder, 7)) paths.push_back(failing);
    const struct {
        const char* picture;
        std::uint16_t notifyFlags;
        const char* window;
        const char* startsWith;
    } cases[] = {
        {"BatchEnd-SeventeenSummary", kNotifyShowSummary, "NotificationWindow", "10 files were converted successfully."},
        {"BatchEnd-SeventeenMessage", 0, "MessageWindow", "7 files could not be converted:"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window);
        testsupport::BatchEndWatcher seen;
        seen.onDialog = [&c](platform::Dialog* dialog, const std::string& name) { pictureTopAndEnd(dialog, name, c.picture); };
        EXPECT_EQ(testsupport::convertWithWindows(paths, seen, c.notifyFlags, folder.path()), 1);
        expectOneWholeWindow(seen, c.window, c.startsWith);
        const std::string& list = seen.told[0].list;
        const std::size_t failures = list.find("7 files could not be converted:");
        const std::size_t warnings = list.find("5 files were converted with a warning:");
        ASSERT_EQ(failures, 0u) << list;
        ASSERT_NE(warnings, std::string::npos) << list;
        EXPECT_NE(list.find("'notes-07.txt'"), failures) << list;
        EXPECT_GT(list.find("'Settings damaged 5.docx'", warnings), warnings) << list;
        EXPECT_EQ(list.find(" more"), std::string::npos) << list;
        EXPECT_EQ(seen.told[0].icon, platform::IconName::warning);
        for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
            if (entry.path().extension() == ".rtf") std::filesystem::remove(entry.path());
        }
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
        desktoptest::waitUntilDrawn(dialog);
        EXPECT_TRUE(platform::desktop::saveDialogPicture(dialog, pictureFolder() + "BatchEnd-Stopped.png"));
        platform::windowSystem()->postClick(dialog, 6102);
    };
    const int status = testsupport::runStopDuringBatch(observer, folder);
    testsupport::expectStoppedOnSecondFile(observer, folder, status);
}

// Three files dropped on the main window, Stop pressed as the second starts: the recent files list the
// first alone, the one converted, its long name shortened in its middle in the File menu so that its end
// shows.
TEST_F(BatchEndWindowsTest, TheRecentFilesAfterAStoppedBatchAreTheConvertedOnes) {
    testsupport::MainWindowSession session;
    session.open();
    const std::string first = session.document(
        "Minutes of the regional planning committee, joint session with the water board and the county surveyors, "
        "first draft.xml");
    const std::vector<std::string> paths{first, session.document("second.xml"), session.document("third.xml")};
    testsupport::StopOnSecondFile stopper;
    // Without a summary a message says what the stopped batch converted and left.
    stopper.onDialog = [](platform::Dialog* dialog, const std::string&) {
        platform::windowSystem()->postClick(dialog, messagewindow::kFirstButton);
    };
    desktop->setObserver(&stopper);
    desktop->postDrop(session.dialog(), paths);
    ASSERT_TRUE(testsupport::pumpUntil([&] { return stopper.stopClicked && !session.launcher->busy(); }));
    desktop->setObserver(nullptr);
    EXPECT_EQ(stopper.shownDialogs, std::vector<std::string>{"MessageWindow"});

    EXPECT_EQ(desktop->listTexts(session.dialog(), mainwindow::kRecentList),
              std::vector<std::string>{std::filesystem::path(first).filename().string()});
    const std::string shown = menuTextOf(utf8ToUtf16String(first));
    EXPECT_NE(testsupport::recentCommandFor(session.dialog(), shown), 0) << shown;
    EXPECT_NE(shown.find("\u2026"), std::string::npos) << shown;
    EXPECT_EQ(shown.substr(shown.size() - 15), "first draft.xml") << shown;
    for (const std::string& left : {paths[1], paths[2]}) {
        EXPECT_EQ(testsupport::recentCommandFor(session.dialog(), menuTextOf(utf8ToUtf16String(left))), 0) << left;
    }
}

}  // namespace
