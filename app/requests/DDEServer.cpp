#include "app/requests/DDEServer.h"

#include <iterator>
#include <utility>

#include "app/requests/FilesLeftNotice.h"
#include "foundation/language/ResourceModule.h"
#include "foundation/text/TextFormat.h"
#include "platform/process/Clock.h"
#include "platform/process/StopWatchdog.h"
#include "resources/UIStringIds.h"

namespace {

// The service thread looks at its conversations' clocks this often when no request comes.
constexpr int kIdleLookMilliseconds = 200;

static_assert(kFinishedPeerLingerMilliseconds > static_cast<std::uint32_t>(kHandOverTimeoutMilliseconds),
              "a finished peer that missed its answer must have given up before its files are handed out");

// The text in force, or the program's own where a language file lacks it.
std::u16string resourceText(std::uint16_t id) {
    const std::u16string_view text = resourceModule().text(id);
    return std::u16string(text.empty() ? programResourceModule().text(id) : text);
}

}  // namespace

CDDEServer::CDDEServer(UserQuestions* asker) : asker(asker) {}

bool CDDEServer::start() {
    if (running) return false;
    std::string path;
    startFailureCode = platform::requestSocketPath(kDDEServiceName, path);
    if (startFailureCode == 0) startFailureCode = listener.open(path);
    if (startFailureCode != 0) return false;
    fileLeftFormat = resourceText(uistring::kHandedOverFileLeftUnconverted);
    stopping = false;
    running = true;
    service = std::thread([this] { serve(); });
    return true;
}

bool CDDEServer::stop() {
    if (!running) return true;
    stopping = true;
    listener.wake();
    service.join();
    listener.close();
    // Peers still connected have gone with the socket; what they sent without finishing goes with them.
    const std::lock_guard<std::mutex> lock(state.mutex);
    state.conversations.clear();
    state.activationPending = false;
    state.activationToken.clear();
    running = false;
    return true;
}

void CDDEServer::serve() {
    while (!stopping) {
        listener.waitForRequests(kIdleLookMilliseconds);
        listener.serviceRequests(*this);
        closeIdleConversations();
        prepareNoticeWhenChanged();
    }
}

std::vector<OpenBatch> CDDEServer::takeOpenBatches() {
    const std::lock_guard<std::mutex> lock(state.mutex);
    std::vector<OpenBatch> taken(std::make_move_iterator(state.finishedBatches.begin()),
                                 std::make_move_iterator(state.finishedBatches.end()));
    state.finishedBatches.clear();
    for (const OpenBatch& batch : taken) state.pendingRequests -= batch.files.size();
    return taken;
}

bool CDDEServer::takeActivation(std::string& token) {
    const std::lock_guard<std::mutex> lock(state.mutex);
    if (!state.activationPending) return false;
    token = std::move(state.activationToken);
    state.activationPending = false;
    state.activationToken.clear();
    return true;
}

void CDDEServer::batchStarted(std::uint64_t id) {
    {
        const std::lock_guard<std::mutex> lock(state.mutex);
        if (state.accepted.erase(id) == 0) return;
        state.acceptedChanged = true;
    }
    // The service thread prepares the notice; once it has ended, nobody else may be preparing it.
    if (running) {
        listener.wake();
    } else {
        prepareNoticeWhenChanged();
    }
}

std::vector<std::u16string> CDDEServer::filesLeftLines() const {
    const std::lock_guard<std::mutex> lock(state.mutex);
    return linesOf(state);
}

std::vector<std::u16string> CDDEServer::linesOf(const SharedState& shared) const {
    std::vector<std::u16string> lines;
    for (const auto& [id, files] : shared.accepted) {
        for (const HandedFile& file : files) lines.push_back(formatUniToString(fileLeftFormat.c_str(), file.path.c_str()));
    }
    return lines;
}

void CDDEServer::prepareNoticeWhenChanged() {
    std::vector<std::u16string> lines;
    {
        const std::lock_guard<std::mutex> lock(state.mutex);
        if (!state.acceptedChanged) return;
        state.acceptedChanged = false;
        lines = linesOf(state);
    }
    platform::prepareFilesLeftNotice(filesLeftErrorText(lines), filesLeftLogText(lines));
}

