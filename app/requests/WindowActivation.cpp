/*
 * Asks a running program to bring its window forward and translates its answer into a result and a
 * sentence for the terminal. The request uses the same conversation as the file hand-over,
 * followed by a single activate command.
 */
#include "app/requests/WindowActivation.h"

#include <cstdint>
#include <cstdlib>

#include "app/requests/DDEServer.h"
#include "app/requests/FileHandOver.h"
#include "app/requests/OpenCommand.h"
#include "foundation/text/TextFormat.h"
#include "platform/process/RequestSocket.h"
#include "resources/UIStringIds.h"

std::string activationTokenFromEnvironment() {
    for (const char* variable : {"XDG_ACTIVATION_TOKEN", "DESKTOP_STARTUP_ID"}) {
        const char* value = std::getenv(variable);
        // A variable that is set but empty counts as unset, so the next one is still tried.
        if (value != nullptr && *value != '\0') return value;
    }
    return {};
}

ActivationResult activateRunningProgram(const std::string& token) {
    platform::RequestClient client;
    // A program that holds the socket but stays silent ends up here too, as does one that fails to
    // answer the command below: this start then opens its own window.
    if (!connectToRunningProgram(client)) return ActivationResult::noneRunning;
    std::uint32_t answer = kDDERefused;
    if (client.send(platform::RequestKind::execute, makeActivateCommand(token), answer) != 0)
        return ActivationResult::noneRunning;
    if (answer == kDDEAcknowledged) return ActivationResult::broughtForward;
    if (answer == kDDEShowsNoWindow) return ActivationResult::runsWithoutWindow;
    // A program that does not know the command (an older one) still runs and holds the socket: a second
    // window beside it would take neither its files nor its preferences.
    return ActivationResult::refused;
}

std::u16string activationSentence(ActivationResult result) {
    switch (result) {
    case ActivationResult::broughtForward:
        return formatUniResourceToString(uistring::kActivationBroughtForward);
    case ActivationResult::runsWithoutWindow:
        return formatUniResourceToString(uistring::kActivationWithoutWindow);
    case ActivationResult::refused:
        return formatUniResourceToString(uistring::kActivationRefused);
    case ActivationResult::noneRunning:
        break;
    }
    return {};
}
