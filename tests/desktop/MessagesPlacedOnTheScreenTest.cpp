// A batch's summary shows where the person looks, whatever the screen's size and scale: centred over the
// main window when there is one, centred on the screen when the program was started with files. Each case
// runs the program on an X server of the test's own at the case's size, so the other window tests keep
// their 1024 x 768 screen.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/Preferences.h"
#include "engine/ProgramPreferences.h"
#include "tests/desktop/OtherProgramWindows.h"
#include "tests/desktop/ProgramOnTheDisplay.h"
#include "tests/support/FileBytes.h"

extern char** environ;

namespace {

// An X server of the test's own at a size of its choosing; its display name is "" when it did not start.
class ScreenOfItsOwn {
public:
    // The server's own messages go to `log`, for a test that cannot reach it.
    ScreenOfItsOwn(int width, int height, const std::string& log) {
        int pipeEnds[2];
        if (::pipe(pipeEnds) != 0) return;
        const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
        const std::string fd = std::to_string(pipeEnds[1]);
        std::vector<std::string> arguments = {"Xvfb", "-displayfd", fd, "-screen", "0", screen, "-nolisten", "tcp",
                                              "-noreset"};
        std::vector<char*> argv;
        for (std::string& argument : arguments) argv.push_back(argument.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 2, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
        const int failure = posix_spawnp(&server, "Xvfb", &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(pipeEnds[1]);
        if (failure != 0) {
            server = 0;
            ::close(pipeEnds[0]);
            return;
        }
        // The server writes its display number once it accepts connections, then a line end in a write
        // of its own: it ends if the pipe is closed before that. Read up to the line end; a signal (an
        // earlier program of the test ending) may interrupt the wait.
        std::string number;
        char byte = 0;
        for (;;) {
            const ssize_t count = ::read(pipeEnds[0], &byte, 1);
            if (count < 0 && errno == EINTR) continue;
            if (count <= 0 || byte == '\n' || number.size() > 16) break;
            number.push_back(byte);
        }
        ::close(pipeEnds[0]);
        if (!number.empty()) display = ":" + number;
    }
    ~ScreenOfItsOwn() {
        if (server > 0) {
            ::kill(server, SIGTERM);
            ::waitpid(server, nullptr, 0);
        }
    }
    ScreenOfItsOwn(const ScreenOfItsOwn&) = delete;
    ScreenOfItsOwn& operator=(const ScreenOfItsOwn&) = delete;

    std::string display;

private:
    pid_t server = 0;
};

struct ScreenCase {
    const char* name;
    int width;
    int height;
    const char* scale;  // GDK_SCALE, "" for none
};

void PrintTo(const ScreenCase& test, std::ostream* out) {
    *out << test.name;
}

class MessagesPlacedOnTheScreenTest : public desktoptest::ProgramOnTheDisplayTest,
                                      public ::testing::WithParamInterface<ScreenCase> {
protected:
    void TearDown() override {
        for (const pid_t program : started) {
            ::kill(program, SIGKILL);
            ::waitpid(program, nullptr, 0);
        }
        if (!earlierDisplay.empty()) ::setenv("DISPLAY", earlierDisplay.c_str(), 1);
        ProgramOnTheDisplayTest::TearDown();
    }

    // The server's windows are reached on the case's screen from here on.
    void useDisplay(const std::string& display) {
        const char* earlier = std::getenv("DISPLAY");
        earlierDisplay = earlier != nullptr ? earlier : "";
        ::setenv("DISPLAY", display.c_str(), 1);
    }

    // The preferences with the summary on and nothing opened, and the tour seen.
    void prepare() {
        Preferences preferences{};
        clearPreferences(preferences);
        preferences.notifyFlags = kNotifyShowSummary;
        preferences.wordProcessing.openMode = kOpenNever;
        preferences.spreadsheet.openMode = kOpenNever;
        savePreferences(preferences);
        ASSERT_TRUE(testsupport::writeBytes(configFolder() + "Vostrandimeko.1st", ""));
        ASSERT_TRUE(testsupport::writeBytes(temporary.file("letter.xml"), desktoptest::kLetter));
    }

    // Starts the program on the case's screen with the files, as a desktop session starts it.
    pid_t start(const std::vector<std::string>& files, const ScreenCase& test, const std::string& display) {
        std::vector<std::string> environment = {"DISPLAY=" + display};
        if (*test.scale != '\0') environment.push_back(std::string("GDK_SCALE=") + test.scale);
        const pid_t program = startProgram(files, environment);
        if (program > 0) started.push_back(program);
        return program;
    }

    // Waits up to a minute for a window of the title to show at a size; its placement, all 0 when none did.
    static desktoptest::OtherProgramWindows::Placement shownWindow(desktoptest::OtherProgramWindows& windows,
                                                                   const std::string& title) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        while (std::chrono::steady_clock::now() < deadline) {
            if (windows.drawn(title)) {
                // Placed before it shows; asked again once the server has had its say.
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
                return windows.placement(title);
            }
        }
        return {};
    }

    std::vector<pid_t> started;
    std::string earlierDisplay;
};

// The window's centre lies at the given point, to a few pixels (the frame's rounding).
void expectCentredAt(const desktoptest::OtherProgramWindows::Placement& window, int x, int y) {
    ASSERT_GT(window.width, 0) << "the window never showed";
    EXPECT_NEAR(window.x + window.width / 2, x, 3);
    EXPECT_NEAR(window.y + window.height / 2, y, 3);
}

TEST_P(MessagesPlacedOnTheScreenTest, TheSummaryShowsCentredOverTheMainWindowOrOnTheScreen) {
    const ScreenCase& test = GetParam();
    const std::string serverLog = temporary.file("server.log");
    const ScreenOfItsOwn screen(test.width, test.height, serverLog);
    if (screen.display.empty()) GTEST_SKIP() << "Xvfb did not start (Debian package xvfb)";
    useDisplay(screen.display);
    // A server that has just told its number may still be setting up its connections, the more so on a
    // loaded machine.
    std::unique_ptr<desktoptest::OtherProgramWindows> connection;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (connection == nullptr || !connection->connected()) {
        if (std::chrono::steady_clock::now() > deadline) break;
        if (connection != nullptr) std::this_thread::sleep_for(std::chrono::milliseconds(100));
        connection = std::make_unique<desktoptest::OtherProgramWindows>();
    }
    ASSERT_TRUE(connection->connected()) << screen.display << ": " << testsupport::readBytes(serverLog);
    desktoptest::OtherProgramWindows& onTheScreen = *connection;
    prepare();

    // Started with the file: no main window, so the summary is centred on the screen.
    start({temporary.file("letter.xml")}, test, screen.display);
    expectCentredAt(shownWindow(onTheScreen, "Message"), test.width / 2, test.height / 2);
    EXPECT_TRUE(onTheScreen.close("Message"));

    // A start without files, then one that hands it the file: centred over the main window.
    std::filesystem::remove(temporary.file("letter.rtf"));
    start({}, test, screen.display);
    const auto main = shownWindow(onTheScreen, "Vostrandimeko");
    ASSERT_GT(main.width, 0) << "the main window never showed";
    start({temporary.file("letter.xml")}, test, screen.display);
    expectCentredAt(shownWindow(onTheScreen, "Message"), main.x + main.width / 2, main.y + main.height / 2);
}

INSTANTIATE_TEST_SUITE_P(Sizes, MessagesPlacedOnTheScreenTest,
                         ::testing::Values(ScreenCase{"Screen1024x768", 1024, 768, ""},
                                           ScreenCase{"Screen2560x1440", 2560, 1440, ""},
                                           ScreenCase{"Screen2560x1440Scale2", 2560, 1440, "2"}),
                         [](const ::testing::TestParamInfo<ScreenCase>& named) { return std::string(named.param.name); });

}  // namespace
