/*
 * Offers the arguments of a start to a running program over its request socket and works out which
 * of them this start must still convert. The paths are first turned into open commands; then a
 * conversation is opened, the commands are sent one at a time, each waiting for its answer, and a
 * finish command carrying the number accepted closes the exchange. Until that finish is
 * acknowledged the result lists every argument as left, so an early return leaves the whole work
 * with this start. The sentence functions turn the outcome into words for the person.
 */
#include "app/requests/FileHandOver.h"

#include <cstdint>
#include <string_view>

#include "app/requests/OpenCommand.h"
#include "app/settings/ProgramFolders.h"
#include "foundation/text/TextFormat.h"
#include "platform/files/FileName.h"
#include "platform/files/FileSystem.h"
#include "platform/files/ItemExistence.h"
#include "platform/files/WorkingFolder.h"
#include "platform/process/RequestSocket.h"
#include "resources/UIStringIds.h"

namespace {

// The arguments as the running program is asked to open them: full paths, with the path as given.
struct OpenRequests {
    std::vector<std::string> commands;  // empty where the argument cannot be carried
    bool anyCarried = false;
};

OpenRequests makeOpenRequests(const std::vector<std::string>& arguments) {
    // The running program has its own working folder: every path goes over whole.
    const std::string workingFolder = platform::workingFolder();
    OpenRequests requests;
    for (const std::string& argument : arguments) {
        std::string command;
        if (platform::startsAtRoot(argument)) {
            // A path from the root is its own full form and needs no second argument: /a/b.docx
            // goes over as [Open("/a/b.docx")].
            command = makeOpenCommand(argument);
        } else if (!workingFolder.empty()) {
            // With the working folder /a, b.docx goes over as [Open("/a/b.docx","b.docx")]. If the
            // working folder is unknown, a relative argument gets no command and stays with this
            // start.
            command = makeOpenCommand(platform::absolutePath(argument, workingFolder), argument);
        }
        requests.anyCarried = requests.anyCarried || !command.empty();
        // An entry is added even when it is empty, so that commands[i] belongs to arguments[i];
        // handOverFiles relies on the shared index.
        requests.commands.push_back(std::move(command));
    }
    return requests;
}

// Once a request went unanswered, a late answer would be read as the next one's: the start asks nothing
// more but tells the running program, as far as it still listens, that it converts its files itself.
void abandon(platform::RequestClient& client) {
    static_cast<void>(client.sendWithoutAnswer(platform::RequestKind::execute, makeAbandonCommand()));
}

}  // namespace

RunningProgramConnection openConversationWithRunningProgram(platform::RequestClient& client) {
    std::string path;
    if (platform::requestSocketPath(kDDEServiceName, path) != 0) return RunningProgramConnection::noneRunning;
    // Failing to connect means that nobody serves the socket; only a failure after this point
    // counts as silent.
    if (client.connect(path, kHandOverTimeoutMilliseconds) != 0) return RunningProgramConnection::noneRunning;
    // The NUL is appended as a character, so it becomes part of the string and separates service
    // from topic; inside a literal it would end the text there.
    const std::string conversation = std::string(kDDEServiceName) + '\0' + kDDETopicName;
    std::uint32_t answer = kDDERefused;
    if (client.send(platform::RequestKind::connect, conversation, answer) != 0) return RunningProgramConnection::silent;
    // A program that answers but refuses the conversation is treated like none at all: the caller
    // goes on alone, without reporting silence.
    return answer == kDDEConnected ? RunningProgramConnection::connected : RunningProgramConnection::noneRunning;
}

bool connectToRunningProgram(platform::RequestClient& client) {
    return openConversationWithRunningProgram(client) == RunningProgramConnection::connected;
}

HandOverResult handOverFiles(const std::vector<std::string>& arguments) {
    HandOverResult result;
    // Starts as the full list and is replaced only after the finish is acknowledged.
    result.left = arguments;
    const OpenRequests requests = makeOpenRequests(arguments);
    if (!requests.anyCarried) return result;
    platform::RequestClient client;
    const RunningProgramConnection connection = openConversationWithRunningProgram(client);
    result.runningProgramSilent = connection == RunningProgramConnection::silent;
    if (connection != RunningProgramConnection::connected) return result;
    std::vector<std::size_t> taken;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (requests.commands[i].empty()) continue;
        std::uint32_t answer = kDDERefused;
        // One unanswered command ends the whole exchange. Arguments accepted before it are not
        // counted either, since without a finish they are not the running program's to convert.
        if (client.send(platform::RequestKind::execute, requests.commands[i], answer) != 0) {
            abandon(client);
            result.runningProgramSilent = true;
            return result;
        }
        // Any other answer is no failure of the exchange: that argument stays with this start and
        // the next one is still offered.
        if (answer == kDDEAcknowledged) taken.push_back(i);
    }
    if (taken.empty()) return result;
    std::uint32_t answer = kDDERefused;
    if (client.send(platform::RequestKind::execute, makeFinishCommand(taken.size()), answer) != 0) {
        abandon(client);
        result.runningProgramSilent = true;
        return result;
    }
    if (answer != kDDEAcknowledged) return result;
    result.left.clear();
    // The indexes in taken are ascending, so one cursor is enough to split the arguments in their
    // order. With three arguments and taken holding 0 and 2, next moves to 1, argument 1 goes to
    // left, then next moves to 2: two handed over, one left.
    for (std::size_t i = 0, next = 0; i < arguments.size(); ++i) {
        if (next < taken.size() && taken[next] == i) {
            ++next;
            ++result.handedOver;
            if (platform::folderExists(platform::NativePath::fromNarrow(arguments[i]))) ++result.handedFolders;
        } else {
            result.left.push_back(arguments[i]);
        }
    }
    return result;
}

std::u16string handOverSentence(const HandOverResult& result) {
    const int folders = result.handedFolders;
    // Folders are counted within handedOver, so 3 handed over with 1 folder leaves 2 files.
    const int files = result.handedOver - folders;
    if (files > 0 && folders > 0) {
        const std::u16string filesPart = files == 1 ? formatUniResourceToString(uistring::kHandedOverOneFile)
                                                    : formatUniResourceToString(uistring::kHandedOverFiles, files);
        const std::u16string foldersPart = folders == 1
                                               ? formatUniResourceToString(uistring::kHandedOverOneFolder)
                                               : formatUniResourceToString(uistring::kHandedOverFolders, folders);
        return formatUniResourceToString(uistring::kFilesAndFoldersHandedOver, filesPart.c_str(), foldersPart.c_str());
    }
    if (folders > 0) {
        return folders == 1 ? formatUniResourceToString(uistring::kOneFolderHandedOver)
                            : formatUniResourceToString(uistring::kFoldersHandedOver, folders);
    }
    if (files > 0) {
        return files == 1 ? formatUniResourceToString(uistring::kOneFileHandedOver)
                          : formatUniResourceToString(uistring::kFilesHandedOver, files);
    }
    return {};
}

std::u16string noAnswerSentence() {
    return formatUniResourceToString(uistring::kHandOverNotAnswered);
}
