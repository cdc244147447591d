/*
 * Runs a request listener and its clients against each other over real Unix sockets in a temporary
 * folder. Most tests open the listener, serve it while a function plays the peers, and then look
 * at what the handler recorded. Peers are either the real client or raw sockets, which can send
 * frames that the client never would. The other tests cover where the socket lies, who may
 * connect, what a crashed listener leaves behind, and how a serving thread is brought to an end.
 */
#include "platform/process/RequestSocket.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/ScopedEnvironment.h"
#include "tests/support/ServeWhilePeersRun.h"
#include "tests/support/TemporaryFolder.h"

namespace {

using platform::RequestClient;
using platform::RequestKind;
using platform::RequestListener;

// Answers each request with the length of its data and keeps what it was given.
struct RecordingHandler : platform::RequestHandler {
    // The view is copied into a string, because the tests look at the data after the call is over.
    // Answering with the length lets a peer check that its request arrived whole: "hello" gives 5.
    std::uint32_t handleRequest(std::uint64_t peer, RequestKind, std::string_view data) override {
        requests.emplace_back(peer, std::string(data));
        return static_cast<std::uint32_t>(data.size());
    }
    void peerGone(std::uint64_t peer) override { gone.push_back(peer); }

    std::vector<std::pair<std::uint64_t, std::string>> requests;
    std::vector<std::uint64_t> gone;
};

// Serves the listener while the peers run. A client waiting for its answer needs someone to serve
// it meanwhile, so the two cannot simply follow each other.
void serveWhile(RequestListener& listener, platform::RequestHandler& handler, const std::function<void()>& peers) {
    testsupport::serveWhilePeersRun(listener.fileDescriptor(), [&] { listener.serviceRequests(handler); }, peers);
}

// Gives each test a folder of its own, so that sockets of different tests never meet.
class RequestSocket : public ::testing::Test {
protected:
    std::string socketPath() const { return runtime.path() + "service"; }

