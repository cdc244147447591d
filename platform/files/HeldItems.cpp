#include "platform/files/HeldItems.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "platform/files/FolderStream.h"
#include "platform/files/ReachedParent.h"
#include "platform/files/FolderTree.h"
#include "platform/files/UniqueName.h"

namespace platform {

namespace {

constexpr std::string_view kUniqueTail = "XXXXXX";
// A new item can be lost to another process's clean-up that found it in the instant between its making
// and its hold; the maker then makes another, under a new name. Losing it twice running takes two such
// clean-ups in that instant; the bound only keeps a fault from looping.
constexpr int kTries = 8;

// Whether `path` still names the item open as `descriptor`.
bool stillNamedBy(int descriptor, const std::string& path) {
    const ReachedParent at(path);
    struct stat open {};
    struct stat named {};
    return at.error() == 0 && ::fstat(descriptor, &open) == 0 &&
           ::fstatat(at.folder(), at.name(), &named, AT_SYMLINK_NOFOLLOW) == 0 && open.st_dev == named.st_dev &&
           open.st_ino == named.st_ino;
}

// One try at a new item: held under its name, lost to a clean-up (try again), or failed (errno set).
enum class Try { held, lost, failed };

// Holds the item just made. A clean-up that met it first holds it until it has removed it, so an item
// that cannot be held, or that its name no longer reaches, is lost.
Try holdUnderItsName(int descriptor, const std::string& path) {
    const bool lockRefused = ::flock(descriptor, LOCK_EX | LOCK_NB) != 0;
    if ((lockRefused && errno == EWOULDBLOCK) || !stillNamedBy(descriptor, path)) {
        ::close(descriptor);
        return Try::lost;
    }
    // A file system that takes no lock at all gets its item unheld.
    return Try::held;
}

Try tryFolder(std::string& path, int& descriptor) {
    if (const int error = makeUniqueFolder(path); error != 0) {
        errno = error;
        return Try::failed;
    }
    const ReachedParent at(path);
    constexpr int kHeldFolder = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
    descriptor = at.error() == 0 ? ::openat(at.folder(), at.name(), kHeldFolder) : -1;
    if (descriptor >= 0) return holdUnderItsName(descriptor, path);
    const int error = at.error() != 0 ? at.error() : errno;
    if (error == ENOENT) return Try::lost;
    if (at.error() == 0) ::unlinkat(at.folder(), at.name(), AT_REMOVEDIR);
    errno = error;
    return Try::failed;
}

Try tryFile(std::string& path, int& descriptor) {
    if (const int error = makeUniqueFile(path, descriptor); error != 0) {
        errno = error;
        return Try::failed;
    }
    return holdUnderItsName(descriptor, path);
}

int makeHeld(Try (*attempt)(std::string&, int&), const std::string& parent, std::string_view stem, std::string& path,
             int& descriptor) {
    for (int tries = 0; tries < kTries; ++tries) {
        std::string making = parent + std::string(stem) + std::string(kUniqueTail);
        int made = -1;
        const Try outcome = attempt(making, made);
        if (outcome == Try::failed) return errno;
        if (outcome == Try::held) {
            path = std::move(making);
            descriptor = made;
            return 0;
        }
    }
    return EAGAIN;
}

bool namedByAStem(std::string_view name, std::initializer_list<std::string_view> stems) {
    for (const std::string_view stem : stems) {
        if (name.size() == stem.size() + kUniqueTail.size() && name.starts_with(stem)) return true;
    }
    return false;
}

std::vector<std::string> namesOfStems(const std::string& parent, std::initializer_list<std::string_view> stems) {
    std::vector<std::string> names;
    DIR* folder = openFolderStream(parent.empty() ? "." : parent);
    if (folder == nullptr) return names;
    while (const dirent* entry = ::readdir(folder)) {
        if (namedByAStem(entry->d_name, stems)) names.emplace_back(entry->d_name);
    }
    ::closedir(folder);
    return names;
}

// Only plain files and folders are the program's items: a link, a FIFO or a device of such a name is not
// opened, let alone removed.
int openItem(const std::string& path) {
    const ReachedParent at(path);
    struct stat status {};
    if (at.error() != 0 || ::fstatat(at.folder(), at.name(), &status, AT_SYMLINK_NOFOLLOW) != 0 ||
        !(S_ISREG(status.st_mode) || S_ISDIR(status.st_mode)))
        return -1;
    return ::openat(at.folder(), at.name(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
}

}  // namespace

int makeHeldFolder(const std::string& parent, std::string_view stem, std::string& path, int& hold) {
    const int error = makeHeld(&tryFolder, parent, stem, path, hold);
    if (error == 0) path += '/';
    return error;
}

int makeHeldFile(const std::string& parent, std::string_view stem, std::string& path, int& descriptor) {
    return makeHeld(&tryFile, parent, stem, path, descriptor);
}

void holdOpenFile(int descriptor) {
    // Nobody else reaches a file without a name: the lock is free.
    static_cast<void>(::flock(descriptor, LOCK_EX | LOCK_NB));
}

void removeUnheldItems(const std::string& parent, std::initializer_list<std::string_view> stems) {
    for (const std::string& name : namesOfStems(parent, stems)) {
        const std::string path = parent + name;
        const int descriptor = openItem(path);
        if (descriptor < 0) continue;
        // Held until it is gone: a maker that made it in the instant before takes it as lost.
        if (::flock(descriptor, LOCK_EX | LOCK_NB) == 0 && stillNamedBy(descriptor, path)) removeFolderTree(path);
        ::close(descriptor);
    }
}

int HeldFolder::make(const std::string& parent, std::string_view stem) {
    remove();
    removeUnheldItems(parent, {stem});
    return makeHeldFolder(parent, stem, folder, hold);
}

void HeldFolder::remove() {
    if (!folder.empty()) removeFolderTree(folder);
    folder.clear();
    if (hold >= 0) ::close(hold);
    hold = -1;
}

}  // namespace platform
