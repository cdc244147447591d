// A later start counts its files as handed over only when the running program answered every request
// and then its finish; otherwise it converts them all itself, and says so when the program did not answer.
// The running programs here are stand-ins on the request socket, each answering in its own way.
#include "app/requests/FileHandOver.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "app/requests/DDEServer.h"
#include "app/requests/OpenCommand.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TemporaryFolder.h"

namespace {

bool handOverEventually(const std::function<bool()>& holds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (!holds()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

enum class Behaviour { answersAll, refusesFinish, refusesSecondFile, breaksAtFinish };

// A running program that answers as its behaviour says and notes the commands it was sent.
class StandInProgram : private platform::RequestHandler {
public:
    explicit StandInProgram(Behaviour behaviour) : behaviour(behaviour) {}
    ~StandInProgram() { stop(); }
    StandInProgram(const StandInProgram&) = delete;
    StandInProgram& operator=(const StandInProgram&) = delete;

    // Listens; serves on a thread of its own unless told to stay silent.
    bool start(bool serves) {
        std::string path;
        if (platform::requestSocketPath(kDDEServiceName, path) != 0 || listener.open(path) != 0) return false;
        if (serves) {
            service = std::thread([this] {
                while (!stopping) {
                    listener.waitForRequests(50);
                    listener.serviceRequests(*this);
                }
            });
        }
        return true;
    }
    void stop() {
        stopping = true;
        listener.wake();
        if (service.joinable()) service.join();
        listener.close();
    }

    std::vector<std::string> commands;  // read once stopped
    std::atomic<bool> abandoned{false};

private:
    std::uint32_t handleRequest(std::uint64_t, platform::RequestKind kind, std::string_view data) override {
        if (kind == platform::RequestKind::connect) return kDDEConnected;
        commands.emplace_back(data);
        std::size_t count = 0;
        if (parseAbandonCommand(data)) abandoned = true;
        if (parseFinishCommand(data, count)) {
            if (behaviour == Behaviour::breaksAtFinish) std::this_thread::sleep_for(std::chrono::milliseconds(kHandOverTimeoutMilliseconds + 500));
            return behaviour == Behaviour::refusesFinish ? kDDERefused : kDDEAcknowledged;
        }
        const bool second = data.find("second") != std::string_view::npos;
        return behaviour == Behaviour::refusesSecondFile && second ? kDDERefused : kDDEAcknowledged;
    }
    void peerGone(std::uint64_t) override {}

    Behaviour behaviour;
    platform::RequestListener listener;
    std::atomic<bool> stopping{false};
    std::thread service;
};

class FileHandOverTest : public ::testing::Test {
protected:
    FileHandOverTest() : runtimeFolder("XDG_RUNTIME_DIR", runtime.path().c_str()) {}

    testsupport::TemporaryFolder runtime;
    testsupport::ScopedEnvironment runtimeFolder;
    const std::vector<std::string> files{"/docs/first.docx", "/docs/second.docx", "/docs/third.docx"};
};

TEST_F(FileHandOverTest, FilesCountAsHandedOverOnlyOnceTheFinishIsAnswered) {
    struct HandOverCase {
        const char* what;
        Behaviour behaviour;
        int handedOver;
        std::vector<std::string> left;
    };
    const HandOverCase cases[] = {
        {"every answer yes", Behaviour::answersAll, 3, {}},
        {"one file refused: the others go", Behaviour::refusesSecondFile, 2, {"/docs/second.docx"}},
        {"the finish refused: all stay", Behaviour::refusesFinish, 0, {"/docs/first.docx", "/docs/second.docx", "/docs/third.docx"}},
    };
    for (const HandOverCase& c : cases) {
        StandInProgram program(c.behaviour);
        ASSERT_TRUE(program.start(true)) << c.what;
        const HandOverResult result = handOverFiles(files);
        program.stop();
        EXPECT_EQ(result.handedOver, c.handedOver) << c.what;
        EXPECT_EQ(result.left, c.left) << c.what;
        EXPECT_FALSE(result.runningProgramSilent) << c.what;
        ASSERT_FALSE(program.commands.empty()) << c.what;
        std::size_t count = 0;
        EXPECT_TRUE(parseFinishCommand(program.commands.back(), count)) << c.what << ": the last request is the finish";
        EXPECT_EQ(count, static_cast<std::size_t>(c.behaviour == Behaviour::refusesSecondFile ? 2 : 3)) << c.what;
    }
}

// A program that holds the service but does not answer (a program whose service waits on a stuck window
// thread), or that stops answering at the finish: the start converts every file itself, tells the program
// it does, and says why on standard error.
TEST_F(FileHandOverTest, AProgramThatDoesNotAnswerLeavesEveryFileToThisStart) {
    {
        StandInProgram mute(Behaviour::answersAll);
        ASSERT_TRUE(mute.start(false));
        const HandOverResult result = handOverFiles(files);
        EXPECT_EQ(result.handedOver, 0);
        EXPECT_EQ(result.left, files);
        EXPECT_TRUE(result.runningProgramSilent);
    }
    {
        StandInProgram late(Behaviour::breaksAtFinish);
        ASSERT_TRUE(late.start(true));
        const HandOverResult result = handOverFiles(files);
        EXPECT_TRUE(handOverEventually([&] { return late.abandoned.load(); })) << "the program was not told that this start converts the files";
        late.stop();
        EXPECT_EQ(result.handedOver, 0);
        EXPECT_EQ(result.left, files);
        EXPECT_TRUE(result.runningProgramSilent);
    }
    EXPECT_EQ(noAnswerSentence(), u"The program that is already running did not answer, so the files are converted here.");

    const HandOverResult none = handOverFiles(files);
    EXPECT_FALSE(none.runningProgramSilent) << "nothing runs: nothing to say";
    EXPECT_EQ(none.left, files);
}

}  // namespace