    testsupport::TemporaryFolder runtime;
};

TEST_F(RequestSocket, TheSocketLiesInAPrivateFolderOfTheUser) {
    std::string path;
    {
        testsupport::ScopedEnvironment unset("XDG_RUNTIME_DIR", nullptr);
        // Without the variable the call fails; it does not fall back to some shared folder.
        EXPECT_EQ(platform::requestSocketPath("Service", path), platform::error::kNoRuntimeFolder);
    }
    testsupport::ScopedEnvironment set("XDG_RUNTIME_DIR", runtime.path().c_str());
    ASSERT_EQ(platform::requestSocketPath("Service", path), 0);
    // The expected name is built from the display of the machine running the test, so the check
    // holds with a desktop and without one.
    EXPECT_EQ(path, runtime.path() + "vostrandimeko/" +
                        platform::requestSocketName("Service", std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY")));
    struct stat status {};
    ASSERT_EQ(::stat((runtime.path() + "vostrandimeko").c_str(), &status), 0);
    // Asking for the path also created the folder. The mask removes the file type bits and leaves
    // the permissions, which must admit the owner alone.
    EXPECT_EQ(status.st_mode & 0777, 0700u);

    // A folder that others may enter is not used: anyone could put a socket of theirs there.
    ASSERT_EQ(::chmod((runtime.path() + "vostrandimeko").c_str(), 0755), 0);
    EXPECT_EQ(platform::requestSocketPath("Service", path), platform::error::kNoRuntimeFolder);
}

// A socket file alone does not prove that a listener is running: one left behind is replaced,
// while a live listener keeps a second one out.
TEST_F(RequestSocket, OneListenerAtATimeAndASocketLeftByACrashIsReplaced) {
    // A listener whose process ends without closing leaves its socket and lock file behind.
    const pid_t crashed = fork();
    ASSERT_GE(crashed, 0);
    if (crashed == 0) {
        RequestListener dying;
        // _exit runs no destructors, so the listener never closes, just as in a crash. The exit
        // code tells the parent whether the socket had been opened at all.
        _exit(dying.open(socketPath()) == 0 ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(crashed, &status, 0), crashed);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    struct stat left {};
    ASSERT_EQ(::lstat(socketPath().c_str(), &left), 0);
    ASSERT_TRUE(S_ISSOCK(left.st_mode));
    RequestClient tooEarly;
    EXPECT_EQ(tooEarly.connect(socketPath(), 1000), platform::error::kNoListener) << "nothing listens on a stale socket";

    RequestListener listener;
    ASSERT_EQ(listener.open(socketPath()), 0);
    RequestListener second;
    // The refusal must hold within one process too, where both listeners belong to the same
    // program.
    EXPECT_EQ(second.open(socketPath()), platform::error::kListenerRunning);

    RecordingHandler handler;
    std::uint32_t answer = 0;
    serveWhile(listener, handler, [&] {
        RequestClient client;
        ASSERT_EQ(client.connect(socketPath(), 5000), 0);
        ASSERT_EQ(client.send(RequestKind::execute, "hello", answer), 0);
    });
    EXPECT_EQ(answer, 5u);

    listener.close();
    EXPECT_NE(::access(socketPath().c_str(), F_OK), 0) << "closing removes the socket";
    EXPECT_EQ(second.open(socketPath()), 0) << "free again once the first listener closed";
}

// Writes raw bytes, as a peer that does not follow the protocol would.
bool sendRaw(int socket, const std::string& bytes) {
    // send may take only part of the bytes, so the loop goes on from where it stopped.
    for (std::size_t done = 0; done < bytes.size();) {
        // A listener that has dropped this peer would otherwise raise SIGPIPE and end the whole
        // test program; with the flag, send just fails.
        const ssize_t sent = ::send(socket, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (sent <= 0) return false;
        done += static_cast<std::size_t>(sent);
    }
    return true;
}

int connectRaw(const std::string& path) {
    const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // One byte more than the size copies the terminating zero as well. The path with that zero has
    // to fit into sun_path.
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    if (::connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(socket);
        return -1;
    }
    return socket;
}

// Builds a request as it travels: one byte of kind, four of length with the lowest first, then the
// data. frame(2, 3, "abc") gives 02 03 00 00 00 61 62 63. The length is passed separately, so that
// a frame can announce more than it carries.
std::string frame(std::uint8_t kind, std::uint32_t length, const std::string& data) {
    std::string bytes(1, static_cast<char>(kind));
    for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<char>((length >> shift) & 0xFF));
    return bytes + data;
}

// All three peers are connected at once, so that dropping two of them is seen not to disturb the
// third.
TEST_F(RequestSocket, APeerBreakingTheProtocolIsDroppedAloneAndSplitRequestsArriveWhole) {
    RequestListener listener;
    ASSERT_EQ(listener.open(socketPath()), 0);
    RecordingHandler handler;
    std::uint32_t answer = 0;
    serveWhile(listener, handler, [&] {
        const int oversized = connectRaw(socketPath());
        const int unknownKind = connectRaw(socketPath());
        ASSERT_GE(oversized, 0);
        ASSERT_GE(unknownKind, 0);
        // Only one byte of data follows the announced length, so the listener has to refuse on the
        // header, without waiting for the rest.
        sendRaw(oversized, frame(2, platform::kMaxRequestBytes + 1, "x"));
        sendRaw(unknownKind, frame(9, 1, "x"));
        // A well-behaved peer whose request comes a byte at a time is served all the same.
        const int slow = connectRaw(socketPath());
        ASSERT_GE(slow, 0);
        for (const char byte : frame(2, 3, "abc")) {
            // The header itself is split too: the listener has to keep what has come so far and go
            // on when more arrives.
            sendRaw(slow, std::string(1, byte));
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        char reply[4];
        EXPECT_EQ(::recv(slow, reply, 4, MSG_WAITALL), 4);
        // The answer comes lowest byte first, so for a value as small as 3 the first byte is
        // enough.
        answer = static_cast<unsigned char>(reply[0]);
        char nothing;
        // A result of 0 is the end of the stream: the listener closed the connection and sent
        // nothing before it.
        EXPECT_EQ(::recv(oversized, &nothing, 1, 0), 0) << "dropped without an answer";
        EXPECT_EQ(::recv(unknownKind, &nothing, 1, 0), 0);
        for (const int socket : {oversized, unknownKind, slow}) ::close(socket);
    });
    EXPECT_EQ(answer, 3u);
    // The refused frames must not have reached the handler, not even in part.
    ASSERT_EQ(handler.requests.size(), 1u);
    EXPECT_EQ(handler.requests[0].second, "abc");
}

TEST_F(RequestSocket, APeerOfAnotherUserIsTurnedAway) {
    // Only root can change to another user.
    if (geteuid() != 0) GTEST_SKIP() << "needs root to run a peer as another user";
    RequestListener listener;
    ASSERT_EQ(listener.open(socketPath()), 0);
    // The folder and socket open to everyone, so that only the check of the peer's user stands.
    ASSERT_EQ(::chmod(runtime.path().c_str(), 0777), 0);
    ASSERT_EQ(::chmod(socketPath().c_str(), 0777), 0);
    RecordingHandler handler;
    int status = -1;
    serveWhile(listener, handler, [&] {
        const pid_t stranger = fork();
        if (stranger == 0) {
            // The group goes first, because a process that has given up root may no longer change
            // it.
            if (setgid(65534) != 0 || setuid(65534) != 0) _exit(3);
            const int socket = connectRaw(socketPath());
            if (socket < 0) _exit(2);
            sendRaw(socket, frame(2, 1, "x"));
            char reply[4];
            // The child reports through its exit code: 1 if it received a full answer, 0 if the
            // connection ended without one.
            _exit(::recv(socket, reply, 4, MSG_WAITALL) == 4 ? 1 : 0);
        }
        waitpid(stranger, &status, 0);
    });
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the stranger got an answer, or could not try (2, 3)";
    EXPECT_TRUE(handler.requests.empty());
}

// A listener served by a thread of its own: the thread waits for requests and is woken at once when the
// program ends, however long its wait; a request sent without waiting for its answer arrives whole.
TEST_F(RequestSocket, AServingThreadIsWokenToEndAndARequestNeedNotWaitForItsAnswer) {
    RequestListener listener;
    ASSERT_EQ(listener.open(socketPath()), 0);
    RecordingHandler handler;
    // These three are shared between the threads while both run, hence atomic. The handler's own
    // lists are not, so the test reads them only after the join.
    std::atomic<bool> stopping{false};
    std::atomic<bool> ended{false};
    std::atomic<std::size_t> served{0};
    std::thread service([&] {
        while (!stopping) {
            // The wait of 120 seconds is longer than the 60 the test allows, so the thread cannot
            // end in time merely because its wait ran out.
            listener.waitForRequests(120000);
            listener.serviceRequests(handler);
            served = handler.requests.size();
        }
        ended = true;
    });
    {
        RequestClient client;
        ASSERT_EQ(client.connect(socketPath(), 5000), 0);
        std::uint32_t answer = 0;
        ASSERT_EQ(client.send(RequestKind::connect, "hello", answer), 0);
        EXPECT_EQ(answer, 5u);
        // The client is destroyed right after this, so the request must still arrive from a peer
        // that has already gone.
        ASSERT_EQ(client.sendWithoutAnswer(RequestKind::execute, "last words"), 0);
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (served < 2 && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    // The flag is set before the wake: the other way round, the thread could wake, find it still
    // false and go back to waiting.
    stopping = true;
    listener.wake();
    while (!ended && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    // A check that lets the test go on, since the thread has to be joined before its object is
    // destroyed.
    EXPECT_TRUE(ended) << "the thread slept on in its wait";
    service.join();
    ASSERT_EQ(handler.requests.size(), 2u);
    EXPECT_EQ(handler.requests[1].second, "last words");
}

}  // namespace