std::uint32_t CDDEServer::handleRequest(std::uint64_t peer, platform::RequestKind kind, std::string_view data) {
    const std::lock_guard<std::mutex> lock(state.mutex);
    if (kind == platform::RequestKind::connect) {
        // Only our own service and topic; no wildcard conversation is offered.
        const std::string wanted = std::string(kDDEServiceName) + '\0' + kDDETopicName;
        if (data != wanted) return kDDERefused;
        state.conversations.try_emplace(peer).first->second.lastRequest = platform::millisecondClock();
        return kDDEConnected;
    }
    const auto found = state.conversations.find(peer);
    if (found == state.conversations.end()) return kDDERefused;
    found->second.lastRequest = platform::millisecondClock();
    return execute(found->second, data);
}

std::uint32_t CDDEServer::execute(Conversation& conversation, std::string_view data) {
    if (std::uint32_t answer = activate(data); answer != kDDERefused) return answer;
    if (parseAbandonCommand(data)) {
        dropFiles(conversation);
        return kDDEAcknowledged;
    }
    if (conversation.state != ConversationState::sending) return kDDERefused;
    if (std::uint32_t answer = finish(conversation, data); answer != kDDERefused) return answer;
    HandedFile file;
    if (!parseOpenCommand(data, file) || state.pendingRequests >= kMaxPendingOpenRequests) return kDDERefused;
    conversation.files.push_back(std::move(file));
    ++state.pendingRequests;
    return kDDEAcknowledged;
}

std::uint32_t CDDEServer::activate(std::string_view data) {
    std::string token;
    if (!parseActivateCommand(data, token)) return kDDERefused;
    if (!showsWindows) return kDDEShowsNoWindow;
    state.activationPending = true;
    state.activationToken = std::move(token);
    return kDDEAcknowledged;
}

// A count that is not the server's means the peer saw another outcome of some request than the server
// did: neither side can know which files the other will convert, so the server keeps none, and the peer,
// refused, converts them all.
std::uint32_t CDDEServer::finish(Conversation& conversation, std::string_view data) {
    std::size_t count = 0;
    if (!parseFinishCommand(data, count)) return kDDERefused;
    if (count != conversation.files.size()) {
        dropFiles(conversation);
        // Refused, with nothing to finish: the answer must still be one the peer cannot take for a yes.
        return kDDERefused;
    }
    conversation.state = ConversationState::finished;
    return kDDEAcknowledged;
}

void CDDEServer::peerGone(std::uint64_t peer) {
    const std::lock_guard<std::mutex> lock(state.mutex);
    const auto found = state.conversations.find(peer);
    if (found == state.conversations.end()) return;
    Conversation& conversation = found->second;
    if (conversation.state == ConversationState::finished) {
        handOut(conversation);
    } else {
        dropFiles(conversation);
    }
    state.conversations.erase(found);
}

void CDDEServer::closeIdleConversations() {
    const std::lock_guard<std::mutex> lock(state.mutex);
    const std::uint32_t now = platform::millisecondClock();
    for (auto& [peer, conversation] : state.conversations) {
        // The clock wraps like a 32-bit counter: the difference is right across the wrap.
        const std::uint32_t idle = now - conversation.lastRequest;
        if (conversation.state == ConversationState::finished && idle >= kFinishedPeerLingerMilliseconds) {
            handOut(conversation);
        } else if (conversation.state == ConversationState::sending && !conversation.files.empty() &&
                   idle >= kAbandonedConversationMilliseconds) {
            dropFiles(conversation);
        }
    }
}

void CDDEServer::handOut(Conversation& conversation) {
    conversation.state = ConversationState::closed;
    if (conversation.files.empty()) return;
    const std::uint64_t id = state.nextBatch++;
    state.accepted.emplace(id, conversation.files);
    state.finishedBatches.push_back(OpenBatch{id, std::move(conversation.files)});
    conversation.files.clear();
    state.acceptedChanged = true;
}

void CDDEServer::dropFiles(Conversation& conversation) {
    conversation.state = ConversationState::closed;
    state.pendingRequests -= conversation.files.size();
    conversation.files.clear();
}
