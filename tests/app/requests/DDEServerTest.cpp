// The service answers on its own thread: this test's thread stands for the window thread and never
// services it, only takes what was handed out, as the event loop does once no modal window shows.
#include "app/requests/DDEServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/requests/FilesLeftNotice.h"
#include "app/requests/OpenCommand.h"
#include "platform/files/FileName.h"
#include "platform/process/Clock.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TemporaryFolder.h"

namespace {

using platform::RequestClient;
using platform::RequestKind;

const std::string kConversation = std::string(kDDEServiceName) + '\0' + kDDETopicName;

// Waits until the condition holds, for at most a minute, which only a fault reaches.
bool eventually(const std::function<bool()>& holds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (!holds()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

std::string socketPath() {
    std::string path;
    EXPECT_EQ(platform::requestSocketPath(kDDEServiceName, path), 0);
    return path;
}

// Opens a conversation with the running server, as a later start does.
void connectToServer(RequestClient& client) {
    std::uint32_t answer = 0;
    ASSERT_EQ(client.connect(socketPath(), 5000), 0);
    ASSERT_EQ(client.send(RequestKind::connect, kConversation, answer), 0);
    ASSERT_EQ(answer, kDDEConnected);
}

std::uint32_t ask(RequestClient& client, const std::string& command) {
    std::uint32_t answer = 0xDEAD;
    EXPECT_EQ(client.send(RequestKind::execute, command, answer), 0) << command;
    return answer;
}

// The service's clock, replaced for a test's while; the server must be stopped before it is put back.
class ReplacedClock {
public:
    explicit ReplacedClock(std::atomic<std::uint32_t>& now) {
        platform::setMillisecondClockForTesting([&now] { return now.load(); });
    }
    ~ReplacedClock() { platform::setMillisecondClockForTesting({}); }
    ReplacedClock(const ReplacedClock&) = delete;
    ReplacedClock& operator=(const ReplacedClock&) = delete;
};

class DDEServerTest : public ::testing::Test {
protected:
    DDEServerTest() : runtimeFolder("XDG_RUNTIME_DIR", runtime.path().c_str()) {}

    // Takes what was handed out until a last peer's batch has come: every peer that went before it has
    // been served by then, as one thread serves them in turn.
    void takeUntilSettled() {
        const std::string marker = "/settled-" + std::to_string(++settles) + ".docx";
        {
            RequestClient client;
            connectToServer(client);
            ASSERT_EQ(ask(client, makeOpenCommand(marker)), kDDEAcknowledged);
            ASSERT_EQ(ask(client, makeFinishCommand(1)), kDDEAcknowledged);
        }
        bool settled = false;
        ASSERT_TRUE(eventually([&] {
            for (const OpenBatch& batch : server.takeOpenBatches()) {
                server.batchStarted(batch.id);
                if (batch.files.size() == 1 && platform::fileNameToBytes(batch.files[0].path) == marker) {
                    settled = true;
                    continue;
                }
                batches.emplace_back();
                for (const HandedFile& file : batch.files) batches.back().push_back(platform::fileNameToBytes(file.path));
                taken.push_back(batch);
            }
            return settled;
        })) << "the marker's batch never came";
    }

    testsupport::TemporaryFolder runtime;
    testsupport::ScopedEnvironment runtimeFolder;
    // A test's own clock, put back only once the server (declared after it) has stopped.
    std::atomic<std::uint32_t> now{0};
    std::optional<ReplacedClock> clock;
    CDDEServer server{nullptr};
    int settles = 0;
    std::vector<std::vector<std::string>> batches;
    std::vector<OpenBatch> taken;
};

TEST_F(DDEServerTest, OnlyOurServiceAndTopicAreServedAndOnlyAfterConnecting) {
    ASSERT_TRUE(server.start());
    EXPECT_FALSE(server.start()) << "already running";
    CDDEServer second(nullptr);
    EXPECT_FALSE(second.start()) << "one service per user";

    std::map<std::string, std::uint32_t> answers;
    const std::pair<const char*, std::string> attempts[] = {
        {"another topic", std::string(kDDEServiceName) + '\0' + "Other"},
        {"another service", std::string("Other") + '\0' + kDDETopicName},
        {"no topic", kDDEServiceName},
    };
    for (const auto& [what, conversation] : attempts) {
        RequestClient client;
        ASSERT_EQ(client.connect(socketPath(), 5000), 0);
        ASSERT_EQ(client.send(RequestKind::connect, conversation, answers[what]), 0);
        answers[std::string(what) + " then open"] = ask(client, makeOpenCommand("/refused.docx"));
    }
    {
        RequestClient client;
        ASSERT_EQ(client.connect(socketPath(), 5000), 0);
        answers["open before connecting"] = ask(client, makeOpenCommand("/early.docx"));
        ASSERT_EQ(client.send(RequestKind::connect, kConversation, answers["ours"]), 0);
        answers["open"] = ask(client, makeOpenCommand("/a.docx"));
        answers["finish"] = ask(client, makeFinishCommand(1));
    }
    takeUntilSettled();
    for (const auto& [what, answer] : answers) {
        const std::uint32_t expected = what == "ours"                       ? kDDEConnected
                                       : what == "open" || what == "finish" ? kDDEAcknowledged
                                                                            : kDDERefused;
        EXPECT_EQ(answer, expected) << what;
    }
    EXPECT_EQ(batches, std::vector<std::vector<std::string>>{{"/a.docx"}});
}

// What a peer does after its open commands decides whether its files are the running program's: only a
// finish with the count the server took, answered, and then a disconnect hand them out; a peer that
// gives up (goes, abandons, or saw another count) leaves nothing behind, so it can convert them itself.
TEST_F(DDEServerTest, OnlyAFinishedPeerHandsItsFilesOver) {
    struct PeerCase {
        const char* what;
        std::vector<std::string> commands;
        std::vector<std::uint32_t> answers;
        bool handedOver;
    };
    const std::string a = makeOpenCommand("/a.docx");
    const std::string b = makeOpenCommand("/b.docx");
    const PeerCase cases[] = {
        {"finished", {a, b, makeFinishCommand(2)}, {kDDEAcknowledged, kDDEAcknowledged, kDDEAcknowledged}, true},
        {"gone without finishing", {a, b}, {kDDEAcknowledged, kDDEAcknowledged}, false},
        {"finished with another count", {a, b, makeFinishCommand(1)}, {kDDEAcknowledged, kDDEAcknowledged, kDDERefused}, false},
        {"abandoned after its finish", {a, b, makeFinishCommand(2), makeAbandonCommand()},
         {kDDEAcknowledged, kDDEAcknowledged, kDDEAcknowledged, kDDEAcknowledged}, false},
        {"abandoned before its finish", {a, makeAbandonCommand(), makeFinishCommand(1)},
         {kDDEAcknowledged, kDDEAcknowledged, kDDERefused}, false},
        {"sending after its finish", {a, b, makeFinishCommand(2), makeOpenCommand("/late.docx"), makeFinishCommand(3)},
         {kDDEAcknowledged, kDDEAcknowledged, kDDEAcknowledged, kDDERefused, kDDERefused}, true},
    };
    ASSERT_TRUE(server.start());
    for (const PeerCase& c : cases) {
        {
            RequestClient client;
            connectToServer(client);
            for (std::size_t i = 0; i < c.commands.size(); ++i) EXPECT_EQ(ask(client, c.commands[i]), c.answers[i]) << c.what << " " << c.commands[i];
        }
        batches.clear();
        takeUntilSettled();
        const std::vector<std::vector<std::string>> expected =
            c.handedOver ? std::vector<std::vector<std::string>>{{"/a.docx", "/b.docx"}} : std::vector<std::vector<std::string>>{};
        EXPECT_EQ(batches, expected) << c.what;
    }
}

TEST_F(DDEServerTest, AHandedFileKeepsThePathItsStartWasGiven) {
    ASSERT_TRUE(server.start());
    {
        RequestClient client;
        connectToServer(client);
        ASSERT_EQ(ask(client, makeOpenCommand("/home/a/left/same.xlsx", "left/same.xlsx")), kDDEAcknowledged);
        ASSERT_EQ(ask(client, makeOpenCommand("/home/a/right/same.xlsx")), kDDEAcknowledged);
        ASSERT_EQ(ask(client, makeFinishCommand(2)), kDDEAcknowledged);
    }
    takeUntilSettled();
    ASSERT_EQ(taken.size(), 1u);
    EXPECT_EQ(taken[0].files, (std::vector<HandedFile>{{u"/home/a/left/same.xlsx", u"left/same.xlsx"},
                                                       {u"/home/a/right/same.xlsx", u""}}));
}

// A hostile peer: a flood of data without a NUL, malformed commands and a burst of requests from
// several peers at once. Nothing breaks, and each well-formed request is delivered exactly once, in
// its peer's order and with its peer's files alone.
TEST_F(DDEServerTest, AHostilePeerLosesNothingOfTheOthersRequests) {
    ASSERT_TRUE(server.start());
    constexpr int kPeers = 4;
    constexpr int kRequestsPerPeer = 250;
    std::atomic<int> wrongAnswers{0};
    std::vector<std::thread> peers;
    peers.emplace_back([&] {
        RequestClient flood;
        std::uint32_t answer = 0;
        if (flood.connect(socketPath(), 5000) != 0 || flood.send(RequestKind::connect, kConversation, answer) != 0) ++wrongAnswers;
        // Ten megabytes without a NUL: the connection is dropped, nothing is delivered.
        const std::string noNul = "[Open(\"/" + std::string(10 * 1024 * 1024, 'x');
        if (flood.send(RequestKind::execute, noNul, answer) == 0) ++wrongAnswers;
    });
    peers.emplace_back([&] {
        RequestClient malformed;
        std::uint32_t answer = 0;
        if (malformed.connect(socketPath(), 5000) != 0 || malformed.send(RequestKind::connect, kConversation, answer) != 0)
            ++wrongAnswers;
        for (const char* command : {"[Open(\"/bad.docx\")", "[Open(bad)]", "[Print(\"/bad.docx\")]", "", "[Open(\"\")]",
                                    "[Finish(\"x\")]", "[Open(\"/a.docx\",\"\")]"}) {
            if (malformed.send(RequestKind::execute, command, answer) != 0 || answer != kDDERefused) ++wrongAnswers;
        }
    });
    for (int p = 0; p < kPeers; ++p) {
        peers.emplace_back([&, p] {
            RequestClient client;
            std::uint32_t answer = 0;
            if (client.connect(socketPath(), 5000) != 0 || client.send(RequestKind::connect, kConversation, answer) != 0) {
                ++wrongAnswers;
                return;
            }
            for (int i = 0; i < kRequestsPerPeer; ++i) {
                const std::string path = "/peer" + std::to_string(p) + "/file" + std::to_string(i) + ".docx";
                if (client.send(RequestKind::execute, makeOpenCommand(path), answer) != 0 || answer != kDDEAcknowledged) ++wrongAnswers;
            }
            if (client.send(RequestKind::execute, makeFinishCommand(kRequestsPerPeer), answer) != 0 || answer != kDDEAcknowledged)
                ++wrongAnswers;
        });
    }
    for (std::thread& peer : peers) peer.join();
    takeUntilSettled();
    EXPECT_EQ(wrongAnswers.load(), 0);
    ASSERT_EQ(batches.size(), static_cast<std::size_t>(kPeers));
    for (const std::vector<std::string>& batch : batches) {
        ASSERT_EQ(batch.size(), static_cast<std::size_t>(kRequestsPerPeer));
        const std::string peer = batch.front().substr(0, batch.front().find('/', 1));
        for (int i = 0; i < kRequestsPerPeer; ++i)
            EXPECT_EQ(batch[static_cast<std::size_t>(i)], peer + "/file" + std::to_string(i) + ".docx");
    }
}

// A peer that stays connected cannot hold its files back, nor can one that went silent hold the bound:
// a finished peer's files are handed out once it has lingered longer than a later start waits for an
// answer; an unfinished one's go once it has been silent long, and its finish is refused after that.
TEST_F(DDEServerTest, APeerThatNeverDisconnectsHoldsNothingBack) {
    now = 0xFFFFFC00u;  // the clock wraps while the peers linger
    clock.emplace(now);
    ASSERT_TRUE(server.start());
    RequestClient finished;
    connectToServer(finished);
    ASSERT_EQ(ask(finished, makeOpenCommand("/finished.docx")), kDDEAcknowledged);
    ASSERT_EQ(ask(finished, makeFinishCommand(1)), kDDEAcknowledged);
    RequestClient silent;
    connectToServer(silent);
    ASSERT_EQ(ask(silent, makeOpenCommand("/silent.docx")), kDDEAcknowledged);

    now += kFinishedPeerLingerMilliseconds - 1;
    takeUntilSettled();
    EXPECT_TRUE(batches.empty()) << "handed out while its peer might still give up";
    now += 1;
    takeUntilSettled();
    EXPECT_EQ(batches, std::vector<std::vector<std::string>>{{"/finished.docx"}});
    EXPECT_EQ(ask(finished, makeAbandonCommand()), kDDEAcknowledged) << "too late: the files are handed out";

    now += kAbandonedConversationMilliseconds;
    takeUntilSettled();
    EXPECT_EQ(ask(silent, makeFinishCommand(1)), kDDERefused) << "its file went when it fell silent";
    EXPECT_EQ(batches, std::vector<std::vector<std::string>>{{"/finished.docx"}});
}

// The bound counts every request held, those of connections still sending included; once the window
// thread has taken them, requests are accepted again.
TEST_F(DDEServerTest, PendingRequestsAreBoundedUntilTheWindowThreadTakesThem) {
    ASSERT_TRUE(server.start());
    {
        RequestClient client;
        connectToServer(client);
        for (std::size_t i = 0; i < kMaxPendingOpenRequests; ++i)
            ASSERT_EQ(ask(client, makeOpenCommand("/f" + std::to_string(i) + ".docx")), kDDEAcknowledged);
        EXPECT_EQ(ask(client, makeOpenCommand("/one-too-many.docx")), kDDERefused);
        EXPECT_EQ(ask(client, makeFinishCommand(kMaxPendingOpenRequests)), kDDEAcknowledged);
    }
    std::vector<OpenBatch> held;
    ASSERT_TRUE(eventually([&] {
        held = server.takeOpenBatches();
        return !held.empty();
    }));
    ASSERT_EQ(held.size(), 1u);
    EXPECT_EQ(held[0].files.size(), kMaxPendingOpenRequests);
    takeUntilSettled();
    EXPECT_TRUE(batches.empty());
}

// The program's end: stop wakes the service thread and waits for it, and the files handed out that no
// batch has taken are told, one line each, until one has.
TEST_F(DDEServerTest, StopEndsTheServiceAndKeepsTheFilesNoBatchHasTaken) {
    ASSERT_TRUE(server.start());
    for (const char* path : {"/left/a.docx", "/left/b.docx"}) {
        RequestClient client;
        connectToServer(client);
        ASSERT_EQ(ask(client, makeOpenCommand(path)), kDDEAcknowledged);
        ASSERT_EQ(ask(client, makeFinishCommand(1)), kDDEAcknowledged);
    }
    std::vector<OpenBatch> held;
    ASSERT_TRUE(eventually([&] {
        for (OpenBatch& batch : server.takeOpenBatches()) held.push_back(std::move(batch));
        return held.size() == 2;
    }));
    std::sort(held.begin(), held.end(), [](const OpenBatch& x, const OpenBatch& y) { return x.files[0].path < y.files[0].path; });
    server.batchStarted(held[0].id);
    EXPECT_TRUE(server.stop());
    EXPECT_FALSE(server.isRunning());
    RequestClient late;
    EXPECT_NE(late.connect(socketPath(), 5000), 0) << "the socket went with the service";

    EXPECT_EQ(server.filesLeftLines(),
              std::vector<std::u16string>{u"'/left/b.docx' was handed over by another start and is left unconverted."});
    testing::internal::CaptureStderr();
    EXPECT_TRUE(tellFilesLeftUnconverted(server.filesLeftLines()));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "'/left/b.docx' was handed over by another start and is left unconverted.\n");
    server.batchStarted(held[1].id);
    EXPECT_TRUE(server.filesLeftLines().empty());
    EXPECT_FALSE(tellFilesLeftUnconverted(server.filesLeftLines()));
}

}  // namespace
