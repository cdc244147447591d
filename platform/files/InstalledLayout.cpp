#include "platform/files/InstalledLayout.h"

#include <utility>

#include "platform/files/FileSystem.h"

namespace platform {
namespace {

// The folder holding the program, with its '/'; "./" for a bare name.
std::string folderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string("./") : path.substr(0, slash + 1);
}

// "<prefix>/" for a program in "<prefix>/bin/": the folder above the program's own. The program's path
// has every symbolic link resolved already, so cutting its last folder off names the real parent.
std::string prefixOf(const std::string& programPath) {
    const std::string folder = folderOf(programPath);
    if (folder == "./") return "../";
    const auto slash = folder.rfind('/', folder.size() - 2);
    return slash == std::string::npos ? folder : folder.substr(0, slash + 1);
}

bool exists(const std::string& path) {
    ItemInfo info;
    return queryItem(NativePath::fromNarrow(path), info) == 0;
}

LayoutSearch firstExisting(std::vector<std::string> candidates, const std::string& inside) {
    LayoutSearch search;
    search.searched = std::move(candidates);
    for (const std::string& candidate : search.searched) {
        if (exists(candidate + inside)) {
            search.found = candidate;
            search.exists = true;
            return search;
        }
    }
    search.found = search.searched.back();
    return search;
}

}  // namespace

std::string runningProgramPath() {
    std::string program;
    if (readLinkTarget(NativePath::fromNarrow("/proc/self/exe"), program) != 0) return {};
    return program;
}

std::vector<std::string> dataFolderCandidates(const std::string& programPath) {
    return {prefixOf(programPath) + "share/vostrandimeko/", folderOf(programPath)};
}

std::vector<std::string> desktopModuleCandidates(const std::string& programPath) {
    return {prefixOf(programPath) + "lib/vostrandimeko/" + kDesktopModuleName, folderOf(programPath) + kDesktopModuleName};
}

std::vector<std::string> iconCandidates(const std::string& programPath) {
    return {prefixOf(programPath) + "share/icons/hicolor/scalable/apps/vostrandimeko.svg",
            folderOf(programPath) + "vostrandimeko.svg"};
}

LayoutSearch findDataFolder(const std::string& programPath) {
    return firstExisting(dataFolderCandidates(programPath), kDataFolderMarker);
}

LayoutSearch findDesktopModule(const std::string& programPath) {
    return firstExisting(desktopModuleCandidates(programPath), "");
}

LayoutSearch findIcon(const std::string& programPath) {
    return firstExisting(iconCandidates(programPath), "");
}

const LayoutSearch& programDataFolder() {
    static const LayoutSearch search = [] {
        const std::string program = runningProgramPath();
        if (program.empty()) return LayoutSearch{"./", false, {"./"}};
        return findDataFolder(program);
    }();
    return search;
}

std::string dataFolderSearchNote() {
    const LayoutSearch& search = programDataFolder();
    if (search.exists) return {};
    std::string note = "the program looked for its data in ";
    for (std::size_t i = 0; i < search.searched.size(); ++i) {
        if (i > 0) note += i + 1 == search.searched.size() ? " and " : ", ";
        note += "'" + search.searched[i] + "'";
    }
    return note;
}

}  // namespace platform
