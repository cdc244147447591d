#pragma once
// Requests between two runs of the program on one desktop, over a local stream socket in a folder that
// only the user can enter ($XDG_RUNTIME_DIR/vostrandimeko/, mode 0700). One run listens; a later run
// connects and sends requests, each answered by the listener with one 32-bit number.
//
// On the wire, every request is one kind byte, its data's length (4 bytes, little-endian) and the data;
// every answer is 4 bytes, little-endian. A request longer than kMaxRequestBytes, or of a kind that is
// not known, ends the peer's connection: nothing of it reaches the handler.
//
// The listener never blocks in serviceRequests: every call takes what has arrived since. A thread that
// serves it waits in waitForRequests, which another thread can end at once with wake(); or an event loop
// watches the file descriptor for reading. Peers that run as
// another user are turned away as they connect. A socket left behind by a listener that ended without
// closing (a crash) is found out by the lock beside it and replaced.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace platform {

constexpr std::uint32_t kMaxRequestBytes = 64 * 1024;

namespace error {
constexpr std::int16_t kNoRuntimeFolder = 3;       // $XDG_RUNTIME_DIR missing or not a private folder
constexpr std::int16_t kListenerRunning = 183;     // another run listens on the socket already
constexpr std::int16_t kNoListener = 2;            // nothing listens on the socket
constexpr std::int16_t kRequestFailed = 1460;      // the connection broke or the answer did not come in time
}  // namespace error

enum class RequestKind : std::uint8_t { connect = 1, execute = 2 };

// What a listener does with its peers' requests; peer numbers are never reused in one listener.
class RequestHandler {
public:
    virtual std::uint32_t handleRequest(std::uint64_t peer, RequestKind kind, std::string_view data) = 0;
    virtual void peerGone(std::uint64_t peer) = 0;

protected:
    ~RequestHandler() = default;
};

// The socket of the service `name` on this start's display, in the user's private runtime folder,
// which is made when missing: one program per user and display, so a run on another display of the same
// user is another program. Fails with kNoRuntimeFolder when $XDG_RUNTIME_DIR is not set, and when the
// folder is not a folder of the user's own that only the user can enter; with kNameTooLong when the
// path does not fit a local socket's address.
std::int16_t requestSocketPath(std::string_view name, std::string& path);

// The socket's file name for the service on the display: "NAME-wayland-…" for a Wayland display (the
// session's own, even where an X display is offered beside it), "NAME-x11-…" for an X display, whose
// screen number is left out (":0" and ":0.0" are one display), "NAME-nodisplay" without either. Bytes
// other than letters, digits, '.', '_' and '-' are written as %XX; a display name longer than
// kMaxDisplayNameBytes so written is named by a digest of it, so the name always fits.
constexpr std::size_t kMaxDisplayNameBytes = 40;
std::string requestSocketName(std::string_view name, const char* x11Display, const char* waylandDisplay);

class RequestListener {
public:
    RequestListener() = default;
    RequestListener(const RequestListener&) = delete;
    RequestListener& operator=(const RequestListener&) = delete;
    ~RequestListener() { close(); }

    // Listens on the socket; kListenerRunning when another listener holds it.
    std::int16_t open(const std::string& socketPath);
    // Stops listening, drops every peer and removes the socket.
    void close();
    bool isOpen() const { return events >= 0; }
    // Readable whenever serviceRequests has something to do; -1 when not open.
    int fileDescriptor() const { return events; }
    // Accepts waiting peers, hands their complete requests to the handler and sends the answers.
    void serviceRequests(RequestHandler& handler);
    // Waits until serviceRequests has something to do, wake() was called, or the time is up.
    void waitForRequests(int timeoutMilliseconds);
    // Ends the wait of the thread in waitForRequests, or its next one; safe from any thread while the
    // listener is open (the descriptor it writes to lives as long as the listener).
    void wake();

private:
    struct Peer {
        int socket = -1;
        std::string received;
        std::string unsent;
    };

    void acceptPeers();
    void readFrom(std::uint64_t id, Peer& peer, RequestHandler& handler);
    void sendTo(Peer& peer);
    void dropPeer(std::uint64_t id, RequestHandler& handler);
    void watchListener(bool watch);
    void watchPeer(std::uint64_t id, const Peer& peer, bool add);

    int listener = -1;
    int lock = -1;
    int events = -1;
    int wakeUp = -1;  // an event counter, written by wake() and read by serviceRequests
    bool listenerWatched = false;
    std::string path;
    std::uint64_t nextPeer = 1;
    std::map<std::uint64_t, Peer> peers;
};

// One connection to a listener.
class RequestClient {
public:
    RequestClient() = default;
    RequestClient(const RequestClient&) = delete;
    RequestClient& operator=(const RequestClient&) = delete;
    ~RequestClient();

    // kNoListener when nothing listens (no socket, or one left behind by a crash) or the listener runs
    // as another user.
    std::int16_t connect(const std::string& socketPath, int timeoutMilliseconds);
    // Sends one request and waits for its answer.
    std::int16_t send(RequestKind kind, std::string_view data, std::uint32_t& answer);
    // Sends one request whose answer nobody reads (the last of a connection).
    std::int16_t sendWithoutAnswer(RequestKind kind, std::string_view data);

private:
    int socket = -1;
};

}  // namespace platform
