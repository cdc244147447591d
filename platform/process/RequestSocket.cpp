/*
 * Carries short requests between runs of one user over a Unix stream socket. The path is built
 * from the service's name and the display, so a later run finds the first. The listener takes a
 * file lock, binds the socket and puts it, an event counter and its peers into one epoll set;
 * serviceRequests then gathers bytes per peer, cuts them into requests, calls the handler and
 * queues the answers. The listener's sockets do not block, while the client's block up to a
 * timeout. Reading from a peer may erase it from the map, so its reference must not be used
 * afterwards.
 */
#include "platform/process/RequestSocket.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/files/BaseFolders.h"
#include "platform/process/SystemError.h"

namespace platform {
namespace {

constexpr const char* kRuntimeSubFolder = "vostrandimeko";
// One kind byte and four bytes of length.
constexpr std::size_t kHeaderBytes = 5;
// Bounds that keep one busy or stuck peer from holding up the program's event loop or its memory.
constexpr std::size_t kMaxPeers = 64;
// Looked at before each read of up to 16 KiB, so one call may go past it by less than one buffer;
// epoll reports the rest again at the next call.
constexpr std::size_t kReadPerService = 256 * 1024;
constexpr std::size_t kMaxUnsentBytes = 64 * 1024;
// Peer numbers count up from 1, so neither 0 nor the highest value is mistaken for a peer's event.
constexpr std::uint64_t kListenerEvent = 0;
constexpr std::uint64_t kWakeEvent = ~std::uint64_t{0};

// Goes through unsigned char because a signed char of 0x80 or more would spread its sign over the
// higher bytes. The bytes 2C 01 00 00 give 300.
std::uint32_t readLittleEndian32(const char* bytes) {
    const auto* b = reinterpret_cast<const unsigned char*>(bytes);
    return static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8 |
           static_cast<std::uint32_t>(b[2]) << 16 | static_cast<std::uint32_t>(b[3]) << 24;
}

void appendLittleEndian32(std::string& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<char>((value >> shift) & 0xFF));
}

bool fillAddress(const std::string& socketPath, sockaddr_un& address) {
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    // A path exactly as long as sun_path is refused too: the last byte stays zero from the memset
    // and ends the string.
    if (socketPath.size() >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, socketPath.data(), socketPath.size());
    return true;
}

// Only the user's own runs may talk to each other: the folder is private, and every peer is checked.
bool peerIsSameUser(int socket) {
    ucred credentials{};
    socklen_t size = sizeof credentials;
    if (getsockopt(socket, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0) return false;
    return credentials.uid == geteuid();
}

// Uses lstat, so a symbolic link is refused even when it leads to a private folder. Any permission
// bit for group or others fails the test: 0700 passes, 0750 does not.
bool isPrivateFolder(const std::string& folder) {
    struct stat status {};
    if (lstat(folder.c_str(), &status) != 0) return false;
    return S_ISDIR(status.st_mode) && status.st_uid == geteuid() && (status.st_mode & 077) == 0;
}

bool isKnownKind(unsigned char kind) {
    return kind == static_cast<unsigned char>(RequestKind::connect) ||
           kind == static_cast<unsigned char>(RequestKind::execute);
}

bool socketNameByteIsPlain(unsigned char byte) {
    return (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9') || byte == '.' ||
           byte == '_' || byte == '-';
}

// The '%' is itself not a plain byte and is written as %25, so two different names never get the
// same form. ":0" becomes "%3A0".
std::string socketFileNameForm(std::string_view text) {
    static constexpr char kHexDigits[] = "0123456789ABCDEF";
    std::string form;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (socketNameByteIsPlain(byte)) {
            form += c;
        } else {
            form += '%';
            form += kHexDigits[byte >> 4];
            form += kHexDigits[byte & 0xF];
        }
    }
    return form;
}

// FNV-1a, 64 bits, in hexadecimal: the same display always gets the same short name.
std::string displayNameDigest(std::string_view text) {
    std::uint64_t hash = 0xCBF29CE484222325ull;
    for (const char c : text) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001B3ull;
    }
    static constexpr char kHexDigits[] = "0123456789abcdef";
    std::string digest(16, '0');
    // Filled from the last digit backwards, so a small hash keeps its leading zeros and the digest
    // is 16 characters for any input.
    for (int i = 15; i >= 0; --i, hash >>= 4) digest[static_cast<std::size_t>(i)] = kHexDigits[hash & 0xF];
    return digest;
}

// An X display without its screen: "host:0.1" is the display "host:0".
std::string_view x11DisplayWithoutScreen(std::string_view display) {
    const std::size_t colon = display.rfind(':');
    if (colon == std::string_view::npos) return display;
    const std::size_t dot = display.find('.', colon);
    return dot == std::string_view::npos ? display : display.substr(0, dot);
}

// The limit applies to the escaped form: 20 colons grow to 60 bytes and are replaced by "digest-"
// and 16 digits, 23 bytes in all. The digest is taken of the unescaped name.
std::string socketDisplayPart(const char* prefix, std::string_view display) {
    const std::string form = socketFileNameForm(display);
    return std::string(prefix) + (form.size() <= kMaxDisplayNameBytes ? form : "digest-" + displayNameDigest(display));
}

}  // namespace

