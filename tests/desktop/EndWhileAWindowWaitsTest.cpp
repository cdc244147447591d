// The program on the test's X server, told to end (SIGTERM) while each of its windows waits for the
// person: the first-run question, the tour, File > Open..., Open Folder..., About, the preferences, the
// folder chooser of "Choose while converting", and a start's own summary and failure message. Each time
// the program ends by itself, with the status of what it had in hand: 1 when a file was left
// unconverted, 0 otherwise. The signal comes once the window is known to wait: it shows and has drawn
// itself. The time from the signal to the end is printed ("ended after"), which bench/sigterm_windows.sh
// gathers into a table; the tests only catch a program that hangs (a minute, however loaded the machine).
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "engine/Preferences.h"
#include "platform/shell/Display.h"
#include "tests/app/ProgramRunSupport.h"
#include "tests/desktop/OtherProgramWindows.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr const char* kDocument = "<?xml version=\"1.0\"?>\n"
                                  "<w:wordDocument xmlns:w=\"http://schemas.microsoft.com/office/word/2003/wordml\">"
                                  "<w:body><w:p><w:r><w:t>Converted</w:t></w:r></w:p></w:body></w:wordDocument>";
// A chooser has the toolkit's title or the program's, whichever it is given: it is found as a window
// that none of the program's own windows is.
constexpr const char* kAChooser = "";

enum class Document { none, converts, broken };

struct WindowCase {
    const char* name;
    bool firstRunDone;             // the first-run question was answered on an earlier start
    std::uint16_t notifyFlags;     // kNotifyShowSummary: a summary after a batch
    std::int16_t saveMode;         // where the converted files go
    Document document;             // the file the program is started with, if any
    const char* mainWindowKeys;    // the keys given to the main window once it shows (see keysOf)
    bool answerYes;                // the first-run question is answered Yes (its right-hand button)
    const char* waitingWindow;     // the title of the window that waits when the signal comes
    int status;
};

// The keys that walk the menu bar: F10, Down, Up, Left, Right and Return.
std::vector<unsigned long> keysOf(const char* keys) {
    std::vector<unsigned long> symbols;
    for (const char* key = keys; key != nullptr && *key != '\0'; ++key) {
        switch (*key) {
        case 'F': symbols.push_back(XK_F10); break;
        case 'D': symbols.push_back(XK_Down); break;
        case 'U': symbols.push_back(XK_Up); break;
        case 'L': symbols.push_back(XK_Left); break;
        case 'R': symbols.push_back(XK_Right); break;
        case 'E': symbols.push_back(XK_Return); break;
        default: break;
        }
    }
    return symbols;
}

// F10 opens the File menu; Down reaches its first item, Up its last; Left and Right the menus beside it.
const WindowCase kCases[] = {
    {"FirstRunQuestion", false, 0, kSaveBesideOriginal, Document::none, nullptr, false, "Message", 0},
    {"Tour", false, 0, kSaveBesideOriginal, Document::none, nullptr, true, "Guided tour", 0},
    {"FileOpen", true, 0, kSaveBesideOriginal, Document::none, "FDE", false, kAChooser, 0},
    {"OpenFolder", true, 0, kSaveBesideOriginal, Document::none, "FDDE", false, kAChooser, 0},
    {"About", true, 0, kSaveBesideOriginal, Document::none, "FLUE", false, "About Vostrandimeko", 0},
    {"Preferences", true, 0, kSaveBesideOriginal, Document::none, "FRUE", false, "Preferences", 0},
    {"FolderChooserDuringABatch", true, kNotifyShowSummary, kSaveChooseWhileConverting, Document::converts, nullptr,
     false, kAChooser, 1},
    {"StartsSummary", true, kNotifyShowSummary, kSaveBesideOriginal, Document::converts, nullptr, false, "Message", 0},
    {"StartsFailureMessage", true, 0, kSaveBesideOriginal, Document::broken, nullptr, false, "Message", 1},
};

// The case's name stands for it in the test's messages.
void PrintTo(const WindowCase& test, std::ostream* out) {
    *out << test.name;
}

