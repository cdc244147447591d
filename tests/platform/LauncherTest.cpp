#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>
#include <sstream>
#include <string>
#include <vector>

#include "platform/files/FileName.h"
#include "platform/files/FileSystem.h"
#include "platform/shell/Launcher.h"
#include "platform/shell/SoundPlayer.h"
#include "tests/support/FileBytes.h"
#include "tests/support/LaunchRecords.h"
#include "tests/support/TemporaryFolder.h"

namespace {

using platform::NativePath;
using testsupport::LaunchRecord;

const std::string kRecorder = VDK_ARGUMENT_RECORDER;

using testsupport::writeBytes;

class Launcher : public ::testing::Test {
protected:
    void SetUp() override { platform::setDesktopOpenerForTesting(kRecorder); }
    void TearDown() override {
        platform::waitForLaunchedPrograms();
        platform::setDesktopOpenerForTesting("");
        platform::setSoundPlayersForTesting({});
    }

    std::vector<LaunchRecord> recordsAfterAllEnded() {
        platform::waitForLaunchedPrograms();
        return recording.records();
    }

    testsupport::RecordingFolder recording;
    testsupport::TemporaryFolder folder;
};

TEST_F(Launcher, AChosenApplicationGetsTheDocumentAsOneUnchangedArgument) {
    const std::string document = folder.file("it's a \"quoted\" $HOME `id` $(id) ; & | * name.rtf");
    writeBytes(document, "{\\rtf1}");
    ASSERT_EQ(platform::openWithApplication(NativePath::fromNarrow(kRecorder), NativePath::fromNarrow(document)), 0);
    EXPECT_EQ(recordsAfterAllEnded(), (std::vector<LaunchRecord>{{kRecorder, document}}));
}

TEST_F(Launcher, TheDesktopOpenerGetsTheDocumentOrFolder) {
    const std::string document = folder.file("report with blanks.csv");
    writeBytes(document, "a,b\r\n");
    ASSERT_EQ(platform::openWithDesktop(NativePath::fromWide(platform::fileNameFromBytes(document))), 0);
    ASSERT_EQ(platform::openWithDesktop(NativePath::fromNarrow(folder.path())), 0);
    EXPECT_EQ(recordsAfterAllEnded(), (std::vector<LaunchRecord>{{kRecorder, folder.path()}, {kRecorder, document}}));
}

TEST_F(Launcher, FailuresAnswerTheErrorNumbers) {
    const std::string notAProgram = folder.file("plain.txt");
    writeBytes(notAProgram, "just text");
    const std::string noShebang = folder.file("no interpreter");
    writeBytes(noShebang, "echo this must never run\n");
    ::chmod(noShebang.c_str(), 0755);
    const NativePath document = NativePath::fromNarrow(notAProgram);

    EXPECT_EQ(platform::openWithApplication(NativePath::fromNarrow(folder.file("missing")), document), 2);
    EXPECT_EQ(platform::openWithApplication(NativePath::fromNarrow(folder.file("missing/app")), document), 2);
    EXPECT_EQ(platform::openWithApplication(NativePath::fromNarrow(notAProgram + "/app"), document), 3);
    EXPECT_EQ(platform::openWithApplication(NativePath::fromNarrow(noShebang), document), 11) << "a script is never handed to a shell";
    EXPECT_EQ(platform::openWithApplication(NativePath::fromNarrow(std::string(600, 'x')), document), 206);
    EXPECT_EQ(platform::openWithDesktop(NativePath::fromNarrow(folder.file("no such document"))), 2);
    EXPECT_EQ(platform::runProgram("vdk-no-such-program-anywhere", {}), 2);
    EXPECT_TRUE(recordsAfterAllEnded().empty());
}

// $PATH set for one test and put back after it.
class SearchPath {
public:
    explicit SearchPath(const std::string& path) {
        if (const char* old = std::getenv("PATH")) saved = old;
        ::setenv("PATH", path.c_str(), 1);
    }
    ~SearchPath() {
        if (saved) ::setenv("PATH", saved->c_str(), 1);
        else ::unsetenv("PATH");
    }
    SearchPath(const SearchPath&) = delete;
    SearchPath& operator=(const SearchPath&) = delete;

private:
    std::optional<std::string> saved;
};

TEST_F(Launcher, AProgramSearchPassesOverWhatIsNoProgramAsAShellDoes) {
    // In the way: a folder that may not be searched (as any user but root), a folder that bears the
    // program's name, a file of that name that may not be run, and a path that is a file.
    std::filesystem::create_directories(folder.file("locked"));
    std::filesystem::create_directories(folder.file("named/vdk-test-program"));
    std::filesystem::create_directories(folder.file("plain"));
    std::filesystem::create_directories(folder.file("bin"));
    writeBytes(folder.file("plain/vdk-test-program"), "not a program");
    writeBytes(folder.file("a file"), "");
    std::filesystem::copy_file(kRecorder, folder.file("bin/vdk-test-program"));
    ASSERT_EQ(::chmod(folder.file("bin/vdk-test-program").c_str(), 0755), 0);
    ASSERT_EQ(::chmod(folder.file("locked").c_str(), 0), 0);
    struct Case {
        const char* what;
        std::string searchPath;
        std::int16_t expected;
    };
    const Case cases[] = {
        {"nothing of the name", folder.file("locked") + ":" + folder.file("named") + ":" + folder.file("a file"), 2},
        {"only a file that may not be run", folder.file("locked") + ":" + folder.file("plain"), 5},
        {"found after the others", folder.file("locked") + ":" + folder.file("named") + ":" + folder.file("plain") + ":" + folder.file("bin"), 0},
    };
    for (const auto& c : cases) {
        const SearchPath searchPath(c.searchPath);
        EXPECT_EQ(platform::runProgram("vdk-test-program", {c.what}), c.expected) << c.what;
    }
    ::chmod(folder.file("locked").c_str(), 0755);  // so that the folder can be removed
    EXPECT_EQ(recordsAfterAllEnded(), (std::vector<LaunchRecord>{{"vdk-test-program", "found after the others"}}));
}

TEST_F(Launcher, AMissingDesktopOpenerAnswersNotFound) {
    platform::setDesktopOpenerForTesting(folder.file("no-opener"));
    EXPECT_EQ(platform::openWithDesktop(NativePath::fromNarrow(folder.path())), 2);
}

// An opener is answered as started at once; whether the desktop could open the item is known only as
// it ends, so an opener that ends with a failure leaves its item to be told, once, with what happened (its
// status 3 says nothing opens the item; any other failure is the application's), and one that ends well,
// or that was ended by a signal from outside, leaves nothing.
TEST_F(Launcher, AnOpenerThatEndsWithAFailureLeavesItsItemToBeToldOnce) {
    const std::string document = folder.file("report.rtf");
    writeBytes(document, "{\\rtf1}");
    using platform::NotOpenedReason;
    struct Case {
        const char* script;
        std::optional<NotOpenedReason> told;
    } const cases[] = {
        {"#!/bin/sh\nexit 0\n", std::nullopt},
        {"#!/bin/sh\nexit 3\n", NotOpenedReason::noApplication},
        {"#!/bin/sh\nexit 4\n", NotOpenedReason::applicationFailed},
        {"#!/bin/sh\nkill -9 $$\n", std::nullopt},
    };
    int made = 0;
    for (const Case& c : cases) {
        // A file of its own each time: one just written may still be open in a child that another
        // thread started, and could not be run.
        const std::string opener = folder.file("opener-" + std::to_string(++made));
        writeBytes(opener, c.script);
        ::chmod(opener.c_str(), 0755);
        platform::setDesktopOpenerForTesting(opener);
        ASSERT_EQ(platform::openWithDesktop(NativePath::fromNarrow(document)), 0) << c.script;
        platform::waitForLaunchedPrograms();
        EXPECT_FALSE(platform::openersStarting()) << "every opener has ended";
        std::vector<platform::ItemNotOpened> expected;
        if (c.told) expected.push_back({document, *c.told});
        EXPECT_EQ(platform::takeItemsNotOpened(), expected) << c.script;
        EXPECT_TRUE(platform::takeItemsNotOpened().empty()) << "told once";
    }
}

// An application chosen to open a document is its opener: its failure is told as the desktop's is.
TEST_F(Launcher, AChosenApplicationThatFailsLeavesItsDocumentToBeTold) {
    const std::string document = folder.file("sheet.csv");
    writeBytes(document, "a,b\n");
    const std::string application = folder.file("failing-viewer");
    writeBytes(application, "#!/bin/sh\nexit 1\n");
    ::chmod(application.c_str(), 0755);
    ASSERT_EQ(platform::openWithApplication(NativePath::fromNarrow(application), NativePath::fromNarrow(document)), 0);
    platform::waitForLaunchedPrograms();
    EXPECT_EQ(platform::takeItemsNotOpened(),
              (std::vector<platform::ItemNotOpened>{{document, platform::NotOpenedReason::applicationFailed}}));
}

// The children of this process, running or ended and not collected (zombies), from /proc.
int childrenLeft() {
    int children = 0;
    const std::string parent = std::to_string(::getpid());
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string name = entry.path().filename();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        if (!std::getline(stat, line)) continue;
        // "pid (command) state ppid ...": the command may hold blanks and parentheses.
        const std::size_t end = line.rfind(')');
        if (end == std::string::npos) continue;
        std::istringstream rest(line.substr(end + 1));
        std::string state;
        std::string ppid;
        rest >> state >> ppid;
        if (ppid == parent) ++children;
    }
    return children;
}

