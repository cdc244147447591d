#include "platform/files/FolderTree.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string_view>
#include <vector>

#include "platform/files/FileSystem.h"
#include "platform/files/ReachedParent.h"
#include "platform/files/TrailingSeparators.h"

namespace platform {
namespace {

constexpr int kFolderToWalk = O_PATH | O_DIRECTORY | O_CLOEXEC;
constexpr mode_t kNewFolderMode = 0777;

// The names in an open folder, but "." and "..".
std::vector<std::string> entriesOf(DIR* folder) {
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(folder)) {
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..") names.emplace_back(name);
    }
    return names;
}

// Empties the folder open as `folder`, which it closes. Each entry is removed by its name in its open
// folder, so the removal stays inside the tree however deep it is, and never follows a link out of it.
void removeEverythingIn(int folder) {
    DIR* entries = ::fdopendir(folder);
    if (entries == nullptr) {
        ::close(folder);
        return;
    }
    // Read whole first: entries removed while a listing is read may make it pass over others.
    const std::vector<std::string> names = entriesOf(entries);
    const int at = ::dirfd(entries);
    for (const std::string& name : names) {
        // A folder answers EISDIR, and is emptied first: no call is spent asking what each entry is.
        if (::unlinkat(at, name.c_str(), 0) == 0 || errno != EISDIR) continue;
        const int inner = ::openat(at, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (inner < 0) continue;
        removeEverythingIn(inner);
        ::unlinkat(at, name.c_str(), AT_REMOVEDIR);
    }
    ::closedir(entries);
}

// makeFolders for a path the system takes whole: each folder from the top made by its own path.
int makeFoldersByPath(const std::string& path, int& made) {
    std::size_t at = 0;
    while (at < path.size()) {
        const std::size_t next = path.find('/', at + 1);
        const std::string folder = path.substr(0, next == std::string::npos ? path.size() : next);
        at = next == std::string::npos ? path.size() : next;
        if (folder.empty() || folder == "/") continue;
        if (::mkdir(folder.c_str(), kNewFolderMode) == 0) {
            ++made;
        } else if (errno != EEXIST) {
            return errno;
        }
    }
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return errno;
    return S_ISDIR(info.st_mode) ? 0 : ENOTDIR;
}

// makeFolders for a longer path: each folder made in the one before and opened (links followed, as the
// system follows them), so that no call takes more than one name.
int makeFoldersByHandle(const std::string& path, int& made) {
    int folder = path[0] == '/' ? ::open("/", kFolderToWalk) : AT_FDCWD;
    if (folder == -1) return errno;
    int error = 0;
    std::size_t at = 0;
    while (at < path.size() && error == 0) {
        const std::size_t next = std::min(path.find('/', at), path.size());
        const std::string name = path.substr(at, next - at);
        at = next + 1;
        if (name.empty() || name == ".") continue;
        if (::mkdirat(folder, name.c_str(), kNewFolderMode) == 0) {
            ++made;
        } else if (errno != EEXIST) {
            error = errno;
        }
        const int inner = error == 0 ? ::openat(folder, name.c_str(), kFolderToWalk) : -1;
        if (error == 0 && inner < 0) error = errno;
        if (folder >= 0) ::close(folder);
        folder = inner;
    }
    if (folder >= 0) ::close(folder);
    return error;
}

}  // namespace

int makeFolders(const std::string& path, int* made) {
    int count = 0;
    const int error = path.empty()            ? ENOENT
                      : takenWhole(path.size()) ? makeFoldersByPath(path, count)
                                                : makeFoldersByHandle(path, count);
    if (made != nullptr) *made = count;
    return error;
}

void removeFolderTree(const std::string& path) {
    const std::string item = withoutTrailingSeparators(path);
    const ReachedParent at(item);
    if (at.error() != 0) return;
    // A link in the tree's place is removed, not followed; so is a file.
    if (::unlinkat(at.folder(), at.name(), 0) == 0 || errno != EISDIR) return;
    const int folder = ::openat(at.folder(), at.name(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder >= 0) removeEverythingIn(folder);
    ::unlinkat(at.folder(), at.name(), AT_REMOVEDIR);
}

void removeEmptyFoldersUpward(const std::string& folder, int count) {
    std::string at = withoutTrailingSeparators(folder);
    for (int removed = 0; removed < count && !at.empty() && at != "/"; ++removed) {
        if (removeEmptyFolder(NativePath::fromNarrow(at)) != 0) return;
        const std::size_t slash = at.rfind('/');
        if (slash == std::string::npos) return;
        at = withoutTrailingSeparators(at.substr(0, slash + 1));
    }
}

}  // namespace platform
