// What a batch tells at its end, on the headless window system: nothing between files, then once the
// failed and warned files, each named with the reason the command line gives it, in the summary or,
// without one, in a message; every one of them, in a list that scrolls; and an icon that says how the
// batch went.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/Preferences.h"
#include "platform/windows/HeadlessWindowSystem.h"
#include "tests/app/conversion/BatchEndScenario.h"
#include "tests/support/TextOccurrences.h"

namespace {

using testsupport::convertWithWindows;
using testsupport::logsText;

class BatchEndTest : public ::testing::Test {
protected:
    void SetUp() override { platform::setWindowSystem(&windows); }
    void TearDown() override { platform::setWindowSystem(nullptr); }

    platform::HeadlessWindowSystem windows;
    testsupport::TemporaryFolder folder;
    testsupport::BatchEndWatcher watcher;
};

const std::string kTextFileLine = "\r\u2022 Could not convert the file 'Budget notes.txt' because ";
const std::string kCutShortLine =
    "\r\u2022 Could not convert the file 'Quarterly review.docx' because it is damaged: its package is incomplete";

TEST_F(BatchEndTest, TheSummaryNamesEachFailedFileWithItsReason) {
    const int status = convertWithWindows(testsupport::writeFiveFileBatch(folder), watcher, kNotifyShowSummary);
    EXPECT_EQ(status, 1);
    for (const char* converted : {"Annual report.rtf", "Minutes.rtf", "Summary.rtf"})
        EXPECT_TRUE(std::filesystem::exists(folder.file(converted))) << converted;
    ASSERT_EQ(watcher.told.size(), 1u) << "one window, at the end, and none between files";
    const testsupport::ToldWindow& summary = watcher.told[0];
    EXPECT_EQ(summary.name, "NotificationWindow");
    EXPECT_EQ(summary.text.find("3 files were converted successfully."), 0u) << summary.text;
    const std::size_t failures = summary.text.find("\r\r2 files could not be converted:");
    ASSERT_NE(failures, std::string::npos) << summary.text;
    // In the order the batch took them, after the sentences of the converted files.
    const std::size_t textFile = summary.text.find(kTextFileLine);
    const std::size_t cutShort = summary.text.find(kCutShortLine);
    EXPECT_LT(failures, textFile) << summary.text;
    EXPECT_LT(textFile, cutShort) << summary.text;
    EXPECT_EQ(summary.text.find("Minutes"), std::string::npos) << "a converted file is not named";
    EXPECT_TRUE(summary.textWhole);
    EXPECT_TRUE(summary.insideWorkArea);
}

TEST_F(BatchEndTest, WithoutASummaryOneMessageNamesTheFailedFiles) {
    const int status = convertWithWindows(testsupport::writeFiveFileBatch(folder), watcher, 0);
    EXPECT_EQ(status, 1);
    ASSERT_EQ(watcher.told.size(), 1u);
    const testsupport::ToldWindow& message = watcher.told[0];
    EXPECT_EQ(message.name, "MessageWindow");
    EXPECT_EQ(message.text.find("2 files could not be converted:" + kTextFileLine), 0u) << message.text;
    EXPECT_NE(message.text.find(kCutShortLine), std::string::npos) << message.text;
    EXPECT_TRUE(message.textWhole);
    EXPECT_TRUE(message.insideWorkArea);
}

// A window names every failed file, the sixteenth as the first; so does the log, when one is written.
TEST_F(BatchEndTest, SixteenFailuresAreAllNamed) {
    const std::vector<std::string> paths = testsupport::writeFailingFiles(folder, 16);
    for (const bool log : {true, false}) {
        SCOPED_TRACE(log);
        watcher.told.clear();
        EXPECT_EQ(convertWithWindows(paths, watcher, 0, log ? folder.path() : ""), 1);
        ASSERT_EQ(watcher.told.size(), 1u);
        const std::string& text = watcher.told[0].text;
        EXPECT_EQ(text.find("16 files could not be converted:"), 0u) << text;
        EXPECT_EQ(testsupport::occurrences(text, "\r\u2022 Could not convert the file 'notes-"), 16u) << text;
        EXPECT_EQ(text.find(" more"), std::string::npos) << text;
        EXPECT_TRUE(watcher.told[0].textWhole);
        EXPECT_TRUE(watcher.told[0].insideWorkArea);
    }
    const std::string log = logsText(folder.file("logs"));
    for (const char* name : {"notes-01.txt", "notes-11.txt", "notes-16.txt"}) {
        EXPECT_EQ(testsupport::occurrences(log, std::string("'") + name + "'"), 1u) << name << " in the log:\n" << log;
    }
}

// A batch of one file tells its failure as it happens, and nothing more at its end: it was told already.
TEST_F(BatchEndTest, AFailedFileAloneIsToldOnce) {
    for (const std::uint16_t notifyFlags : {std::uint16_t{0}, kNotifyShowSummary}) {
        watcher.told.clear();
        const std::vector<std::string> all = testsupport::writeFiveFileBatch(folder);
        EXPECT_EQ(convertWithWindows({all[1]}, watcher, notifyFlags), 1);
        ASSERT_EQ(watcher.told.size(), 1u) << notifyFlags;
        EXPECT_EQ(watcher.told[0].name, "MessageWindow");
        EXPECT_EQ(watcher.told[0].text.find("Could not convert the file 'Budget notes.txt' because "), 0u)
            << watcher.told[0].text;
    }
}

// The summary and, without one, the message say how the batch went by their icon: information when
// every file converted cleanly, a warning when some failed or converted with a warning, the stop sign
// when none converted. Without a summary a batch that converted everything cleanly shows nothing, and one
// whose only trouble is a warning names the file with it.
TEST_F(BatchEndTest, TheIconSaysHowTheBatchWent) {
    const std::vector<std::string> five = testsupport::writeFiveFileBatch(folder);
    std::filesystem::copy_file(VDK_TEST_DATA_DIR "/damaged/settings-checksum.docx", folder.file("Settings checksum.docx"));
    const std::string warned = folder.file("Settings checksum.docx");
    const struct {
        std::vector<std::string> paths;
        std::uint16_t notifyFlags;
        const char* window;  // none shown when empty
        platform::IconName icon;
    } cases[] = {
        {{five[0], five[2]}, kNotifyShowSummary, "NotificationWindow", platform::IconName::information},
        {five, kNotifyShowSummary, "NotificationWindow", platform::IconName::warning},
        {{five[0], warned}, kNotifyShowSummary, "NotificationWindow", platform::IconName::warning},
        {{five[1], five[3]}, kNotifyShowSummary, "NotificationWindow", platform::IconName::stop},
        {{five[0], five[2]}, 0, "", platform::IconName::none},
        {five, 0, "MessageWindow", platform::IconName::warning},
        {{five[0], warned}, 0, "MessageWindow", platform::IconName::warning},
        {{five[1], five[3]}, 0, "MessageWindow", platform::IconName::stop},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.paths.size()) + " files, flags " + std::to_string(c.notifyFlags));
        watcher.told.clear();
        convertWithWindows(c.paths, watcher, c.notifyFlags);
        if (*c.window == '\0') {
            EXPECT_TRUE(watcher.told.empty());
            continue;
        }
        ASSERT_EQ(watcher.told.size(), 1u);
        EXPECT_EQ(watcher.told[0].name, c.window);
        EXPECT_EQ(watcher.told[0].icon, c.icon) << watcher.told[0].text;
        if (c.paths.back() == warned) {
            EXPECT_NE(watcher.told[0].list.find("One file was converted with a warning:\r\u2022 The file 'Settings "
                                                "checksum.docx' was converted, but the part 'word/settings.xml'"),
                      std::string::npos)
                << watcher.told[0].list;
        }
    }
}

}  // namespace
