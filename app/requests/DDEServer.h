#pragma once
// The desktop's way into a running program: the service "Vostrandimeko" with the topic "System", to
// which a peer connects and then sends execute commands, each [Open("PATH")] (OpenCommand.h). The
// server carries them over the program's local request socket (platform/process/RequestSocket.h) and keeps
// every well-formed open request, in order of arrival, until the program's event loop takes them: a
// request that comes while another is being converted waits its turn, none replaces another.
//
// The files of one connection form one batch: a later start of the program connects once, sends one
// request per file and disconnects, so its files are converted together, with one summary. A batch is
// handed out when its peer disconnects, or when the peer has sent nothing for
// kOpenBatchIdleMilliseconds, so a peer that never disconnects cannot hold its files back; what it sends
// after that forms the next batch.
//
// A later start without files sends [Activate("TOKEN")] instead: a program that shows its windows
// answers kDDEAcknowledged and brings its main window forward at the next turn of its event loop (with
// the token, takeActivation()); one that runs without a window (the headless back end) answers
// kDDEShowsNoWindow, so the start can say so.
//
// The server also registers and unregisters the program's file types (FileTypeRegistration.cpp).
//
// Only a program that runs its event loop starts the service: the loop watches fileDescriptor() and
// calls serviceRequests() when it is readable, then converts what takeOpenBatches() answers.
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/process/RequestSocket.h"

class UserQuestions;

constexpr const char* kDDEServiceName = "Vostrandimeko";
constexpr const char* kDDETopicName = "System";
// The answers to a connect (1 accepted, 0 refused) and to an execute command.
constexpr std::uint32_t kDDEConnected = 1;
constexpr std::uint32_t kDDERefused = 0;
constexpr std::uint32_t kDDEAcknowledged = 0x8000;
// The answer to an activate command of a program that runs without a window to bring forward.
constexpr std::uint32_t kDDEShowsNoWindow = 0x8001;
// Requests kept beyond this many are refused, so a runaway peer cannot exhaust the program's memory;
// the peer learns it and can open the file itself.
constexpr std::size_t kMaxPendingOpenRequests = 10000;
// A connection that has sent no request for this long hands out the files it sent so far as a batch.
constexpr std::uint32_t kOpenBatchIdleMilliseconds = 2000;

// The files of one batch, first asked first.
using OpenBatch = std::vector<std::u16string>;
// The file types the program registers, and the content type it gives them.
constexpr const char* kRegisteredContentType = "application/Vostrandimeko";

class CDDEServer : private platform::RequestHandler {
public:
    // asker puts the default-application question; null answers it with No.
    explicit CDDEServer(UserQuestions* asker);
    CDDEServer(const CDDEServer&) = delete;
    CDDEServer& operator=(const CDDEServer&) = delete;
    ~CDDEServer() { stop(); }

    // Starts the service; false when it cannot be had (no private runtime folder, another run serves,
    // a socket path too long), with the reason in startFailure().
    bool start();
    std::int16_t startFailure() const { return startFailureCode; }
    // Whether a person sees this program's windows: only then does an activate command bring one forward.
    void setShowsWindows(bool shows) { showsWindows = shows; }
    bool stop();
    bool isRunning() const { return running; }
    // Readable when serviceRequests has work; -1 when the service is not running.
    int fileDescriptor() const { return listener.fileDescriptor(); }
    // Answers the peers' requests, and finishes the batches of peers that have gone or fallen idle.
    void serviceRequests();
    // The batches finished since the last call, first finished first; the files of a connection that
    // is still sending stay until its batch is finished.
    std::vector<OpenBatch> takeOpenBatches();
    // Whether an activate command came since the last call, and the token of the last one that came.
    bool takeActivation(std::string& token);

    // File types: the program's registry keys for the extension (".docx", ".xlsx"). Answer 0, or the
    // error of the registry write that failed; a refusal to take over the extension is not a failure.
    std::int16_t registerFileType(std::string_view extension, std::string_view programPath,
                                  std::string_view contentType);
    std::int16_t unregisterFileType(std::string_view extension, std::string_view programPath,
                                    std::string_view contentType);
    // Whether the program may take the file types over from another program: asked once per server,
    // and the first answer holds for every later question, as the question covers both types.
    bool askToBecomeDefault();

private:
    // A peer connected to our service and topic, with the files it asked for since its last batch.
    struct Conversation {
        OpenBatch files;
        std::uint32_t lastRequest = 0;  // the millisecond clock at its last open request
    };

    std::uint32_t handleRequest(std::uint64_t peer, platform::RequestKind kind, std::string_view data) override;
    void peerGone(std::uint64_t peer) override;
    std::uint32_t execute(Conversation& conversation, std::string_view data);
    std::uint32_t activate(std::string_view data);
    void finishIdleConversations();
    void finishBatch(Conversation& conversation);

    UserQuestions* asker;
    bool running = false;
    bool asked = false;
    bool consent = false;
    bool showsWindows = false;
    std::int16_t startFailureCode = 0;
    // An activate command waits here for the event loop; a later one's token replaces it.
    bool activationPending = false;
    std::string activationToken;
    platform::RequestListener listener;
    std::map<std::uint64_t, Conversation> conversations;
    std::deque<OpenBatch> finishedBatches;
    // Open requests held, in conversations and finished batches together: kept within
    // kMaxPendingOpenRequests.
    std::size_t pendingRequests = 0;
};
