#include "app/requests/DDEServer.h"

#include <iterator>
#include <utility>

#include "app/requests/OpenCommand.h"
#include "platform/process/Clock.h"

CDDEServer::CDDEServer(UserQuestions* asker) : asker(asker) {}

bool CDDEServer::start() {
    if (running) return false;
    std::string path;
    startFailureCode = platform::requestSocketPath(kDDEServiceName, path);
    if (startFailureCode == 0) startFailureCode = listener.open(path);
    if (startFailureCode != 0) return false;
    running = true;
    return true;
}

bool CDDEServer::stop() {
    listener.close();
    conversations.clear();
    finishedBatches.clear();
    pendingRequests = 0;
    activationPending = false;
    activationToken.clear();
    running = false;
    return true;
}

void CDDEServer::serviceRequests() {
    listener.serviceRequests(*this);
    finishIdleConversations();
}

std::vector<OpenBatch> CDDEServer::takeOpenBatches() {
    std::vector<OpenBatch> taken(std::make_move_iterator(finishedBatches.begin()),
                                 std::make_move_iterator(finishedBatches.end()));
    finishedBatches.clear();
    for (const OpenBatch& batch : taken) pendingRequests -= batch.size();
    return taken;
}

bool CDDEServer::takeActivation(std::string& token) {
    if (!activationPending) return false;
    token = activationToken;
    activationPending = false;
    activationToken.clear();
    return true;
}

std::uint32_t CDDEServer::handleRequest(std::uint64_t peer, platform::RequestKind kind, std::string_view data) {
    if (kind == platform::RequestKind::connect) {
        // Only our own service and topic; no wildcard conversation is offered.
        const std::string wanted = std::string(kDDEServiceName) + '\0' + kDDETopicName;
        if (data != wanted) return kDDERefused;
        conversations.try_emplace(peer);
        return kDDEConnected;
    }
    const auto found = conversations.find(peer);
    if (found == conversations.end()) return kDDERefused;
    return execute(found->second, data);
}

std::uint32_t CDDEServer::execute(Conversation& conversation, std::string_view data) {
    if (std::uint32_t answer = activate(data); answer != kDDERefused) return answer;
    std::u16string path;
    if (!parseOpenCommand(data, path) || pendingRequests >= kMaxPendingOpenRequests) return kDDERefused;
    conversation.files.push_back(std::move(path));
    conversation.lastRequest = platform::millisecondClock();
    ++pendingRequests;
    return kDDEAcknowledged;
}

std::uint32_t CDDEServer::activate(std::string_view data) {
    std::string token;
    if (!parseActivateCommand(data, token)) return kDDERefused;
    if (!showsWindows) return kDDEShowsNoWindow;
    activationPending = true;
    activationToken = std::move(token);
    return kDDEAcknowledged;
}

void CDDEServer::peerGone(std::uint64_t peer) {
    const auto found = conversations.find(peer);
    if (found == conversations.end()) return;
    finishBatch(found->second);
    conversations.erase(found);
}

void CDDEServer::finishIdleConversations() {
    const std::uint32_t now = platform::millisecondClock();
    for (auto& [peer, conversation] : conversations) {
        // The clock wraps like a 32-bit counter: the difference is right across the wrap.
        if (!conversation.files.empty() && now - conversation.lastRequest >= kOpenBatchIdleMilliseconds) {
            finishBatch(conversation);
        }
    }
}

void CDDEServer::finishBatch(Conversation& conversation) {
    if (conversation.files.empty()) return;
    finishedBatches.push_back(std::move(conversation.files));
    conversation.files.clear();
}
