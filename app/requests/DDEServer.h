#pragma once
// The desktop's way into a running program: the service "Vostrandimeko" with the topic "System", to
// which a peer connects and then sends execute commands (OpenCommand.h). The server carries them over
// the program's local request socket (platform/process/RequestSocket.h) on a thread of its own, so a
// peer is answered at once whatever the window thread does: a modal window, a batch, a toolkit dialog.
//
// The files of one connection form one batch, and become the program's to convert only when the peer
// has had every answer and says so: it sends one [Open(...)] per file, then [Finish("COUNT")] with the
// number of files it saw taken. The finish is answered kDDEAcknowledged only when that count is the
// server's own; the peer then counts its files as handed over, and its batch is handed out when it
// disconnects. A peer that goes without finishing, or sends [Abandon("")] (it gave up waiting for an
// answer and converts its files itself), leaves nothing behind; so a file is never converted by both
// programs, and none that a peer was told was taken is lost. What a peer sends after its finish is
// refused.
//
// A peer that never disconnects cannot hold files back: a finished conversation is handed out once
// kFinishedPeerLingerMilliseconds have passed since its finish, by when a peer that had not had the
// answer would have given up and said so. A conversation that sends nothing for
// kAbandonedConversationMilliseconds without finishing lets its files go (its finish is refused later).
//
// A later start without files sends [Activate("TOKEN")] instead: a program that shows its windows
// answers kDDEAcknowledged and brings its main window forward at the next turn of its event loop (with
// the token, takeActivation()); one that runs without a window (the headless back end) answers
// kDDEShowsNoWindow, so the start can say so.
//
// Every batch handed out is kept, with the paths of its files, until the window thread says a batch has
// taken it (batchStarted): those files are the program's, accepted and not yet converted. Whenever they
// change the service thread prepares the last resort's notice of them (platform/process/StopWatchdog.h),
// and the program tells them at its end (filesLeftLines).
//
// Threads: start, stop, takeOpenBatches, takeActivation, batchStarted, filesLeftLines and the file-type
// functions run on the window thread; the service thread alone touches the listener between start and
// stop, and alone prepares the notice while it runs. The state both see (conversations, batches handed
// out and not taken, the files accepted, the activation request) is behind `state`'s mutex.
//
// The server also registers and unregisters the program's file types (FileTypeRegistration.cpp), on
// the thread that calls it.
#include <atomic>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "app/requests/DDEService.h"
#include "app/requests/OpenCommand.h"
#include "platform/process/RequestSocket.h"

class UserQuestions;

// Requests kept beyond this many are refused, so a runaway peer cannot exhaust the program's memory;
// the peer learns it and can open the file itself. Counted until the window thread takes the batches.
constexpr std::size_t kMaxPendingOpenRequests = 10000;
// How long a peer may take to answer nothing more after its finish was answered: longer than a later
// start waits for an answer (kHandOverTimeoutMilliseconds), with room to spare.
constexpr std::uint32_t kFinishedPeerLingerMilliseconds = 7000;
// An unfinished conversation silent this long is taken for dead.
constexpr std::uint32_t kAbandonedConversationMilliseconds = 30000;

// The files of one batch, first asked first, and the server's number for it (batchStarted).
struct OpenBatch {
    std::uint64_t id = 0;
    std::vector<HandedFile> files;
};
// The file types the program registers, and the content type it gives them.
constexpr const char* kRegisteredContentType = "application/Vostrandimeko";

class CDDEServer : private platform::RequestHandler {
public:
    // asker puts the default-application question; null answers it with No.
    explicit CDDEServer(UserQuestions* asker);
    CDDEServer(const CDDEServer&) = delete;
    CDDEServer& operator=(const CDDEServer&) = delete;
    ~CDDEServer() { stop(); }

    // Starts the service and its thread; false when it cannot be had (no private runtime folder,
    // another run serves, a socket path too long), with the reason in startFailure().
    bool start();
    std::int16_t startFailure() const { return startFailureCode; }
    // Whether a person sees this program's windows: only then does an activate command bring one forward.
    void setShowsWindows(bool shows) { showsWindows = shows; }
    // Ends the service: wakes its thread and waits for it, and closes the socket. The files accepted and
    // not yet taken by a batch stay, for filesLeftLines.
    bool stop();
    bool isRunning() const { return running; }
    // The batches handed out since the last call, first finished first; the files of a connection that
    // has not finished stay until it has.
    std::vector<OpenBatch> takeOpenBatches();
    // Whether an activate command came since the last call, and the token of the last one that came.
    bool takeActivation(std::string& token);
    // The batch is in a batch's hands: converted, or told as left by the batch that stopped.
    void batchStarted(std::uint64_t id);
    // One line per file accepted and not yet taken by a batch, first accepted first, naming its full path.
    std::vector<std::u16string> filesLeftLines() const;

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
    enum class ConversationState { sending, finished, closed };
    // A peer connected to our service and topic, with the files it asked for.
    struct Conversation {
        std::vector<HandedFile> files;
        ConversationState state = ConversationState::sending;
        std::uint32_t lastRequest = 0;  // the millisecond clock at its last request
    };
    // What the service thread and the window thread share.
    struct SharedState {
        mutable std::mutex mutex;
        std::map<std::uint64_t, Conversation> conversations;
        std::deque<OpenBatch> finishedBatches;
        // Every batch handed out and not yet started, by its number (so in the order handed out).
        std::map<std::uint64_t, std::vector<HandedFile>> accepted;
        std::uint64_t nextBatch = 1;
        bool acceptedChanged = false;
        // Open requests held in conversations and batches not yet taken: within kMaxPendingOpenRequests.
        std::size_t pendingRequests = 0;
        // An activate command waits here for the event loop; a later one's token replaces it.
        bool activationPending = false;
        std::string activationToken;
    };

    std::uint32_t handleRequest(std::uint64_t peer, platform::RequestKind kind, std::string_view data) override;
    void peerGone(std::uint64_t peer) override;
    void serve();
    std::uint32_t execute(Conversation& conversation, std::string_view data);
    std::uint32_t activate(std::string_view data);
    std::uint32_t finish(Conversation& conversation, std::string_view data);
    void closeIdleConversations();
    void handOut(Conversation& conversation);
    void dropFiles(Conversation& conversation);
    void prepareNoticeWhenChanged();
    std::vector<std::u16string> linesOf(const SharedState& shared) const;

    UserQuestions* asker;
    bool running = false;
    bool asked = false;
    bool consent = false;
    std::atomic<bool> showsWindows{false};
    std::atomic<bool> stopping{false};
    std::int16_t startFailureCode = 0;
    // The line that tells a file left, read from the strings at start: the service thread formats with it.
    std::u16string fileLeftFormat;
    platform::RequestListener listener;
    SharedState state;
    std::thread service;
};
