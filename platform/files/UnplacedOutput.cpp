#include "platform/files/UnplacedOutput.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/files/FileSystem.h"
#include "platform/files/ScriptOutputFiles.h"
#include "platform/files/UnnamedFile.h"

namespace platform {

namespace {

constexpr std::string_view kHiddenFileStem = ".Vostrandimeko output ";
constexpr std::string_view kHiddenFolderStem = ".Vostrandimeko sheets ";
// A folder of sheets is made under this name and locked before it takes its own hidden name: a clean-up
// never meets it unlocked.
constexpr std::string_view kNewFolderStem = ".Vostrandimeko new sheets ";
constexpr std::string_view kUniqueTail = "XXXXXX";
// The mode a new output gets before the umask, as any program's new file does.
constexpr mode_t kNewFileMode = 0666;

std::string withoutTrailingSlash(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

// The mode a new item of the user's gets: `mode` less the umask (mkostemp and mkdtemp make theirs private).
mode_t modeOfNew(mode_t mode) {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mode & ~mask;
}

// A new empty file under a hidden name in `folder`, made by mkostemp, as readable as any new file.
int makeHiddenFile(const std::string& folder, std::string& path, int& descriptor) {
    path = folder + std::string(kHiddenFileStem) + std::string(kUniqueTail);
    descriptor = ::mkostemp(path.data(), O_CLOEXEC);
    if (descriptor < 0) return errno;
    static_cast<void>(::fchmod(descriptor, modeOfNew(kNewFileMode)));
    return 0;
}

bool lockedByAnother(int descriptor) {
    if (::flock(descriptor, LOCK_EX | LOCK_NB) == 0) return false;
    return errno == EWOULDBLOCK;
}

}  // namespace

UnplacedFile::UnplacedFile(UnplacedFile&& other) noexcept
    : descriptor(std::exchange(other.descriptor, -1)),
      folder(std::move(other.folder)),
      hiddenPath(std::move(other.hiddenPath)) {}

UnplacedFile& UnplacedFile::operator=(UnplacedFile&& other) noexcept {
    if (this != &other) {
        discard();
        descriptor = std::exchange(other.descriptor, -1);
        folder = std::move(other.folder);
        hiddenPath = std::move(other.hiddenPath);
    }
    return *this;
}

int UnplacedFile::make(const std::string& inFolder) {
    discard();
    folder = inFolder;
    bool unsupported = false;
    descriptor = openWithoutName(folder, kNewFileMode, unsupported);
    if (descriptor >= 0) return 0;
    return unsupported ? makeHiddenFile(folder, hiddenPath, descriptor) : errno;
}

std::string UnplacedFile::openPath() const {
    return pathOfOpenFile(descriptor);
}

int UnplacedFile::linkAs(const std::string& path) {
    if (descriptor < 0) return EBADF;
    if (!hiddenPath.empty()) {
        if (const int error = renameWithoutReplacing(hiddenPath, path); error != 0) return error;
        hiddenPath.clear();
        return 0;
    }
    if (::linkat(AT_FDCWD, openPath().c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) != 0) return errno;
    // Placed: the descriptor is no longer the file's only hold, and closing it loses nothing.
    return 0;
}

int UnplacedFile::replace(const std::string& path) {
    if (descriptor < 0) return EBADF;
    struct stat status {};
    if (::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode)) return EISDIR;
    if (hiddenPath.empty()) {
        // A link cannot replace: the file takes a hidden name first, which the rename then moves over.
        int scratch = -1;
        std::string hidden;
        if (const int error = makeHiddenFile(folder, hidden, scratch); error != 0) return error;
        ::close(scratch);
        ::unlink(hidden.c_str());
        if (::linkat(AT_FDCWD, openPath().c_str(), AT_FDCWD, hidden.c_str(), AT_SYMLINK_FOLLOW) != 0) return errno;
        hiddenPath = hidden;
    }
    if (::rename(hiddenPath.c_str(), path.c_str()) != 0) return errno;
    hiddenPath.clear();
    return 0;
}

void UnplacedFile::discard() {
    if (!hiddenPath.empty()) ::unlink(hiddenPath.c_str());
    hiddenPath.clear();
    if (descriptor >= 0) ::close(descriptor);
    descriptor = -1;
}

int UnplacedFile::identity(ItemIdentity& identity) const {
    struct stat status {};
    if (::fstat(descriptor, &status) != 0) return errno;
    identity = {status.st_dev, status.st_ino};
    return 0;
}

int UnplacedFolder::make(const std::string& parent) {
    discard();
    removeLeftUnplacedFolders(parent);
    if (const int refused = refusedCreationIn(parent)) return refused;
    std::string making = parent + std::string(kNewFolderStem) + std::string(kUniqueTail);
    if (::mkdtemp(making.data()) == nullptr) return errno;
    // Held while it is written, so that another run's clean-up leaves it alone.
    lockDescriptor = ::open(making.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (lockDescriptor >= 0) static_cast<void>(::flock(lockDescriptor, LOCK_EX | LOCK_NB));
    const std::string made = parent + std::string(kHiddenFolderStem) + making.substr(making.size() - kUniqueTail.size());
    if (::renameat2(AT_FDCWD, making.c_str(), AT_FDCWD, made.c_str(), RENAME_NOREPLACE) != 0) {
        const int error = errno;
        ::rmdir(making.c_str());
        letGo();
        return error;
    }
    static_cast<void>(::chmod(made.c_str(), modeOfNew(0777)));
    path = made + "/";
    return 0;
}

int UnplacedFolder::renameAs(const std::string& target) {
    const std::string from = withoutTrailingSlash(path);
    const std::string to = withoutTrailingSlash(target);
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) != 0)
        return errno == ENOTEMPTY ? EEXIST : errno;
    letGo();
    return 0;
}

int UnplacedFolder::replace(const std::string& target) {
    const std::string from = withoutTrailingSlash(path);
    const std::string to = withoutTrailingSlash(target);
    struct stat status {};
    if (::lstat(to.c_str(), &status) != 0) return renameAs(target);
    if (!S_ISDIR(status.st_mode)) return ENOTDIR;
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_EXCHANGE) != 0) return errno;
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
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && (S_ISFIFO(status.st_mode) || S_ISCHR(status.st_mode));
}

int openStraightOutput(const std::string& path, int& descriptor) {
    do {
        descriptor = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    } while (descriptor < 0 && errno == EINTR);
    return descriptor >= 0 ? 0 : errno;
}

bool newestModification(const std::string& path, std::int64_t& nanoseconds) {
    const auto stamp = [](const struct stat& status) {
        return static_cast<std::int64_t>(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
    };
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) return false;
    nanoseconds = stamp(status);
    if (!S_ISDIR(status.st_mode)) return true;
    DIR* folder = ::opendir(path.c_str());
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

void removeLeftUnplacedFolders(const std::string& parent) {
    DIR* folder = ::opendir(parent.empty() ? "." : parent.c_str());
    if (folder == nullptr) return;
    std::vector<std::string> left;
    while (const dirent* entry = ::readdir(folder)) {
        const std::string_view name = entry->d_name;
        if (name.starts_with(kHiddenFolderStem) && name.size() == kHiddenFolderStem.size() + kUniqueTail.size())
            left.emplace_back(name);
    }
    ::closedir(folder);
    for (const std::string& name : left) {
        const std::string path = parent + name;
        const int descriptor = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (descriptor < 0) continue;
        // Its maker holds it while it writes; one nobody holds was left by a run that ended.
        if (!lockedByAnother(descriptor)) removeFolderTree(path);
        ::close(descriptor);
    }
}

}  // namespace platform
