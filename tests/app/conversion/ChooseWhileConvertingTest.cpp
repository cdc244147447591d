// "Choose while converting" asks for a folder for each file, naming it; a cancel leaves that file
// unconverted, named with why (in the summary of a batch, in a message for a file alone), and the batch
// goes on with the next.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/Preferences.h"
#include "platform/process/Clock.h"
#include "platform/windows/HeadlessWindowSystem.h"
#include "tests/app/conversion/BatchEndScenario.h"

namespace {

// Notes the title of every folder question as it is asked, in the order asked.
class TitleNotingWindows : public platform::HeadlessWindowSystem {
public:
    std::vector<std::string> titles;
    std::vector<std::string> startFolders;  // where each opened
    bool browse(platform::BrowseKind kind, const std::string& title, const std::vector<platform::FileTypeFilter>& filters,
                const std::string& startFolder, std::string& chosenPath) override {
        titles.push_back(title);
        startFolders.push_back(startFolder);
        return HeadlessWindowSystem::browse(kind, title, filters, startFolder, chosenPath);
    }
};

class ChooseWhileConvertingTest : public ::testing::Test {
protected:
    void SetUp() override { platform::setWindowSystem(&windows); }
    void TearDown() override { platform::setWindowSystem(nullptr); }

    TitleNotingWindows windows;
    testsupport::TemporaryFolder folder;
    testsupport::BatchEndWatcher watcher;
};

TEST_F(ChooseWhileConvertingTest, ACancelLeavesThatFileAndTheBatchGoesOn) {
    std::vector<std::string> paths;
    for (const char* name : {"Annual report.xml", "Minutes.xml", "Summary.xml"}) {
        ASSERT_TRUE(testsupport::writeBytes(folder.file(name), testsupport::kSmallDocument));
        paths.push_back(folder.file(name));
    }
    std::filesystem::create_directories(folder.file("out"));
    windows.queueBrowseChoice(folder.file("out"));
    windows.queueBrowseChoice("");  // Cancel
    windows.queueBrowseChoice(folder.file("out"));
    const int status = testsupport::convertWithWindows(paths, watcher, kNotifyShowSummary, "", [](Preferences& preferences) {
        preferences.wordProcessing.saveMode = kSaveChooseWhileConverting;
    });

    EXPECT_EQ(status, 1) << "a file was left unconverted";
    EXPECT_EQ(windows.titles, (std::vector<std::string>{"Please select a folder for 'Annual report.xml'",
                                                        "Please select a folder for 'Minutes.xml'",
                                                        "Please select a folder for 'Summary.xml'"}));
    EXPECT_TRUE(std::filesystem::exists(folder.file("out/Annual report.rtf")));
    EXPECT_TRUE(std::filesystem::exists(folder.file("out/Summary.rtf"))) << "the batch went on after the cancel";
    EXPECT_FALSE(std::filesystem::exists(folder.file("out/Minutes.rtf")));
    EXPECT_FALSE(std::filesystem::exists(folder.file("Minutes.rtf")));
    ASSERT_EQ(watcher.told.size(), 1u) << "one summary at the end";
    EXPECT_EQ(watcher.told[0].name, "NotificationWindow");
    EXPECT_NE(watcher.told[0].text.find("Could not convert the file 'Minutes.xml' because no folder was chosen."),
              std::string::npos)
        << watcher.told[0].text;
}

// Files of two folders: the question for the second opens in the folder chosen for the first, not in
// the second's own folder nor on the chooser's list of recent files.
TEST_F(ChooseWhileConvertingTest, TheNextQuestionOpensInTheFolderChosenLast) {
    std::vector<std::string> paths;
    for (const char* name : {"a/Minutes.xml", "b/Summary.xml"}) {
        std::filesystem::create_directories(std::filesystem::path(folder.file(name)).parent_path());
        ASSERT_TRUE(testsupport::writeBytes(folder.file(name), testsupport::kSmallDocument));
        paths.push_back(folder.file(name));
    }
    std::filesystem::create_directories(folder.file("out"));
    windows.queueBrowseChoice(folder.file("out"));
    windows.queueBrowseChoice(folder.file("out"));
    const int status = testsupport::convertWithWindows(paths, watcher, 0, "", [](Preferences& preferences) {
        preferences.wordProcessing.saveMode = kSaveChooseWhileConverting;
    });

    EXPECT_EQ(status, 0);
    ASSERT_EQ(windows.startFolders.size(), 2u);
    EXPECT_EQ(windows.startFolders[1], folder.file("out/"));
    EXPECT_TRUE(std::filesystem::exists(folder.file("out/Summary.rtf")));
}

// A person who cancels gets no output, so a file converted alone is told too, whether or not a summary
// follows, and the status says it was not converted.
TEST_F(ChooseWhileConvertingTest, ACancelledFileConvertedAloneIsTold) {
    ASSERT_TRUE(testsupport::writeBytes(folder.file("Minutes.xml"), testsupport::kSmallDocument));
    for (const std::uint16_t notify : {std::uint16_t{0}, kNotifyShowSummary}) {
        watcher.told.clear();
        windows.queueBrowseChoice("");  // Cancel
        const int status = testsupport::convertWithWindows({folder.file("Minutes.xml")}, watcher, notify, "",
                                                           [](Preferences& preferences) {
            preferences.wordProcessing.saveMode = kSaveChooseWhileConverting;
        });
        EXPECT_EQ(status, 1) << notify;
        EXPECT_FALSE(std::filesystem::exists(folder.file("Minutes.rtf")));
        ASSERT_FALSE(watcher.told.empty()) << "nothing was told of the cancelled file";
        EXPECT_EQ(watcher.told[0].name, "MessageWindow");
        EXPECT_NE(watcher.told[0].text.find("Could not convert the file 'Minutes.xml' because no folder was chosen."),
                  std::string::npos)
            << watcher.told[0].text;
    }
}

// The person takes 25 seconds to choose, and the clock stands still otherwise: the time the log gives for
// reading and for writing the file is the work's alone, the chooser's wait left out.
TEST(ChooseWhileConvertingTimeTest, TheLogsTimeForAFileLeavesOutTheChoosersWait) {
    class SlowlyAnswered : public TitleNotingWindows {
    public:
        std::uint32_t now = 1000;
        bool browse(platform::BrowseKind kind, const std::string& title, const std::vector<platform::FileTypeFilter>& filters,
                    const std::string& startFolder, std::string& chosenPath) override {
            const ModalScope waiting(*this);
            now += 25000;
            return TitleNotingWindows::browse(kind, title, filters, startFolder, chosenPath);
        }
    } windows;
    platform::setWindowSystem(&windows);
    platform::setMillisecondClockForTesting([&windows] { return windows.now; });
    testsupport::TemporaryFolder folder;
    testsupport::BatchEndWatcher watcher;
    ASSERT_TRUE(testsupport::writeBytes(folder.file("Minutes.xml"), testsupport::kSmallDocument));
    std::filesystem::create_directories(folder.file("out"));
    windows.queueBrowseChoice(folder.file("out"));
    const int status = testsupport::convertWithWindows({folder.file("Minutes.xml")}, watcher, 0, folder.path(),
                                                       [](Preferences& preferences) {
        preferences.wordProcessing.saveMode = kSaveChooseWhileConverting;
    });
    platform::setMillisecondClockForTesting({});
    platform::setWindowSystem(nullptr);

    ASSERT_EQ(status, 0);
    ASSERT_EQ(windows.titles.size(), 1u);
    const std::string log = testsupport::logsText(folder.file("logs"));
    EXPECT_NE(log.find("-> Execution required 0.000000 secs"), std::string::npos) << log;
    EXPECT_NE(log.find("<- Execution required 0.000000 secs"), std::string::npos) << "the writing, which asked" << log;
}

}  // namespace