std::string requestSocketName(std::string_view name, const char* x11Display, const char* waylandDisplay) {
    std::string socketName(name);
    if (waylandDisplay != nullptr && *waylandDisplay != '\0') return socketName + socketDisplayPart("-wayland-", waylandDisplay);
    if (x11Display != nullptr && *x11Display != '\0')
        return socketName + socketDisplayPart("-x11-", x11DisplayWithoutScreen(x11Display));
    return socketName + "-nodisplay";
}

std::int16_t requestSocketPath(std::string_view name, std::string& path) {
    std::string folder = userRuntimeFolder();
    if (folder.empty()) return error::kNoRuntimeFolder;
    folder += kRuntimeSubFolder;
    // A folder that exists already is no failure, but mkdir then says nothing about its owner or
    // mode; the check after it does.
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return folderErrorFromErrno(errno);
    if (!isPrivateFolder(folder)) return error::kNoRuntimeFolder;
    path = folder + '/' + requestSocketName(name, std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY"));
    sockaddr_un address;
    return fillAddress(path, address) ? 0 : error::kNameTooLong;
}

std::int16_t RequestListener::open(const std::string& socketPath) {
    close();
    sockaddr_un address;
    if (!fillAddress(socketPath, address)) return error::kNameTooLong;
    // The lock lives as long as the listener, and the system lets go of it when the process ends
    // however it ends; so a socket found while we hold the lock was left by a run that is gone.
    const std::string lockPath = socketPath + ".lock";
    // close() leaves the lock file on disk. Were it deleted, one run could hold the lock on the
    // deleted file while another locks a new one of the same name.
    lock = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (lock < 0) return errorFromErrno(errno);
    if (flock(lock, LOCK_EX | LOCK_NB) != 0) {
        // Kept first, because the system calls in close() may overwrite errno.
        const int cause = errno;
        close();
        return cause == EWOULDBLOCK ? error::kListenerRunning : errorFromErrno(cause);
    }
    // Only after the lock is held, or it would remove a running listener's socket. It has to go
    // because bind fails on a name that exists.
    unlink(socketPath.c_str());
    listener = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    events = epoll_create1(EPOLL_CLOEXEC);
    wakeUp = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (listener < 0 || events < 0 || wakeUp < 0 || bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(listener, SOMAXCONN) != 0) {
        const int cause = errno;
        close();
        return errorFromErrno(cause);
    }
    path = socketPath;
    watchListener(true);
    epoll_event wakeEvent{};
    wakeEvent.events = EPOLLIN;
    wakeEvent.data.u64 = kWakeEvent;
    epoll_ctl(events, EPOLL_CTL_ADD, wakeUp, &wakeEvent);
    return 0;
}

// Also cleans up after an open that failed halfway. The handler is not told of peers dropped here,
// and nextPeer goes on counting, so a reopened listener gives no number twice.
void RequestListener::close() {
    for (auto& [id, peer] : peers) ::close(peer.socket);
    peers.clear();
    // An open that did not get the lock has no listening socket yet, so the running listener's
    // socket file stays.
    if (listener >= 0) {
        ::close(listener);
        unlink(path.c_str());
    }
    if (events >= 0) ::close(events);
    if (wakeUp >= 0) ::close(wakeUp);
    // Let go after the socket file is removed; otherwise a new run could take the lock and bind,
    // and lose its fresh socket to our unlink.
    if (lock >= 0) ::close(lock);
    listener = lock = events = wakeUp = -1;
    listenerWatched = false;
    path.clear();
}

void RequestListener::watchListener(bool watch) {
    if (watch == listenerWatched) return;
    epoll_event event{};
    event.events = EPOLLIN;
    event.data.u64 = kListenerEvent;
    epoll_ctl(events, watch ? EPOLL_CTL_ADD : EPOLL_CTL_DEL, listener, &event);
    listenerWatched = watch;
}

void RequestListener::watchPeer(std::uint64_t id, const Peer& peer, bool add) {
    epoll_event event{};
    // Room to send is watched for only while answers wait: an idle socket nearly always has room,
    // and would end every wait at once.
    event.events = EPOLLIN | (peer.unsent.empty() ? 0u : static_cast<std::uint32_t>(EPOLLOUT));
    event.data.u64 = id;
    epoll_ctl(events, add ? EPOLL_CTL_ADD : EPOLL_CTL_MOD, peer.socket, &event);
}

void RequestListener::serviceRequests(RequestHandler& handler) {
    if (!isOpen()) return;
    epoll_event ready[32];
    // Does not wait. Events beyond 32 are reported at the next call, and a failure gives -1, which
    // skips the loop.
    const int count = epoll_wait(events, ready, 32, 0);
    for (int i = 0; i < count; ++i) {
        const std::uint64_t id = ready[i].data.u64;
        if (id == kWakeEvent) {
            std::uint64_t wakes = 0;
            // One read sets the counter back to zero however many wakes came; left unread, it
            // would keep the epoll set readable.
            static_cast<void>(::read(wakeUp, &wakes, sizeof wakes));
            continue;
        }
        if (id == kListenerEvent) {
            acceptPeers();
            continue;
        }
        auto found = peers.find(id);
        if (found == peers.end()) continue;
        Peer& peer = found->second;
        // A hang-up or an error goes to the reading side too, because recv tells which it is and
        // readFrom then drops the peer.
        if (ready[i].events & (EPOLLIN | EPOLLHUP | EPOLLERR)) {
            readFrom(id, peer, handler);  // sends the answers, and may drop the peer
        } else {
            sendTo(peer);
            watchPeer(id, peer, false);  // stop watching for room once everything went
        }
    }
    // Below the bound again: the peers waiting in the backlog are taken at the next call.
    watchListener(peers.size() < kMaxPeers);
}

void RequestListener::waitForRequests(int timeoutMilliseconds) {
    if (!isOpen()) return;
    // An epoll descriptor can itself be polled. This takes no event from it, so serviceRequests
    // still finds them all. A negative time waits without limit.
    pollfd watch{events, POLLIN, 0};
    ::poll(&watch, 1, timeoutMilliseconds);
}

void RequestListener::wake() {
    if (wakeUp < 0) return;
    const std::uint64_t one = 1;
    static_cast<void>(::write(wakeUp, &one, sizeof one));
}

void RequestListener::acceptPeers() {
    while (peers.size() < kMaxPeers) {
        const int socket = accept4(listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (socket < 0) return;
        if (!peerIsSameUser(socket)) {
            ::close(socket);
            continue;
        }
        const std::uint64_t id = nextPeer++;
        // Map references stay valid while other peers come and go, so only the removal of this
        // peer ends them.
        Peer& peer = peers[id];
        peer.socket = socket;
        watchPeer(id, peer, true);
    }
}

void RequestListener::readFrom(std::uint64_t id, Peer& peer, RequestHandler& handler) {
    char buffer[16 * 1024];
    std::size_t taken = 0;
    bool ended = false;
    while (taken < kReadPerService) {
        const ssize_t got = recv(peer.socket, buffer, sizeof buffer, 0);
        if (got > 0) {
            peer.received.append(buffer, static_cast<std::size_t>(got));
            taken += static_cast<std::size_t>(got);
            continue;
        }
        // An empty socket or an interrupting signal is not the end of the peer; 0 bytes or another
        // error is.
        ended = got == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR);
        break;
    }
    // Runs even when the peer has ended, so a request sent just before closing still reaches the
    // handler.
    std::size_t start = 0;
    while (peer.received.size() - start >= kHeaderBytes) {
        const unsigned char kind = static_cast<unsigned char>(peer.received[start]);
        const std::uint32_t length = readLittleEndian32(peer.received.data() + start + 1);
        // Judged from the header alone, so the data of an overlong request is never waited for.
        // Answers queued in this round are dropped with the peer.
        if (!isKnownKind(kind) || length > kMaxRequestBytes) {
            dropPeer(id, handler);
            return;
        }
        if (peer.received.size() - start - kHeaderBytes < length) break;
        // Points into the receive buffer, so the handler must copy what it keeps beyond the call,
        // and must not close the listener during it.
        const std::string_view data(peer.received.data() + start + kHeaderBytes, length);
        appendLittleEndian32(peer.unsent,
                             handler.handleRequest(id, static_cast<RequestKind>(kind), data));
        start += kHeaderBytes + length;
    }
    // Removed once after the loop; the start of an unfinished request stays for the next read.
    peer.received.erase(0, start);
    if (!peer.unsent.empty()) sendTo(peer);
    // Checked after sending, so only answers the peer has not taken count: more than 16384 of
    // them, at 4 bytes each.
    if (ended || peer.unsent.size() > kMaxUnsentBytes) {
        dropPeer(id, handler);
        return;
    }
    watchPeer(id, peer, false);
}

void RequestListener::sendTo(Peer& peer) {
    while (!peer.unsent.empty()) {
        // MSG_NOSIGNAL turns a write to a closed peer into an error instead of a SIGPIPE, which by
        // default ends the process.
        const ssize_t sent = ::send(peer.socket, peer.unsent.data(), peer.unsent.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent <= 0) return;
        peer.unsent.erase(0, static_cast<std::size_t>(sent));
    }
}

void RequestListener::dropPeer(std::uint64_t id, RequestHandler& handler) {
    auto found = peers.find(id);
    if (found == peers.end()) return;
    ::close(found->second.socket);
    peers.erase(found);
    handler.peerGone(id);
}

RequestClient::~RequestClient() {
    if (socket >= 0) ::close(socket);
}

std::int16_t RequestClient::connect(const std::string& socketPath, int timeoutMilliseconds) {
    if (socket >= 0) ::close(socket);
    sockaddr_un address;
    if (!fillAddress(socketPath, address)) return error::kNameTooLong;
    socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socket < 0) return errorFromErrno(errno);
    timeval timeout{};
    // 2500 ms becomes 2 s and 500000 µs. The limit holds for each blocking call, not for a whole
    // request, and zero means no limit.
    timeout.tv_sec = timeoutMilliseconds / 1000;
    timeout.tv_usec = (timeoutMilliseconds % 1000) * 1000;
    setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    setsockopt(socket, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
    if (::connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || !peerIsSameUser(socket)) {
        ::close(socket);
        socket = -1;
        return error::kNoListener;
    }
    return 0;
}

// The data must not exceed kMaxRequestBytes, or the listener drops the connection. The answer
// still arrives, so a send() afterwards on this connection would take it for its own.
std::int16_t RequestClient::sendWithoutAnswer(RequestKind kind, std::string_view data) {
    if (socket < 0) return error::kNotOpen;
    std::string frame(1, static_cast<char>(kind));
    appendLittleEndian32(frame, static_cast<std::uint32_t>(data.size()));
    frame.append(data);
    for (std::size_t done = 0; done < frame.size();) {
        const ssize_t sent = ::send(socket, frame.data() + done, frame.size() - done, MSG_NOSIGNAL);
        if (sent <= 0) return error::kRequestFailed;
        done += static_cast<std::size_t>(sent);
    }
    return 0;
}

// The answer is set only on success. After a timeout, connect anew: a late answer would be read as
// that of the next request.
std::int16_t RequestClient::send(RequestKind kind, std::string_view data, std::uint32_t& answer) {
    if (const std::int16_t failure = sendWithoutAnswer(kind, data); failure != 0) return failure;
    char reply[4];
    for (std::size_t got = 0; got < sizeof reply;) {
        const ssize_t read = recv(socket, reply + got, sizeof reply - got, 0);
        if (read <= 0) return error::kRequestFailed;
        got += static_cast<std::size_t>(read);
    }
    answer = readLittleEndian32(reply);
    return 0;
}

}  // namespace platform
