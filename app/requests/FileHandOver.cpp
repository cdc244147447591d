#include "app/requests/FileHandOver.h"

#include <cstdint>
#include <string_view>

#include "app/requests/DDEServer.h"
#include "app/requests/OpenCommand.h"
#include "app/settings/ProgramFolders.h"
#include "foundation/text/TextFormat.h"
#include "platform/files/FileName.h"
#include "platform/files/FileSystem.h"
#include "platform/files/WorkingFolder.h"
#include "platform/process/RequestSocket.h"

namespace {

constexpr std::uint16_t kOneFileHandedOver = 30702;    // "One file went to the program that is already running."
constexpr std::uint16_t kFilesHandedOver = 30703;      // "%d files went to the program that is already running."
constexpr std::uint16_t kOneFolderHandedOver = 30733;  // "One folder went to the program that is already running."
constexpr std::uint16_t kFoldersHandedOver = 30734;    // "%d folders went to the program that is already running."
constexpr std::uint16_t kFilesAndFoldersHandedOver = 30723;  // "%u and %u went to the program that is already running."
constexpr std::uint16_t kOneFile = 30724;     // "One file"
constexpr std::uint16_t kFiles = 30725;       // "%d files"
constexpr std::uint16_t kOneFolder = 30726;   // "one folder"
constexpr std::uint16_t kFolders = 30727;     // "%d folders"

}  // namespace

bool connectToRunningProgram(platform::RequestClient& client) {
    std::string path;
    if (platform::requestSocketPath(kDDEServiceName, path) != 0) return false;
    if (client.connect(path, kHandOverTimeoutMilliseconds) != 0) return false;
    const std::string conversation = std::string(kDDEServiceName) + '\0' + kDDETopicName;
    std::uint32_t answer = kDDERefused;
    return client.send(platform::RequestKind::connect, conversation, answer) == 0 && answer == kDDEConnected;
}

HandOverResult handOverFiles(const std::vector<std::string>& arguments) {
    HandOverResult result;
    platform::RequestClient client;
    if (arguments.empty() || !connectToRunningProgram(client)) {
        result.left = arguments;
        return result;
    }
    // The running program has its own working folder: every path goes over whole.
    const std::string workingFolder = platform::workingFolder();
    bool connected = true;
    for (const std::string& argument : arguments) {
        const bool absolute = !argument.empty() && argument[0] == '/';
        const std::string command =
            absolute || !workingFolder.empty() ? makeOpenCommand(absolute ? argument : workingFolder + argument) : "";
        std::uint32_t answer = kDDERefused;
        // Once the connection broke, nothing more can be known to have arrived.
        if (connected && !command.empty()) connected = client.send(platform::RequestKind::execute, command, answer) == 0;
        if (connected && answer == kDDEAcknowledged) {
            ++result.handedOver;
            if (folderExists(platform::fileNameFromBytes(argument))) ++result.handedFolders;
        } else {
            result.left.push_back(argument);
        }
    }
    return result;
}

std::u16string handOverSentence(const HandOverResult& result) {
    const int folders = result.handedFolders;
    const int files = result.handedOver - folders;
    if (files > 0 && folders > 0) {
        const std::u16string filesPart = files == 1 ? formatUniResourceToString(kOneFile) : formatUniResourceToString(kFiles, files);
        const std::u16string foldersPart =
            folders == 1 ? formatUniResourceToString(kOneFolder) : formatUniResourceToString(kFolders, folders);
        return formatUniResourceToString(kFilesAndFoldersHandedOver, filesPart.c_str(), foldersPart.c_str());
    }
    if (folders > 0) {
        return folders == 1 ? formatUniResourceToString(kOneFolderHandedOver)
                            : formatUniResourceToString(kFoldersHandedOver, folders);
    }
    if (files > 0) {
        return files == 1 ? formatUniResourceToString(kOneFileHandedOver) : formatUniResourceToString(kFilesHandedOver, files);
    }
    return {};
}