std::string variable(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// The titles of the program's own windows, which a chooser is not.
bool isProgramWindow(const std::string& title) {
    static const char* const kOwn[] = {"Vostrandimeko", "Progress", "Message", "Preferences", "About Vostrandimeko",
                                       "Guided tour", "Confirmation", "Unexpected Error"};
    return std::find(std::begin(kOwn), std::end(kOwn), title) != std::end(kOwn);
}

class EndWhileAWindowWaitsTest : public apptest::ProgramRunTest, public ::testing::WithParamInterface<WindowCase> {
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

    void prepare(const WindowCase& test) {
        if (!test.firstRunDone) return;
        Preferences preferences{};
        clearPreferences(preferences);
        preferences.notifyFlags = test.notifyFlags;
        preferences.wordProcessing.saveMode = test.saveMode;
        preferences.wordProcessing.openMode = kOpenNever;
        preferences.spreadsheet.openMode = kOpenNever;
        savePreferences(preferences);
        ASSERT_TRUE(testsupport::writeBytes(configFolder() + "Vostrandimeko.1st", ""));
    }

    // Starts the program on the display with its home and the file, if any; its output goes to a log.
    void start(Document document) {
        const std::string runtime = temporary.path() + "runtime";
        fs::create_directories(runtime);
        fs::permissions(runtime, fs::perms::owner_all);
        std::vector<std::string> arguments = {
            "env", "-i", "HOME=" + home(), "XDG_CONFIG_HOME=" + configFolder(), "XDG_CACHE_HOME=" + home() + "cache",
            "PATH=/usr/bin:/bin", "XDG_RUNTIME_DIR=" + runtime, "DISPLAY=" + variable("DISPLAY"),
            "XAUTHORITY=" + variable("XAUTHORITY"),
            // A sanitizer build keeps its settings (the toolkit's own leaks are suppressed through them).
            "ASAN_OPTIONS=" + variable("ASAN_OPTIONS"), "UBSAN_OPTIONS=" + variable("UBSAN_OPTIONS"),
            "LSAN_OPTIONS=" + variable("LSAN_OPTIONS"), "VOSTRANDIMEKO_WINDOWS=desktop", VDK_PROGRAM};
        if (document == Document::converts) {
            ASSERT_TRUE(testsupport::writeBytes(temporary.file("letter.xml"), kDocument));
            arguments.push_back(temporary.file("letter.xml"));
        } else if (document == Document::broken) {
            ASSERT_TRUE(testsupport::writeBytes(temporary.file("broken.docx"), "not a package"));
            arguments.push_back(temporary.file("broken.docx"));
        }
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

    // Whether the window shows; its title is kept for the report.
    bool waitingWindowShows(const char* title) {
        for (const std::string& shown : windows.shownTitles()) {
            if (*title != '\0' ? shown == title : !isProgramWindow(shown)) {
                seen = shown;
                return true;
            }
        }
        return false;
    }

    // Waits for the program to end, looking often enough for the time it took to be told to a hundredth
    // of a second; gives up after a minute (a sanitizer build on a loaded machine ends many times slower).
    bool ends() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        while (running()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return true;
    }

    std::string shownTitles() {
        std::string titles;
        for (const std::string& shown : windows.shownTitles()) titles += " \"" + shown + "\"";
        return titles;
    }

    std::string log() const { return testsupport::readBytes(temporary.file("running.log")); }

    desktoptest::OtherProgramWindows windows;
    pid_t pid = 0;
    int status = -1;
    std::string seen;  // the title of the window that waited
};

TEST_P(EndWhileAWindowWaitsTest, SigtermEndsTheProgramWithTheStatusOfWhatItHadInHand) {
    const WindowCase& test = GetParam();
    prepare(test);
    start(test.document);
    // Clicks and keys go to a window once it has drawn itself: pressed once, they are taken however late.
    if (test.answerYes) {
        ASSERT_TRUE(apptest::eventually([&] { return windows.shows("Message"); })) << "no first-run question: " << log();
        ASSERT_TRUE(windows.clickFromBottomRight("Message", 60, 30)) << "the question never drew: " << log();
    }
    if (test.mainWindowKeys != nullptr) {
        ASSERT_TRUE(apptest::eventually([&] { return windows.shows("Vostrandimeko"); })) << "no main window: " << log();
        ASSERT_TRUE(windows.pressKeys("Vostrandimeko", keysOf(test.mainWindowKeys))) << "the main window never drew: " << log();
    }
    ASSERT_TRUE(apptest::eventually([&] { return waitingWindowShows(test.waitingWindow) || !running(); }))
        << "the window never showed; shown:" << shownTitles() << "\n" << log();
    ASSERT_TRUE(running()) << "the program ended before its window waited: " << log();
    ASSERT_TRUE(windows.drawn(seen)) << "the window never drew; shown:" << shownTitles() << "\n" << log();

    const auto sent = std::chrono::steady_clock::now();
    ::kill(pid, SIGTERM);
    const bool ended = ends();
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - sent);
    ASSERT_TRUE(ended) << "still running a minute after SIGTERM: " << log();
    std::printf("SIGTERM while %s waits (\"%s\"): ended after %lld ms, status %d\n", test.name, seen.c_str(),
                static_cast<long long>(took.count()), status);
    EXPECT_EQ(status, test.status) << log();
    // A file left unconverted leaves nothing behind, and a status of 0 means the file was written whole.
    if (test.document == Document::converts) {
        EXPECT_EQ(fs::exists(temporary.file("letter.rtf")), test.status == 0);
    }
}

INSTANTIATE_TEST_SUITE_P(EachWindow, EndWhileAWindowWaitsTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<WindowCase>& param) { return std::string(param.param.name); });

}  // namespace
