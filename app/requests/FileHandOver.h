#pragma once
// A second start of the program with files hands them to the program that already runs on the desktop
// (its DDE service, DDEServer.h), one open command each, instead of converting them beside it.
#include <string>
#include <vector>

// How long a running program may take to answer one request before this start gives up on it.
constexpr int kHandOverTimeoutMilliseconds = 5000;

struct HandOverResult {
    int handedOver = 0;  // the arguments taken: files and folders
    int handedFolders = 0;  // of them, the folders
    // The arguments, as given, that no running program took: none answered, one refused the command,
    // or the path cannot be carried by one. This start converts them itself.
    std::vector<std::string> left;
};

namespace platform {
class RequestClient;
}

// Connects to the program that runs for this user and display, and opens the conversation with its
// service; false when none answers.
bool connectToRunningProgram(platform::RequestClient& client);

HandOverResult handOverFiles(const std::vector<std::string>& arguments);

// What the start tells of the arguments taken, files and folders counted apart: "One file went to the
// program that is already running.", "2 files and one folder went ..."; empty when none was taken.
std::u16string handOverSentence(const HandOverResult& result);
