// What a batch tells at its end, on the headless window system: nothing between files, then once the
// failed files, each named with the reason the command line gives it, in the summary or, without one,
// in a message; ten at most, then how many more.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/Preferences.h"
#include "platform/windows/HeadlessWindowSystem.h"
#include "tests/app/conversion/BatchEndScenario.h"

namespace {

using testsupport::convertWithWindows;

std::size_t countOf(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

std::string logsText(const std::string& folder) {
    std::string text;
    if (!std::filesystem::exists(folder)) return text;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) text += testsupport::readBytes(entry.path().string());
    return text;
}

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

// Ten files are named, the rest counted; the log, when one is written, names every one.
TEST_F(BatchEndTest, FifteenFailuresNameTenAndCountTheRest) {
    struct Case {
        bool log;
        const char* more;
    };
    const Case cases[] = {
        {true, "\rand 5 more \u2014 see the log"},
        {false, "\rand 5 more \u2014 turn on the log in the preferences to see them all"},
    };
    const std::vector<std::string> paths = testsupport::writeFailingFiles(folder, 15);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.log);
        watcher.told.clear();
        EXPECT_EQ(convertWithWindows(paths, watcher, 0, c.log ? folder.path() : ""), 1);
        ASSERT_EQ(watcher.told.size(), 1u);
        const std::string& text = watcher.told[0].text;
        EXPECT_EQ(text.find("15 files could not be converted:"), 0u) << text;
        EXPECT_EQ(countOf(text, "\r\u2022 Could not convert the file 'notes-"), 10u) << text;
        EXPECT_NE(text.find("'notes-10.txt'"), std::string::npos) << text;
        EXPECT_EQ(text.find("'notes-11.txt'"), std::string::npos) << text;
        const std::string more = c.more;
        EXPECT_EQ(text.rfind(more), text.size() - more.size()) << text;
        EXPECT_TRUE(watcher.told[0].textWhole);
        EXPECT_TRUE(watcher.told[0].insideWorkArea);
    }
    const std::string log = logsText(folder.file("logs"));
    for (const char* name : {"notes-01.txt", "notes-11.txt", "notes-15.txt"}) {
        EXPECT_EQ(countOf(log, std::string("'") + name + "'"), 1u) << name << " in the log:\n" << log;
    }
}

// A batch of one file tells its failure as it happens, as it always has, and nothing more at its end.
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

// The summary's icon says how the batch went: information when every file converted, warning when some
// failed (or were converted with a warning: the desktop test shows one), the stop sign when none converted.
TEST_F(BatchEndTest, TheSummarysIconSaysHowTheBatchWent) {
    const std::vector<std::string> five = testsupport::writeFiveFileBatch(folder);
    const struct {
        std::vector<std::string> paths;
        platform::IconName icon;
    } cases[] = {
        {{five[0], five[2]}, platform::IconName::information},
        {five, platform::IconName::warning},
        {{five[1], five[3]}, platform::IconName::stop},
    };
    for (const auto& c : cases) {
        platform::IconName shown = platform::IconName::none;
        watcher.told.clear();
        watcher.onDialog = [&](platform::Dialog* dialog, const std::string&) {
            shown = windows.itemIcon(dialog, notificationwindow::kIcon);
        };
        convertWithWindows(c.paths, watcher, kNotifyShowSummary);
        ASSERT_EQ(watcher.told.size(), 1u);
        EXPECT_EQ(watcher.told[0].name, "NotificationWindow");
        EXPECT_EQ(shown, c.icon) << c.paths.size() << " files: " << watcher.told[0].text;
    }
}

}  // namespace
