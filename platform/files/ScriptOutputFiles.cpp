#include "platform/files/ScriptOutputFiles.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string_view>
#include <vector>

#include "platform/files/HeldItems.h"
#include "platform/files/ReachedParent.h"
#include "platform/files/UnnamedFile.h"
#include "platform/process/InterruptibleWait.h"

namespace platform {

namespace {

constexpr std::size_t kCopyBlock = 1 << 16;
constexpr std::string_view kWorkFolderStem = ".Vostrandimeko work ";
constexpr int kFolderToWalk = O_PATH | O_DIRECTORY | O_CLOEXEC;

int writeAll(int descriptor, const char* bytes, std::size_t count) {
    while (count > 0) {
        const ssize_t written = ::write(descriptor, bytes, count);
        if (written < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        bytes += written;
        count -= static_cast<std::size_t>(written);
    }
    return 0;
}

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
int makeFoldersByPath(const std::string& path) {
    std::string made;
    std::size_t at = 0;
    while (at < path.size()) {
        const std::size_t next = path.find('/', at + 1);
        made = path.substr(0, next == std::string::npos ? path.size() : next);
        at = next == std::string::npos ? path.size() : next;
        if (made.empty() || made == "/") continue;
        if (::mkdir(made.c_str(), 0777) != 0 && errno != EEXIST) return errno;
    }
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return errno;
    return S_ISDIR(info.st_mode) ? 0 : ENOTDIR;
}

// makeFolders for a longer path: each folder made in the one before and opened (links followed, as the
// system follows them), so that no call takes more than one name.
int makeFoldersByHandle(const std::string& path) {
    int folder = path[0] == '/' ? ::open("/", kFolderToWalk) : AT_FDCWD;
    if (folder == -1) return errno;
    int error = 0;
    std::size_t at = 0;
    while (at < path.size() && error == 0) {
        const std::size_t next = std::min(path.find('/', at), path.size());
        const std::string name = path.substr(at, next - at);
        at = next + 1;
        if (name.empty() || name == ".") continue;
        if (::mkdirat(folder, name.c_str(), 0777) != 0 && errno != EEXIST) error = errno;
        const int inner = error == 0 ? ::openat(folder, name.c_str(), kFolderToWalk) : -1;
        if (error == 0 && inner < 0) error = errno;
        if (folder >= 0) ::close(folder);
        folder = inner;
    }
    if (folder >= 0) ::close(folder);
    return error;
}

}  // namespace

SpooledInput spoolStandardInput(const std::string& folder) {
    SpooledInput input;
    input.descriptor = openUnnamedFile(folder);
    if (input.descriptor < 0) {
        input.error = errno;
        return input;
    }
    // The buffer is the spool's only memory, whatever the input's size.
    std::vector<char> block(kCopyBlock);
    for (;;) {
        // An input that never ends (a pipe whose writer waits) is no reason to miss a request to end.
        if (const int stopped = waitUntilReadyOrInterrupted(STDIN_FILENO, POLLIN); stopped != 0) {
            input.error = stopped;
            break;
        }
        const ssize_t got = ::read(STDIN_FILENO, block.data(), block.size());
        if (got == 0) break;
        if (got < 0) {
            if (errno == EINTR) continue;
            input.error = errno;
            input.unreadable = true;
            break;
        }
        input.error = writeAll(input.descriptor, block.data(), static_cast<std::size_t>(got));
        if (input.error != 0) break;
        input.bytes += static_cast<std::uint64_t>(got);
    }
    if (input.error != 0) {
        closeSpooledInput(input);
        return input;
    }
    input.path = pathOfOpenFile(input.descriptor, true);
    return input;
}

void closeSpooledInput(SpooledInput& input) {
    if (input.descriptor >= 0) ::close(input.descriptor);
    input.descriptor = -1;
}

int makeSymbolicLink(const std::string& target, const std::string& path) {
    const ReachedParent at(path);
    if (at.error() != 0) return at.error();
    return ::symlinkat(target.c_str(), at.folder(), at.name()) == 0 ? 0 : errno;
}

std::string makePrivateWorkFolder(const std::string& parent, int& error) {
    removeUnheldItems(parent, {kWorkFolderStem});
    std::string path;
    int hold = -1;
    error = makeHeldFolder(parent, kWorkFolderStem, path, hold);
    // The hold is never let go: it lasts as long as the run, whose end lets go of it however the run ends.
    // The run removes the folder itself once it is done with it.
    return error == 0 ? path : std::string();
}

void removeFolderTree(const std::string& path) {
    std::string item = path;
    while (item.size() > 1 && item.back() == '/') item.pop_back();
    const ReachedParent at(item);
    if (at.error() != 0) return;
    // A link in the tree's place is removed, not followed; so is a file.
    if (::unlinkat(at.folder(), at.name(), 0) == 0 || errno != EISDIR) return;
    const int folder = ::openat(at.folder(), at.name(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder >= 0) removeEverythingIn(folder);
    ::unlinkat(at.folder(), at.name(), AT_REMOVEDIR);
}

int makeFolders(const std::string& path) {
    return takenWhole(path.size()) ? makeFoldersByPath(path) : makeFoldersByHandle(path);
}

int folderWritable(const std::string& path) {
    const ReachedParent at(path);
    if (at.error() != 0) return at.error();
    struct stat info {};
    if (::fstatat(at.folder(), at.name(), &info, 0) != 0) return errno;
    if (!S_ISDIR(info.st_mode)) return ENOTDIR;
    return ::faccessat(at.folder(), at.name(), W_OK | X_OK, 0) == 0 ? 0 : errno;
}

int renameWithoutReplacing(const std::string& from, const std::string& to) {
    const ReachedParent source(from);
    if (source.error() != 0) return source.error();
    const ReachedParent target(to);
    if (target.error() != 0) return target.error();
    const int renamed = ::renameat2(source.folder(), source.name(), target.folder(), target.name(), RENAME_NOREPLACE);
    return renamed == 0 ? 0 : errno;
}

}  // namespace platform
