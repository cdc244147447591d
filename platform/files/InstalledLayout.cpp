#include "platform/files/InstalledLayout.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "platform/files/FileSystem.h"
#include "platform/files/ItemExistence.h"
#include "platform/files/TrailingSeparators.h"
#include "platform/files/WorkingFolder.h"

namespace platform {
namespace {

constexpr const char* kIconName = "vostrandimeko.svg";

// The folder holding the program, with its '/'; "./" for a bare name.
std::string folderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string("./") : path.substr(0, slash + 1);
}

// The folder above `folder` (which ends with '/'): "../" above "./", the root above itself.
std::string parentOf(const std::string& folder) {
    if (folder == "./") return "../";
    const auto slash = folder.size() < 2 ? std::string::npos : folder.rfind('/', folder.size() - 2);
    return slash == std::string::npos ? folder : folder.substr(0, slash + 1);
}

// How many folders a relative install folder goes down ("bin" 1, "exec/bin" 2); one for a folder from
// the root, which says nothing of the prefix: the folder above the program's stands for it then.
std::size_t depthOf(std::string_view folder) {
    if (startsAtRoot(folder)) return 1;
    std::size_t depth = 0;
    for (std::size_t at = 0; at < folder.size();) {
        const std::size_t end = std::min(folder.find('/', at), folder.size());
        const std::string_view name = folder.substr(at, end - at);
        if (!name.empty() && name != ".") ++depth;
        at = end + 1;
    }
    return std::max<std::size_t>(depth, 1);
}

// "<prefix>/" for a program in "<prefix>/<program folder>/": the program's folder less as many folders as
// the install's program folder has. The program's path has every symbolic link resolved already, so
// cutting folders off names its real parents.
std::string prefixOf(const std::string& programPath, const InstallFolders& folders) {
    std::string prefix = folderOf(programPath);
    for (std::size_t up = depthOf(folders.program); up > 0; --up) prefix = parentOf(prefix);
    return prefix;
}

// An install folder of a program installed under `prefix`, ending with '/': one given from the root as it
// is, any other below the prefix.
std::string installedFolder(const std::string& prefix, const std::string& folder) {
    return withTrailingSeparator(absolutePath(folder, prefix));
}

LayoutSearch firstExisting(std::vector<std::string> candidates, const std::string& inside) {
    LayoutSearch search;
    search.searched = std::move(candidates);
    for (const std::string& candidate : search.searched) {
        if (itemExists(NativePath::fromNarrow(candidate + inside))) {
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

std::vector<std::string> dataFolderCandidates(const std::string& programPath, const InstallFolders& folders) {
    return {installedFolder(prefixOf(programPath, folders), folders.data), folderOf(programPath)};
}

std::vector<std::string> desktopModuleCandidates(const std::string& programPath, const InstallFolders& folders) {
    return {installedFolder(prefixOf(programPath, folders), folders.module) + kDesktopModuleName,
            folderOf(programPath) + kDesktopModuleName};
}

std::vector<std::string> iconCandidates(const std::string& programPath, const InstallFolders& folders) {
    return {installedFolder(prefixOf(programPath, folders), folders.icons) + "hicolor/scalable/apps/" + kIconName,
            folderOf(programPath) + kIconName};
}

LayoutSearch findDataFolder(const std::string& programPath, const InstallFolders& folders) {
    return firstExisting(dataFolderCandidates(programPath, folders), kDataFolderMarker);
}

LayoutSearch findDesktopModule(const std::string& programPath, const InstallFolders& folders) {
    return firstExisting(desktopModuleCandidates(programPath, folders), "");
}

LayoutSearch findIcon(const std::string& programPath, const InstallFolders& folders) {
    return firstExisting(iconCandidates(programPath, folders), "");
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
