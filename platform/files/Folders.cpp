/*
 * Answers where the program's data and the user's files live. Each public function asks
 * replacedFolder first and turns to the system's answer only when that is empty. Desktop and
 * Documents are looked up in user-dirs.dirs on every such call, as nothing is cached.
 */
#include "platform/files/Folders.h"

#include <fstream>

#include "platform/files/FileSystem.h"
#include "platform/files/InstalledLayout.h"

namespace platform {
namespace {

std::string withSeparator(std::string path) {
    if (path.empty() || path.back() != kPathSeparator) path += kPathSeparator;
    return path;
}

// The XDG user folder named by `key` in user-dirs.dirs ("XDG_DESKTOP_DIR"), or ~/fallback.
std::string userFolder(const char* key, const char* fallback) {
    std::ifstream dirs(userConfigFolder() + "user-dirs.dirs");
    const std::string prefix = std::string(key) + "=\"";
    for (std::string line; std::getline(dirs, line);) {
        // The size check keeps the opening quote from passing as the closing one. For
        // XDG_DESKTOP_DIR="$HOME/Desk" the prefix takes 17 of 28 characters, leaving the 10 of
        // $HOME/Desk.
        if (line.rfind(prefix, 0) != 0 || line.size() < prefix.size() + 1 || line.back() != '"') continue;
        std::string value = line.substr(prefix.size(), line.size() - prefix.size() - 1);
        if (value.rfind("$HOME/", 0) == 0) value = homeFolder() + value.substr(6);
        // The first absolute value wins; a relative or empty one is passed over and the search
        // goes on.
        if (!value.empty() && value[0] == '/') return withSeparator(value);
    }
    // Also reached when the file cannot be opened, since the loop then reads no line.
    return withSeparator(homeFolder() + fallback);
}

std::string dataFolder() {
    return programDataFolder().found;
}

std::string replacedOr(Folder which, std::string (*system)()) {
    std::string path = replacedFolder(which);
    return path.empty() ? system() : path;
}

}  // namespace

std::string programFolder() {
    return replacedOr(Folder::Program, dataFolder);
}

std::string applicationDataFolder() {
    return replacedOr(Folder::ApplicationData, userConfigFolder);
}

std::string desktopFolder() {
    return replacedOr(Folder::Desktop, [] { return userFolder("XDG_DESKTOP_DIR", "Desktop"); });
}

std::string documentsFolder() {
    return replacedOr(Folder::Documents, [] { return userFolder("XDG_DOCUMENTS_DIR", "Documents"); });
}

std::string temporaryFilesFolder() {
    return replacedOr(Folder::TemporaryFiles, userCacheFolder);
}

}  // namespace platform
