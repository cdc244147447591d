// The program on the test's X server, started with a file, told to end (SIGTERM) while a window of its
// batch waits for the person: what standard error and the log say of the file. A damaged file whose
// failure message waits keeps its own reason; a file whose "Choose while converting" chooser waits was
// left by the signal, and the log says so rather than that no folder was chosen.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/Preferences.h"
#include "platform/files/FileName.h"
#include "tests/desktop/ProgramOnTheDisplay.h"

namespace {

namespace fs = std::filesystem;


struct SignalCase {
    const char* name;
    const char* file;       // "broken.docx" is no package at all
    std::int16_t saveMode;  // where the converted file goes
    const char* waitingTitle;  // the window that waits when the signal comes; "": a chooser (a title not the program's)
    std::vector<std::string> errorsHave;
    std::vector<std::string> errorsHaveNot;
    std::vector<std::string> logHas;
    std::vector<std::string> logHasNot;
};

const SignalCase kSignalCases[] = {
    {"DamagedFilesFailureMessage",
     "broken.docx",
     kSaveBesideOriginal,
     "Message",
     {},
     {"SIGTERM"},
     {"# Could not convert the file '"},
     {"SIGTERM", "was stopped"}},
    {"ChooseWhileConverting",
     "letter.xml",
     kSaveChooseWhileConverting,
     desktoptest::kAChooser,
     {"letter.xml' was not converted: the batch was ended by SIGTERM."},
     {"no folder was chosen"},
     {"# The batch was stopped by SIGTERM.\r\n", "letter.xml' was not converted: the batch was stopped.\r\n"},
     {"no folder was chosen", "Could not convert"}},
};

void PrintTo(const SignalCase& test, std::ostream* out) {
    *out << test.name;
}

class SignalsAndChoosersTest : public desktoptest::ProgramOnTheDisplayTest, public ::testing::WithParamInterface<SignalCase> {
protected:
    // The first run is behind it; no summary, nothing opened, the log in the temporary folder's "logs".
    void prepare(std::int16_t saveMode) {
        Preferences preferences{};
        clearPreferences(preferences);
        preferences.wordProcessing.saveMode = saveMode;
        preferences.wordProcessing.openMode = kOpenNever;
        preferences.spreadsheet.openMode = kOpenNever;
        preferences.logMode = kLogInSpecificFolder;
        preferences.logFolderName = makePascal(u"logs");
        preferences.logFolderParent = makePascal(platform::fileNameFromBytes(temporary.path()));
        fs::create_directories(temporary.file("logs"));
        savePreferences(preferences);
        ASSERT_TRUE(testsupport::writeBytes(configFolder() + "Vostrandimeko.1st", ""));
    }

    std::string errors() const { return output(); }
    std::string log() const {
        std::string text;
        for (const auto& entry : fs::directory_iterator(temporary.file("logs")))
            text += testsupport::readBytes(entry.path().string());
        return text;
    }
};

TEST_P(SignalsAndChoosersTest, SigtermWhileTheBatchsWindowWaitsTellsWhatEndedTheFile) {
    const SignalCase& test = GetParam();
    prepare(test.saveMode);
    ASSERT_TRUE(testsupport::writeBytes(temporary.file(test.file),
                                        std::string(test.file) == "broken.docx" ? "not a package" : desktoptest::kLetter));
    start({temporary.file(test.file)});
    std::string waiting;
    ASSERT_TRUE(apptest::eventually([&] {
        waiting = waitingWindow(test.waitingTitle);
        return !waiting.empty() || !running();
    })) << errors();
    ASSERT_TRUE(running()) << "the program ended before its window waited: " << errors();
    // The window is drawn and waits for the person when the signal comes; a chooser that shows but does
    // not draw itself within a minute (seen of a sanitized build on a loaded machine) gets it all the same.
    if (!windows.drawn(waiting, std::chrono::minutes(1))) {
        std::printf("\"%s\" showed but had not drawn itself after a minute; SIGTERM comes all the same\n", waiting.c_str());
    }
    ::kill(pid, SIGTERM);
    ASSERT_TRUE(ends()) << "still running after SIGTERM: " << errors();

    EXPECT_EQ(status, 1) << "the file was not converted";
    const std::string told = errors();
    for (const std::string& words : test.errorsHave) EXPECT_NE(told.find(words), std::string::npos) << words << "\n" << told;
    for (const std::string& words : test.errorsHaveNot) EXPECT_EQ(told.find(words), std::string::npos) << words << "\n" << told;
    const std::string logged = log();
    for (const std::string& words : test.logHas) EXPECT_NE(logged.find(words), std::string::npos) << words << "\n" << logged;
    for (const std::string& words : test.logHasNot) EXPECT_EQ(logged.find(words), std::string::npos) << words << "\n" << logged;
}

INSTANTIATE_TEST_SUITE_P(WhileWaiting, SignalsAndChoosersTest, ::testing::ValuesIn(kSignalCases),
                         [](const ::testing::TestParamInfo<SignalCase>& param) { return std::string(param.param.name); });

}  // namespace
