// The program on the test's X server, started with a file, told to end (SIGTERM) while a window of its
// batch waits for the person: what standard error and the log say of the file. A damaged file whose
// failure message waits keeps its own reason; a file whose "Choose while converting" chooser waits was
// left by the signal, and the log says so rather than that no folder was chosen.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/Preferences.h"
#include "platform/files/FileName.h"
#include "platform/shell/Display.h"
#include "tests/app/ProgramRunSupport.h"
#include "tests/desktop/OtherProgramWindows.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr const char* kDocument = "<?xml version=\"1.0\"?>\n"
                                  "<w:wordDocument xmlns:w=\"http://schemas.microsoft.com/office/word/2003/wordml\">"
                                  "<w:body><w:p><w:r><w:t>Converted</w:t></w:r></w:p></w:body></w:wordDocument>";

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

const SignalCase kCases[] = {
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
     "",
     {"letter.xml' was not converted: the batch was ended by SIGTERM."},
     {"no folder was chosen"},
     {"# The batch was stopped by SIGTERM.\n", "letter.xml' was not converted: the batch was stopped.\n"},
     {"no folder was chosen", "Could not convert"}},
};

void PrintTo(const SignalCase& test, std::ostream* out) {
    *out << test.name;
}

std::string variable(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

bool isProgramWindow(const std::string& title) {
    return title == "Vostrandimeko" || title == "Progress" || title == "Message";
}

class SignalsAndChoosersTest : public apptest::ProgramRunTest, public ::testing::WithParamInterface<SignalCase> {
protected:
    void SetUp() override {
        if (!platform::displayAvailable() || !windows.connected()) GTEST_SKIP() << "no display (run through xvfb-run)";
    }
    void TearDown() override {
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
    }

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

    // Starts the program on the display with the file; standard output and error go to "running.log".
    void start(const std::string& file) {
        const std::string runtime = temporary.path() + "runtime";
        fs::create_directories(runtime);
        fs::permissions(runtime, fs::perms::owner_all);
        std::vector<std::string> arguments = {
            "env", "-i", "HOME=" + home(), "XDG_CONFIG_HOME=" + configFolder(), "XDG_CACHE_HOME=" + home() + "cache",
            "PATH=/usr/bin:/bin", "XDG_RUNTIME_DIR=" + runtime, "DISPLAY=" + variable("DISPLAY"),
            "XAUTHORITY=" + variable("XAUTHORITY"), "ASAN_OPTIONS=" + variable("ASAN_OPTIONS"),
            "UBSAN_OPTIONS=" + variable("UBSAN_OPTIONS"), "LSAN_OPTIONS=" + variable("LSAN_OPTIONS"),
            "VOSTRANDIMEKO_WINDOWS=desktop", VDK_PROGRAM, temporary.file(file)};
        std::vector<char*> argv;
        for (std::string& argument : arguments) argv.push_back(argument.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, temporary.file("running.log").c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        const int failure = posix_spawn(&pid, "/usr/bin/env", &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        ASSERT_EQ(failure, 0);
    }

    bool running() {
        if (pid <= 0) return false;
        int raw = 0;
        if (::waitpid(pid, &raw, WNOHANG) != pid) return true;
        pid = 0;
        status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
        return false;
    }

    // The title of the waiting window that shows (the one named, or else any but the program's own), or "".
    std::string waitingWindow(const char* title) {
        for (const std::string& shown : windows.shownTitles()) {
            if (*title != '\0' ? shown == title : !isProgramWindow(shown)) return shown;
        }
        return "";
    }

    std::string errors() const { return testsupport::readBytes(temporary.file("running.log")); }
    std::string log() const {
        std::string text;
        for (const auto& entry : fs::directory_iterator(temporary.file("logs")))
            text += testsupport::readBytes(entry.path().string());
        return text;
    }

    desktoptest::OtherProgramWindows windows;
    pid_t pid = 0;
    int status = -1;
};

TEST_P(SignalsAndChoosersTest, SigtermWhileTheBatchsWindowWaitsTellsWhatEndedTheFile) {
    const SignalCase& test = GetParam();
    prepare(test.saveMode);
    ASSERT_TRUE(testsupport::writeBytes(temporary.file(test.file),
                                        std::string(test.file) == "broken.docx" ? "not a package" : kDocument));
    start(test.file);
    std::string waiting;
    ASSERT_TRUE(apptest::eventually([&] {
        waiting = waitingWindow(test.waitingTitle);
        return !waiting.empty() || !running();
    })) << errors();
    ASSERT_TRUE(running()) << "the program ended before its window waited: " << errors();
    // The window is drawn and waits for the person when the signal comes.
    ASSERT_TRUE(windows.drawn(waiting)) << "the window never drew: " << errors();
    ::kill(pid, SIGTERM);
    ASSERT_TRUE(apptest::eventually([&] { return !running(); })) << "still running after SIGTERM: " << errors();

    EXPECT_EQ(status, 1) << "the file was not converted";
    const std::string told = errors();
    for (const std::string& words : test.errorsHave) EXPECT_NE(told.find(words), std::string::npos) << words << "\n" << told;
    for (const std::string& words : test.errorsHaveNot) EXPECT_EQ(told.find(words), std::string::npos) << words << "\n" << told;
    const std::string logged = log();
    for (const std::string& words : test.logHas) EXPECT_NE(logged.find(words), std::string::npos) << words << "\n" << logged;
    for (const std::string& words : test.logHasNot) EXPECT_EQ(logged.find(words), std::string::npos) << words << "\n" << logged;
}

INSTANTIATE_TEST_SUITE_P(WhileWaiting, SignalsAndChoosersTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<SignalCase>& param) { return std::string(param.param.name); });

}  // namespace
