#include "app/CommandLine.h"

#include <map>

#include "app/FailureReport.h"
#include "app/UntakenPath.h"
#include "app/conversion/ConversionLauncher.h"
#include "foundation/FailureCode.h"
#include "foundation/SourceUnits.h"
#include "platform/files/FileName.h"
#include "platform/files/FileSystem.h"
#include "platform/process/SystemError.h"
#include "platform/files/WorkingFolder.h"

namespace {

std::string fullPath(const std::string& argument, const std::string& workingFolder) {
    return !argument.empty() && argument[0] == '/' ? argument : workingFolder + argument;
}

bool itemExists(const std::string& path) {
    platform::ItemInfo info;
    return platform::queryItem(platform::NativePath::fromNarrow(path), info) == 0;
}

// "report/" as tab completion types it names the folder "report": the package folder it may be is
// converted beside itself, as "report" is, and never into a file of its own with an empty name.
std::string withoutTrailingSeparators(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

// A '/' after the name of something that is there but is no folder ("book.docx/"): the system refuses
// the path, and the file is told so rather than missing.
bool namesFileAsFolder(const std::string& path) {
    if (path.size() < 2 || path.back() != '/') return false;
    platform::ItemInfo info;
    const std::string item = withoutTrailingSeparators(path);
    return item != "/" && platform::queryItem(platform::NativePath::fromNarrow(item), info) == 0 && !info.isFolder;
}
}  // namespace

namespace {

RegistrationSwitch switchNamed(const std::string& argument) {
    if (argument == "/install") return RegistrationSwitch::install;
    if (argument == "/remove") return RegistrationSwitch::remove;
    return RegistrationSwitch::none;
}

CommandLineRequest usageError(std::string problem) {
    CommandLineRequest request;
    request.kind = CommandLineRequest::Kind::usageError;
    request.problem = std::move(problem);
    return request;
}

}  // namespace

CommandLineRequest readCommandLine(const std::vector<std::string>& arguments, const std::string& workingFolder) {
    CommandLineRequest request;
    bool optionsEnded = false;
    bool emptyArgument = false;
    for (const std::string& argument : arguments) {
        if (!optionsEnded && argument == "--") {
            optionsEnded = true;
            continue;
        }
        if (!optionsEnded && (argument == "--help" || argument == "-h")) {
            return {CommandLineRequest::Kind::help, {}, {}, RegistrationSwitch::none, {}};
        }
        if (argument.empty()) emptyArgument = true;
        if (const RegistrationSwitch which = switchNamed(argument); !optionsEnded && which != RegistrationSwitch::none) {
            if (arguments.size() > 1) return usageError(argument + " is a command of its own: it takes no other argument");
            request.kind = CommandLineRequest::Kind::registration;
            request.registration = which;
            continue;
        }
        // A file whose name looks like an option is still a file; only a name that is nothing on disk
        // is taken for a mistyped option rather than reported as a missing file.
        if (!optionsEnded && argument.starts_with('-') && request.kind == CommandLineRequest::Kind::files &&
            !itemExists(fullPath(argument, workingFolder))) {
            request.kind = CommandLineRequest::Kind::unknownOption;
            request.unknownOption = argument;
        }
        request.files.push_back(argument);
    }
    if (emptyArgument && request.kind == CommandLineRequest::Kind::files)
        return usageError("an empty argument names no file or folder");
    if (request.kind != CommandLineRequest::Kind::files) request.files.clear();
    return request;
}

int convertCommandLineFiles(const std::vector<std::string>& arguments, ConversionLauncher& launcher) {
    if (arguments.empty()) return 0;
    const std::string workingFolder = platform::workingFolder();
    std::vector<UntakenItem> untaken;
    CTypeArray items;
    CTypeArray wordResults;
    CTypeArray sheetResults;
    // Each file is named as the user typed it, so that messages and the log name it so too.
    std::map<std::u16string, std::u16string> givenNames;
    for (const std::string& argument : arguments) {
        const std::string typedPath = fullPath(argument, workingFolder);
        if (namesFileAsFolder(typedPath)) {
            untaken.push_back({notAFolderText(argument), CFail(platform::error::kPathNotFound, __LINE__, unit::kTirma)});
            continue;
        }
        const std::string path = withoutTrailingSeparators(typedPath);
        FileSpec item;
        std::int16_t code = makeFileSpecFromPath(item, platform::fileNameFromBytes(path).c_str());
        if (code == result::kSuccess) code = failureCode([&] { items.addFileSpec(item); });
        if (code == result::kSuccess) givenNames[fileSpecPath(item)] = platform::fileNameFromBytes(argument);
        // A failed file of the batch, told with the others (on the way, in the log and the summary).
        if (code != result::kSuccess) untaken.push_back({untakenPathText(argument, path, code), CFail(code, __LINE__, unit::kTirma)});
    }
    launcher.convertJob(&items, &wordResults, &sheetResults, &givenNames, &untaken);
    return static_cast<int>(untaken.size());
}
