#include "app/requests/DDEServer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "app/requests/OpenCommand.h"
#include "platform/files/FileName.h"
#include "platform/process/Clock.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/ServeWhilePeersRun.h"
#include "tests/support/TemporaryFolder.h"

namespace {

using platform::RequestClient;
using platform::RequestKind;

const std::string kConversation = std::string(kDDEServiceName) + '\0' + kDDETopicName;

class DDEServerTest : public ::testing::Test {
protected:
    DDEServerTest() : runtimeFolder("XDG_RUNTIME_DIR", runtime.path().c_str()) {}

    std::string socketPath() {
        std::string path;
        EXPECT_EQ(platform::requestSocketPath(kDDEServiceName, path), 0);
        return path;
    }

    // The peers run on other threads while this one serves and takes what was asked for as it goes.
    void serveWhile(const std::function<void()>& peers) {
        testsupport::serveWhilePeersRun(server.fileDescriptor(), [&] { serviceOnce(); }, peers);
    }

    void serviceOnce() {
        server.serviceRequests();
        takeBatches();
    }

    void takeBatches() {
        for (const OpenBatch& batch : server.takeOpenBatches()) {
            batches.emplace_back();
            for (const std::u16string& path : batch) {
                delivered.push_back(platform::fileNameToBytes(path));
                batches.back().push_back(platform::fileNameToBytes(path));
            }
        }
    }

    testsupport::TemporaryFolder runtime;
    testsupport::ScopedEnvironment runtimeFolder;
    CDDEServer server{nullptr};
    std::vector<std::string> delivered;
    std::vector<std::vector<std::string>> batches;
};

// Opens a conversation with the running server, as a later start does.
void connectToServer(RequestClient& client, const std::string& socketPath) {
    std::uint32_t answer = 0;
    ASSERT_EQ(client.connect(socketPath, 5000), 0);
    ASSERT_EQ(client.send(RequestKind::connect, kConversation, answer), 0);
    ASSERT_EQ(answer, kDDEConnected);
}

void askToOpen(RequestClient& client, const std::string& path, std::uint32_t expected = kDDEAcknowledged) {
    std::uint32_t answer = 0;
    ASSERT_EQ(client.send(RequestKind::execute, makeOpenCommand(path), answer), 0);
    ASSERT_EQ(answer, expected) << path;
}

TEST_F(DDEServerTest, OnlyOurServiceAndTopicAreServedAndOnlyAfterConnecting) {
    ASSERT_TRUE(server.start());
    EXPECT_FALSE(server.start()) << "already running";
    CDDEServer second(nullptr);
    EXPECT_FALSE(second.start()) << "one service per user";

    std::map<std::string, std::uint32_t> answers;
    serveWhile([&] {
        const std::pair<const char*, std::string> attempts[] = {
            {"another topic", std::string(kDDEServiceName) + '\0' + "Other"},
            {"another service", std::string("Other") + '\0' + kDDETopicName},
            {"no topic", kDDEServiceName},
        };
        for (const auto& [what, conversation] : attempts) {
            RequestClient client;
            ASSERT_EQ(client.connect(socketPath(), 5000), 0);
            ASSERT_EQ(client.send(RequestKind::connect, conversation, answers[what]), 0);
            ASSERT_EQ(client.send(RequestKind::execute, makeOpenCommand("/refused.docx"), answers[std::string(what) + " then open"]), 0);
        }
        RequestClient client;
        ASSERT_EQ(client.connect(socketPath(), 5000), 0);
        ASSERT_EQ(client.send(RequestKind::execute, makeOpenCommand("/early.docx"), answers["open before connecting"]), 0);
        ASSERT_EQ(client.send(RequestKind::connect, kConversation, answers["ours"]), 0);
        ASSERT_EQ(client.send(RequestKind::execute, makeOpenCommand("/a.docx"), answers["open"]), 0);
    });
    for (const auto& [what, answer] : answers) {
        const std::uint32_t expected = what == "ours" ? kDDEConnected : what == "open" ? kDDEAcknowledged : kDDERefused;
        EXPECT_EQ(answer, expected) << what;
    }
    EXPECT_EQ(delivered, std::vector<std::string>{"/a.docx"});
}

// A hostile peer: a flood of data without a NUL, malformed commands and a burst of requests from
// several peers at once. Nothing breaks, and each well-formed request is delivered exactly once.
TEST_F(DDEServerTest, AHostilePeerLosesNothingOfTheOthersRequests) {
    ASSERT_TRUE(server.start());
    constexpr int kPeers = 4;
    constexpr int kRequestsPerPeer = 250;
    std::atomic<int> acknowledged{0};
    std::atomic<int> wrongAnswers{0};
    serveWhile([&] {
        std::vector<std::thread> peers;
        peers.emplace_back([&] {
            RequestClient flood;
            std::uint32_t answer = 0;
            if (flood.connect(socketPath(), 5000) != 0 || flood.send(RequestKind::connect, kConversation, answer) != 0)
                ++wrongAnswers;
            // Ten megabytes without a NUL: the connection is dropped, nothing is delivered.
            const std::string noNul = "[Open(\"/" + std::string(10 * 1024 * 1024, 'x');
            if (flood.send(RequestKind::execute, noNul, answer) == 0) ++wrongAnswers;
        });
        peers.emplace_back([&] {
            RequestClient malformed;
            std::uint32_t answer = 0;
            if (malformed.connect(socketPath(), 5000) != 0 || malformed.send(RequestKind::connect, kConversation, answer) != 0)
                ++wrongAnswers;
            for (const char* command : {"[Open(\"/bad.docx\")", "[Open(bad)]", "[Print(\"/bad.docx\")]", "", "[Open(\"\")]"}) {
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
                    if (client.send(RequestKind::execute, makeOpenCommand(path), answer) != 0 || answer != kDDEAcknowledged) {
                        ++wrongAnswers;
                    } else {
                        ++acknowledged;
                    }
                }
            });
        }
        for (std::thread& peer : peers) peer.join();
    });
    EXPECT_EQ(wrongAnswers.load(), 0);
    EXPECT_EQ(acknowledged.load(), kPeers * kRequestsPerPeer);
    std::vector<std::string> expected;
    for (int p = 0; p < kPeers; ++p)
        for (int i = 0; i < kRequestsPerPeer; ++i)
            expected.push_back("/peer" + std::to_string(p) + "/file" + std::to_string(i) + ".docx");
    std::vector<std::string> got = delivered;
    std::sort(expected.begin(), expected.end());
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, expected) << "every well-formed request once, nothing else";
    // A batch holds the files of one peer only.
    for (const std::vector<std::string>& batch : batches) {
        ASSERT_FALSE(batch.empty());
        const std::string peer = batch.front().substr(0, batch.front().find('/', 1));
        for (const std::string& path : batch) EXPECT_EQ(path.rfind(peer + "/", 0), 0u) << path << " in a batch of " << peer;
    }
    // Each peer's requests keep their order.
    for (int p = 0; p < kPeers; ++p) {
        const std::string prefix = "/peer" + std::to_string(p) + "/";
        std::vector<std::string> ofPeer;
        std::copy_if(delivered.begin(), delivered.end(), std::back_inserter(ofPeer),
                     [&](const std::string& path) { return path.rfind(prefix, 0) == 0; });
        for (int i = 0; i < kRequestsPerPeer; ++i)
            ASSERT_EQ(ofPeer[static_cast<std::size_t>(i)], prefix + "file" + std::to_string(i) + ".docx");
    }
}

