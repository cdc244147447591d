// The program told to end (SIGTERM) while a window of a batch waits for the person, as the desktop runs
// it: the batch's progress windows watched for the request, every window closed by it. A file that had
// already failed keeps its own reason: nothing says the signal ended it. A "Choose while converting"
// chooser that the signal closed was answered by no one: the batch was ended by the signal, and the log
// says so, not that no folder was chosen; the batch's end names the files it left, as after Stop.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "app/BatchInterruption.h"
#include "app/windows/CMessageWindow.h"
#include "platform/windows/HeadlessWindowSystem.h"
#include "tests/app/conversion/BatchEndScenario.h"

namespace {

bool gSignalled = false;
bool signalled() {
    return gSignalled;
}
const char* signalName() {
    return "SIGTERM";
}

enum class Waiting { failureMessage, folderChooser };

// The signal comes while the window waits; the window closes at once, unanswered, as every window does
// once the program is told to end.
class SignalWhileWaiting : public platform::HeadlessWindowSystem, public platform::WindowObserver {
public:
    std::vector<std::string> shown;  // the modal windows, by their layout's name
    std::vector<std::string> told;   // each message's text, then the files it lists after a blank line

    // A person is at the desktop.
    bool browseCanBeAnswered() const override { return true; }
    bool browse(platform::BrowseKind kind, const std::string& title, const std::vector<platform::FileTypeFilter>& filters,
                const std::string& startFolder, std::string& chosenPath) override {
        gSignalled = true;
        return HeadlessWindowSystem::browse(kind, title, filters, startFolder, chosenPath);
    }
    void dialogShown(platform::Dialog* dialog, const std::string& name) override {
        shown.push_back(name);
        if (name != "MessageWindow") return;
        gSignalled = true;
        told.push_back(itemText(dialog, messagewindow::kText) + "\r\r" + itemText(dialog, messagewindow::kFileList));
    }
};

struct SignalCase {
    const char* name;
    std::vector<const char*> files;  // in the temporary folder; "broken.docx" is a package cut short
    Waiting waiting;
    const char* notice;  // what standard error says of the end ("": nothing)
    const char* stopMessage;  // the batch's end that names the files it left ("": none, a failure's message waited)
    std::vector<std::string> logHas;
    std::vector<std::string> logHasNot;
};

const SignalCase kCases[] = {
    {"FailureMessageOfAFileAlone",
     {"broken.docx"},
     Waiting::failureMessage,
     "",
     "",
     {"# Could not convert the file 'broken.docx' because "},
     {"SIGTERM", "was stopped", "was not converted"}},
    {"FolderChooserOfAFileAlone",
     {"Minutes.xml"},
     Waiting::folderChooser,
     "The file 'Minutes.xml' was not converted: the batch was ended by SIGTERM.",
     "The batch was stopped. Files converted: 0. Files left unconverted: 1.\r\rLeft unconverted:\r\u2022 Minutes.xml",
     {"# The batch was stopped by SIGTERM.\r\n", "# The file 'Minutes.xml' was not converted: the batch was stopped.\r\n"},
     {"no folder was chosen", "Could not convert"}},
    {"FolderChooserOfTheFirstFileOfTwo",
     {"Minutes.xml", "Summary.xml"},
     Waiting::folderChooser,
     "The file 'Minutes.xml' was not converted: the batch was ended by SIGTERM.",
     "The batch was stopped. Files converted: 0. Files left unconverted: 2.\r\rLeft unconverted:\r\u2022 "
     "Minutes.xml\r\u2022 Summary.xml",
     {"# The batch was stopped by SIGTERM.\r\n", "# The file 'Minutes.xml' was not converted: the batch was stopped.\r\n",
      "# The file 'Summary.xml' was not converted: the batch was stopped.\r\n"},
     {"no folder was chosen", "Could not convert"}},
};

// The case's name stands for it in the test's messages.
void PrintTo(const SignalCase& test, std::ostream* out) {
    *out << test.name;
}

class SignalWhileAWindowWaitsTest : public ::testing::TestWithParam<SignalCase> {
protected:
    void SetUp() override {
        gSignalled = false;
        platform::setWindowSystem(&windows);
        windows.setEndRequest(&signalled);
        windows.setObserver(&windows);
    }
    void TearDown() override {
        windows.setObserver(nullptr);
        windows.setEndRequest(nullptr);
        platform::setWindowSystem(nullptr);
        clearPreferences(gPreferences);
        gSignalled = false;
    }

