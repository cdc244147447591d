#include "platform/files/UnplacedOutput.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>
#include <set>
#include <string_view>
#include <utility>

#include "platform/files/FileSystem.h"
#include "platform/files/FolderStream.h"
#include "platform/files/FolderTree.h"
#include "platform/files/HeldItems.h"
#include "platform/files/ReachedParent.h"
#include "platform/files/TrailingSeparators.h"
#include "platform/process/InterruptibleWait.h"
#include "platform/files/ScriptOutputFiles.h"
#include "platform/files/UniqueName.h"
#include "platform/files/UnnamedFile.h"

namespace platform {

namespace {

constexpr std::string_view kHiddenFileStem = ".Vostrandimeko output ";
constexpr std::string_view kHiddenFolderStem = ".Vostrandimeko sheets ";
// The mode a new output gets before the umask, as any program's new file does.
constexpr mode_t kNewFileMode = 0666;

// The mode a new item of the user's gets: `mode` less the umask (UniqueName.h makes them private).
mode_t modeOfNew(mode_t mode) {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mode & ~mask;
}

// A new empty file under a hidden name in `folder`, held by its descriptor, as readable as any new file.
int makeHiddenFile(const std::string& folder, std::string& path, int& descriptor) {
    if (const int error = makeHeldFile(folder, kHiddenFileStem, path, descriptor); error != 0) return error;
    static_cast<void>(::fchmod(descriptor, modeOfNew(kNewFileMode)));
    return 0;
}

// The folders this process has cleared of what killed runs left (removeLeftUnplacedOutputs); guarded,
// since conversions run on threads of their own.
std::mutex clearedMutex;
std::set<std::string> clearedFolders;

// The last name of a path: what is placed inside a held folder.
std::string lastNameOf(const std::string& path) {
    const std::string whole = withoutTrailingSeparators(path);
    return whole.substr(whole.rfind('/') + 1);
}

}  // namespace

UnplacedFile::UnplacedFile(UnplacedFile&& other) noexcept
    : descriptor(std::exchange(other.descriptor, -1)),
      folder(std::move(other.folder)),
      place(std::move(other.place)),
      hiddenPath(std::move(other.hiddenPath)) {}

UnplacedFile& UnplacedFile::operator=(UnplacedFile&& other) noexcept {
    if (this != &other) {
        discard();
        descriptor = std::exchange(other.descriptor, -1);
        folder = std::move(other.folder);
        place = std::move(other.place);
        hiddenPath = std::move(other.hiddenPath);
    }
    return *this;
}

int UnplacedFile::make(const std::string& inFolder) {
    discard();
    folder = inFolder;
    removeLeftUnplacedOutputs(folder);
    bool unsupported = false;
    descriptor = openWithoutName(folder, kNewFileMode, unsupported);
    if (descriptor < 0) return unsupported ? makeHiddenFile(folder, hiddenPath, descriptor) : errno;
    // Held from the start: replace() gives it a hidden name for a moment, which no clean-up may take.
    holdOpenFile(descriptor);
    return 0;
}

int UnplacedFile::makeIn(const FolderHandle& heldPlace, const std::string& inFolder) {
    discard();
    folder = inFolder;
    if (const int refused = refusedCreationIn(folder)) return refused;
    bool unsupported = false;
    descriptor = openWithoutName(heldPlace, kNewFileMode, unsupported);
    if (descriptor < 0) return unsupported ? makeHiddenFile(folder, hiddenPath, descriptor) : errno;
    place = heldPlace;
    holdOpenFile(descriptor);
    return 0;
}

int UnplacedFile::linkInPlace(const std::string& path) {
    const std::string name = lastNameOf(path);
    if (::linkat(AT_FDCWD, openPath().c_str(), place.descriptor(), name.c_str(), AT_SYMLINK_FOLLOW) != 0) return errno;
    return 0;
}

int UnplacedFile::replaceInPlace(const std::string& path) {
    const std::string name = lastNameOf(path);
    const int at = place.descriptor();
    struct stat status {};
    if (::fstatat(at, name.c_str(), &status, 0) == 0 && S_ISDIR(status.st_mode)) return EISDIR;
    // A link cannot replace: the file takes a hidden name for a moment, which the rename then moves over.
    std::string hidden = std::string(kHiddenFileStem) + "XXXXXX";
    if (const int error = linkUnderNewName(at, hidden, openPath()); error != 0) return error;
    if (::renameat(at, hidden.c_str(), at, name.c_str()) != 0) {
        const int error = errno;
        ::unlinkat(at, hidden.c_str(), 0);
        return error;
    }
    return 0;
}

std::string UnplacedFile::openPath() const {
    return pathOfOpenFile(descriptor);
}

int UnplacedFile::linkAs(const std::string& path) {
    if (descriptor < 0) return EBADF;
    if (place.isOpen()) return linkInPlace(path);
    if (!hiddenPath.empty()) {
        if (const int error = renameWithoutReplacing(hiddenPath, path); error != 0) return error;
        hiddenPath.clear();
        return 0;
    }
    const ReachedParent at(path);
    if (at.error() != 0) return at.error();
    if (::linkat(AT_FDCWD, openPath().c_str(), at.folder(), at.name(), AT_SYMLINK_FOLLOW) != 0) return errno;
    // Placed: the descriptor is no longer the file's only hold, and closing it loses nothing.
    return 0;
}

int UnplacedFile::replace(const std::string& path) {
    if (descriptor < 0) return EBADF;
    if (place.isOpen()) return replaceInPlace(path);
    const ReachedParent target(path);
    if (target.error() != 0) return target.error();
    struct stat status {};
    if (::fstatat(target.folder(), target.name(), &status, 0) == 0 && S_ISDIR(status.st_mode)) return EISDIR;
    if (hiddenPath.empty()) {
        // A link cannot replace: the file takes a hidden name first, which the rename then moves over.
        int scratch = -1;
        std::string hidden;
        if (const int error = makeHiddenFile(folder, hidden, scratch); error != 0) return error;
        ::close(scratch);
        const ReachedParent at(hidden);
        if (at.error() != 0) return at.error();
        ::unlinkat(at.folder(), at.name(), 0);
        if (::linkat(AT_FDCWD, openPath().c_str(), at.folder(), at.name(), AT_SYMLINK_FOLLOW) != 0) return errno;
        hiddenPath = hidden;
    }
    const ReachedParent source(hiddenPath);
    if (source.error() != 0) return source.error();
    if (::renameat(source.folder(), source.name(), target.folder(), target.name()) != 0) return errno;
    hiddenPath.clear();
    return 0;
}

void UnplacedFile::discard() {
    if (!hiddenPath.empty()) {
        const ReachedParent at(hiddenPath);
        if (at.error() == 0) ::unlinkat(at.folder(), at.name(), 0);
    }
    hiddenPath.clear();
    if (descriptor >= 0) ::close(descriptor);
    descriptor = -1;
    place = FolderHandle{};
}

int UnplacedFile::identity(ItemIdentity& identity) const {
    struct stat status {};
    if (::fstat(descriptor, &status) != 0) return errno;
    identity = {status.st_dev, status.st_ino};
    return 0;
}

int UnplacedFolder::make(const std::string& parent) {
    discard();
    removeLeftUnplacedOutputs(parent);
    if (const int refused = refusedCreationIn(parent)) return refused;
    // Held while it is written, so that another run's clean-up leaves it alone.
    std::string made;
    if (const int error = makeHeldFolder(parent, kHiddenFolderStem, made, lockDescriptor); error != 0) return error;
    const ReachedParent at(made);
    if (at.error() == 0) static_cast<void>(::fchmodat(at.folder(), at.name(), modeOfNew(0777), 0));
    path = made;
    return 0;
}

int UnplacedFolder::renameAs(const std::string& target) {
    if (const int error = renameWithoutReplacing(withoutTrailingSeparators(path), withoutTrailingSeparators(target)); error != 0)
        return error == ENOTEMPTY ? EEXIST : error;
    letGo();
    return 0;
}

int UnplacedFolder::replace(const std::string& target) {
    const std::string from = withoutTrailingSeparators(path);
    const std::string to = withoutTrailingSeparators(target);
    const ReachedParent source(from);
    if (source.error() != 0) return source.error();
    const ReachedParent destination(to);
    if (destination.error() != 0) return destination.error();
    struct stat status {};
    if (::fstatat(destination.folder(), destination.name(), &status, AT_SYMLINK_NOFOLLOW) != 0) return renameAs(target);
    if (!S_ISDIR(status.st_mode)) return ENOTDIR;
    if (::renameat2(source.folder(), source.name(), destination.folder(), destination.name(), RENAME_EXCHANGE) != 0)
        return errno;
    // The old folder now has the hidden name: it goes with this one's hold.
    removeFolderTree(from);
    letGo();
    return 0;
}

void UnplacedFolder::discard() {
    if (!path.empty()) removeFolderTree(path);
    letGo();
}

void UnplacedFolder::letGo() {
    path.clear();
    if (lockDescriptor >= 0) ::close(lockDescriptor);
    lockDescriptor = -1;
}

bool takesOutputStraight(const std::string& path) {
    const ReachedParent at(path);
    struct stat status {};
    return at.error() == 0 && ::fstatat(at.folder(), at.name(), &status, 0) == 0 &&
           (S_ISFIFO(status.st_mode) || S_ISCHR(status.st_mode));
}

int openStraightOutput(const std::string& path, int& descriptor) {
    if (takenWhole(path.size())) return openForWritingUnlessInterrupted(path, O_CLOEXEC | O_NOCTTY, 0, descriptor);
    // The wait takes a path: a longer one is named through the handle of its folder, which the system
    // reads as that folder.
    const ReachedParent at(path);
    if (at.error() != 0) return at.error();
    const std::string shortPath = pathOfOpenFile(at.folder()) + "/" + at.name();
    return openForWritingUnlessInterrupted(shortPath, O_CLOEXEC | O_NOCTTY, 0, descriptor);
}

bool newestModification(const std::string& path, std::int64_t& nanoseconds) {
    const auto stamp = [](const struct stat& status) {
        return static_cast<std::int64_t>(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
    };
    const ReachedParent at(path);
    struct stat status {};
    if (at.error() != 0 || ::fstatat(at.folder(), at.name(), &status, 0) != 0) return false;
    nanoseconds = stamp(status);
    if (!S_ISDIR(status.st_mode)) return true;
    DIR* folder = openFolderStream(path);
    if (folder == nullptr) return true;
    nanoseconds = 0;
    while (const dirent* entry = ::readdir(folder)) {
        struct stat item {};
        if (entry->d_name[0] == '.') continue;
        if (::fstatat(::dirfd(folder), entry->d_name, &item, AT_SYMLINK_NOFOLLOW) == 0 && stamp(item) > nanoseconds)
            nanoseconds = stamp(item);
    }
    ::closedir(folder);
    return true;
}

void removeLeftUnplacedOutputs(const std::string& parent) {
    // Guarded to its end: another thread's output waits until the folder is cleared before it is made,
    // so that the clearing never meets it.
    const std::lock_guard<std::mutex> lock(clearedMutex);
    if (clearedFolders.insert(parent).second) removeUnheldItems(parent, {kHiddenFileStem, kHiddenFolderStem});
}

}  // namespace platform
