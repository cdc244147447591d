#pragma once
// A start without files beside a program that already runs for this user and display: instead of a
// second main window, the running program brings its own forward ([Activate("TOKEN")],
// OpenCommand.h), with the desktop's activation token of this start so that the desktop lets it
// take the focus rather than only flash it.
#include <string>

enum class ActivationResult {
    noneRunning,        // nothing answered: this start opens its own window
    broughtForward,     // the running program's main window comes forward
    runsWithoutWindow,  // a program runs, but with no window to show (the headless back end)
    refused,            // a program runs and holds the service, but did not take the command
};

// The token the desktop gave this start: XDG_ACTIVATION_TOKEN (Wayland), else DESKTOP_STARTUP_ID (X);
// empty when it gave none.
std::string activationTokenFromEnvironment();

ActivationResult activateRunningProgram(const std::string& token);

// What the start tells on the terminal; empty for noneRunning.
std::u16string activationSentence(ActivationResult result);