    // Converts the files as one batch the way the program's own windows run it; answers the status.
    int convert(const std::vector<const char*>& files, std::int16_t saveMode) {
        clearPreferences(gPreferences);
        gPreferences.wordProcessing.saveMode = saveMode;
        gPreferences.wordProcessing.openMode = kOpenNever;
        gPreferences.spreadsheet.openMode = kOpenNever;
        std::filesystem::create_directories(folder.file("logs"));
        gPreferences.logMode = kLogInSpecificFolder;
        gPreferences.logFolderName = makePascal(u"logs");
        gPreferences.logFolderParent = makePascal(platform::fileNameFromBytes(folder.path()));
        CTranslator importers(importerTable, TranslatorDirection::importers);
        CTranslator exporters(exporterTable, TranslatorDirection::exporters);
        setReportWindows(&layer);
        LauncherServices services = testsupport::windowLauncherServices(importers, exporters, layer);
        services.progressWindows = &watch;
        ConversionLauncher launcher(services);
        CTypeArray items;
        CTypeArray wordResults;
        CTypeArray sheetResults;
        for (const char* name : files) {
            FileSpec item;
            makeFileSpecFromPath(item, platform::fileNameFromBytes(folder.file(name)).c_str());
            items.addFileSpec(item);
        }
        launcher.convertJob(&items, &wordResults, &sheetResults);
        setReportWindows(nullptr);
        return launcher.exitStatus();
    }

    SignalWhileWaiting windows;
    WindowLayer layer;
    // The progress windows of the batch, watched for the request as the program watches them.
    BatchInterruption watch{layer, &signalled, &signalName};
    testsupport::TemporaryFolder folder;
};

TEST_P(SignalWhileAWindowWaitsTest, TheEndIsToldAsWhatEndedEachFile) {
    const SignalCase& test = GetParam();
    for (const char* name : test.files) {
        const std::string bytes = std::string(name) == "broken.docx" ? testsupport::cutShortPackage()
                                                                      : std::string(testsupport::kSmallDocument);
        ASSERT_TRUE(testsupport::writeBytes(folder.file(name), bytes));
    }
    const bool chooser = test.waiting == Waiting::folderChooser;
    const int status = convert(test.files, chooser ? kSaveChooseWhileConverting : kSaveBesideOriginal);

    ASSERT_TRUE(gSignalled) << "the window never waited";
    EXPECT_EQ(status, 1) << "no file was converted";
    EXPECT_EQ(watch.endNotice(), test.notice);
    EXPECT_EQ(watch.endedBatch(), *test.notice != '\0');
    // A chooser the signal closed asks nothing more and tells no failure of its own: the one message is the
    // batch's end, which names the files the signal left.
    if (chooser) {
        EXPECT_EQ(windows.shown, std::vector<std::string>{"MessageWindow"});
        EXPECT_EQ(windows.told, std::vector<std::string>{test.stopMessage});
    }
    const std::string text = testsupport::logsText(folder.file("logs"));
    for (const std::string& line : test.logHas) EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
    for (const std::string& words : test.logHasNot) EXPECT_EQ(text.find(words), std::string::npos) << words << "\n" << text;
    for (const char* name : test.files) {
        const std::string converted = std::filesystem::path(name).stem().string() + ".rtf";
        EXPECT_FALSE(std::filesystem::exists(folder.file(converted))) << converted;
    }
}

INSTANTIATE_TEST_SUITE_P(WhileWaiting, SignalWhileAWindowWaitsTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<SignalCase>& param) { return std::string(param.param.name); });

}  // namespace
