#pragma once
// A second start of the program with files hands them to the program that already runs on the desktop
// (its DDE service, DDEServer.h), one open command each, instead of converting them beside it. Only
// when the running program has answered every command and then the finish that follows them are the
// files its to convert; otherwise this start converts them all itself, and the running program keeps
// none of them, so no file is converted twice and none is lost.
#include <string>
#include <vector>

#include "app/requests/DDEService.h"

struct HandOverResult {
    int handedOver = 0;  // the arguments taken: files and folders
    int handedFolders = 0;  // of them, the folders
    // The arguments, as given, that no running program took: none answered, one refused the command,
    // or the path cannot be carried by one. This start converts them itself.
    std::vector<std::string> left;
    // A running program took the connection but did not answer in time: this start says so.
    bool runningProgramSilent = false;
};

namespace platform {
class RequestClient;
}

enum class RunningProgramConnection { noneRunning, silent, connected };

// Connects to the program that runs for this user and display, and opens the conversation with its
// service: silent when a program holds the service but did not answer in time.
RunningProgramConnection openConversationWithRunningProgram(platform::RequestClient& client);
// The same, true only when connected.
bool connectToRunningProgram(platform::RequestClient& client);

HandOverResult handOverFiles(const std::vector<std::string>& arguments);

// What the start tells of the arguments taken, files and folders counted apart: "One file went to the
// program that is already running.", "2 files and one folder went ..."; empty when none was taken.
std::u16string handOverSentence(const HandOverResult& result);

// What the start tells on standard error when the running program did not answer, before it converts
// the files itself.
std::u16string noAnswerSentence();