// Programs that end are collected as they end, not at the next start: no zombie stays behind while the
// program goes on without starting another.
TEST_F(Launcher, AProgramThatEndsLeavesNoZombie) {
    for (int i = 0; i < 3; ++i) ASSERT_EQ(platform::runProgram("/bin/true", {}), 0);
    // Generous: on a loaded machine the programs take their time to end. A program is gone only once it
    // has ended and been collected: one seen running may still end after the look and linger as a zombie.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (childrenLeft() > 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_EQ(childrenLeft(), 0);
}

// Only the launched programs are collected: a child that another part of the program started and waits
// for still gives its own status to its own wait, while launched programs come and go.
TEST_F(Launcher, OtherChildrenAreLeftToTheirOwnWaits) {
    const pid_t own = ::fork();
    ASSERT_GE(own, 0);
    if (own == 0) {
        ::usleep(200 * 1000);
        ::_exit(7);
    }
    for (int i = 0; i < 3; ++i) EXPECT_EQ(platform::runProgram("/bin/true", {}), 0);
    platform::waitForLaunchedPrograms();
    int status = 0;
    ASSERT_EQ(::waitpid(own, &status, 0), own);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 7);
}

TEST(ShellExecuteAnswer, MapsLaunchResultsToTheShellsAnswers) {
    const struct {
        std::int16_t launch;
        std::int32_t answer;
    } cases[] = {{0, 42}, {8, 0}, {2, 2}, {3, 3}, {5, 5}, {11, 11}, {1155, 31}, {206, 2}, {20005, 5}};
    for (const auto& c : cases) EXPECT_EQ(platform::shellExecuteAnswer(c.launch), c.answer) << c.launch;
}

TEST_F(Launcher, ASoundGoesToTheFirstInstalledPlayer) {
    platform::setSoundPlayersForTesting({"vdk-no-such-player", folder.file("missing-player"), kRecorder, "/bin/false"});
    platform::playSoundInBackground(NativePath::fromNarrow(folder.file("ding $1.wav")));
    EXPECT_EQ(recordsAfterAllEnded(), (std::vector<LaunchRecord>{{kRecorder, folder.file("ding $1.wav")}}));

    platform::setSoundPlayersForTesting({"vdk-no-such-player"});
    platform::playSoundInBackground(NativePath::fromNarrow(folder.file("ding.wav")));
    EXPECT_EQ(recordsAfterAllEnded().size(), 1u) << "no player: nothing happens";
}

}  // namespace