TEST_F(DDEServerTest, RequestsWaitTheirTurnUntilTheLoopTakesThem) {
    ASSERT_TRUE(server.start());
    // Served without taking, as while a conversion runs: the second request does not replace the first.
    testsupport::serveWhilePeersRun(server.fileDescriptor(), [&] { server.serviceRequests(); }, [&] {
        RequestClient client;
        connectToServer(client, socketPath());
        askToOpen(client, "/first.docx");
        askToOpen(client, "/second.docx");
    });
    const std::vector<OpenBatch> taken = server.takeOpenBatches();
    EXPECT_EQ(taken, (std::vector<OpenBatch>{{u"/first.docx", u"/second.docx"}}));
    EXPECT_TRUE(server.takeOpenBatches().empty());
}

// A later start sends its files one request each and disconnects: they are one batch, handed out when
// it has gone. A peer that stays connected but sends nothing more hands out what it sent once it has
// been idle a while, and what it sends after that is the next batch.
TEST_F(DDEServerTest, TheFilesOfOneConnectionAreOneBatchHandedOutWhenItEndsOrFallsIdle) {
    std::uint32_t now = 0xFFFFFC00u;  // the clock wraps while the peer is idle
    platform::setMillisecondClockForTesting([&] { return now; });
    ASSERT_TRUE(server.start());
    std::atomic<bool> twoSent{false};
    std::atomic<bool> idleChecked{false};
    std::vector<std::vector<std::string>> beforeIdle;
    testsupport::serveWhilePeersRun(server.fileDescriptor(), [&] {
        serviceOnce();
        if (!twoSent || idleChecked) return;
        // The peer is connected and has sent two files: nothing is handed out until it has been idle.
        now += kOpenBatchIdleMilliseconds - 1;
        serviceOnce();
        beforeIdle = batches;
        now += 1;
        serviceOnce();
        idleChecked = true;
    }, [&] {
        {
            RequestClient first;
            connectToServer(first, socketPath());
            askToOpen(first, "/a.docx");
            askToOpen(first, "/b.docx");
            twoSent = true;
            while (!idleChecked) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            askToOpen(first, "/c.docx");
        }
        RequestClient second;
        connectToServer(second, socketPath());
        askToOpen(second, "/d.docx");
        askToOpen(second, "/e.docx");
    });
    platform::setMillisecondClockForTesting({});
    EXPECT_TRUE(beforeIdle.empty()) << "handed out while its peer was still sending";
    EXPECT_EQ(batches, (std::vector<std::vector<std::string>>{{"/a.docx", "/b.docx"}, {"/c.docx"}, {"/d.docx", "/e.docx"}}));
}

// The bound counts every request held, those of connections still sending included; once the loop
// has taken them, requests are accepted again.
TEST_F(DDEServerTest, PendingRequestsAreBoundedUntilTheLoopTakesThem) {
    ASSERT_TRUE(server.start());
    testsupport::serveWhilePeersRun(server.fileDescriptor(), [&] { server.serviceRequests(); }, [&] {
        RequestClient client;
        connectToServer(client, socketPath());
        for (std::size_t i = 0; i < kMaxPendingOpenRequests; ++i) askToOpen(client, "/f" + std::to_string(i) + ".docx");
        askToOpen(client, "/one-too-many.docx", kDDERefused);
    });
    const std::vector<OpenBatch> taken = server.takeOpenBatches();
    ASSERT_EQ(taken.size(), 1u);
    EXPECT_EQ(taken[0].size(), kMaxPendingOpenRequests);
    serveWhile([&] {
        RequestClient client;
        connectToServer(client, socketPath());
        askToOpen(client, "/accepted-again.docx");
    });
    EXPECT_EQ(delivered, std::vector<std::string>{"/accepted-again.docx"});
}

}  // namespace
