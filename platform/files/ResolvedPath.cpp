// resolvedPath (FileSystem.h): the absolute form of a path with every symbolic link followed, for a path
// of any length and a resolved form of any length; and the path a held folder has now, found alike from
// its handle.
//
// The item is opened (O_PATH, links followed) and the system tells the path it was opened by
// ("/proc/self/fd/N"), which it keeps to a page: beyond that, a folder's path is found by climbing from it
// to "/" through "..", each folder's name read from its parent's entries, and a file's as its folder's
// path and its name.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "platform/files/FileSystem.h"
#include "platform/files/ReachedParent.h"

namespace platform {
namespace {

// As many links as the system follows in one path before it answers ELOOP.
constexpr int kMostLinksFollowed = 40;
// A climb that goes on past this many folders is going round (a file system that answers wrongly).
constexpr int kDeepestClimb = 1 << 16;

// A descriptor closed when the resolution is done with it.
class OwnedDescriptor {
public:
    explicit OwnedDescriptor(int descriptor) : value(descriptor) {}
    ~OwnedDescriptor() {
        if (value >= 0) ::close(value);
    }
    OwnedDescriptor(const OwnedDescriptor&) = delete;
    OwnedDescriptor& operator=(const OwnedDescriptor&) = delete;
    int get() const { return value; }

private:
    int value;
};

using FolderEntries = std::unique_ptr<DIR, int (*)(DIR*)>;

bool sameItem(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The path the system tells for an open item, when it fits the page the system tells it in.
bool toldPath(int descriptor, std::string& path) {
    char told[PATH_MAX];
    const ssize_t length = ::readlink(("/proc/self/fd/" + std::to_string(descriptor)).c_str(), told, sizeof told);
    if (length <= 0 || static_cast<std::size_t>(length) >= sizeof told || told[0] != '/') return false;
    path.assign(told, static_cast<std::size_t>(length));
    return true;
}

// The name under which `parent` holds `child`. An entry's inode number tells it at once, except where a
// file system is mounted on the child: the entry then numbers the folder beneath, and each folder entry
// is asked.
bool nameOfChild(DIR* parent, const struct stat& child, std::string& name) {
    for (const bool byNumber : {true, false}) {
        ::rewinddir(parent);
        while (const dirent* entry = ::readdir(parent)) {
            const std::string_view entryName = entry->d_name;
            if (entryName == "." || entryName == "..") continue;
            if (byNumber ? entry->d_ino != child.st_ino : !(entry->d_type == DT_DIR || entry->d_type == DT_UNKNOWN))
                continue;
            struct stat status {};
            const int asked = ::fstatat(::dirfd(parent), entry->d_name, &status, AT_SYMLINK_NOFOLLOW);
            if (asked == 0 && sameItem(status, child)) {
                name = entryName;
                return true;
            }
        }
    }
    return false;
}

// The path of an open folder found by climbing from it to the top, where ".." is the folder itself.
bool climbedPath(int folder, std::string& path) {
    struct stat here {};
    if (::fstat(folder, &here) != 0) return false;
    std::vector<std::string> names;  // from the folder up
    FolderEntries above(nullptr, ::closedir);
    int current = folder;
    for (int depth = 0; depth < kDeepestClimb; ++depth) {
        const int up = ::openat(current, "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (up < 0) return false;
        FolderEntries parent(::fdopendir(up), ::closedir);
        if (parent == nullptr) {
            ::close(up);
            return false;
        }
        struct stat status {};
        if (::fstat(up, &status) != 0) return false;
        if (sameItem(status, here)) {
            std::string joined;
            for (auto name = names.rbegin(); name != names.rend(); ++name) {
                joined += '/';
                joined += *name;
            }
            path = joined.empty() ? std::string(1, '/') : std::move(joined);
            return true;
        }
        std::string name;
        if (!nameOfChild(parent.get(), here, name)) return false;
        names.push_back(std::move(name));
        here = status;
        above = std::move(parent);
        current = up;
    }
    return false;
}

// The folder part of a path ("a/b/" of "a/b/c"; "." when it has none), and its last name without
// trailing separators.
void splitPath(const std::string& path, std::string& folder, std::string& name) {
    std::size_t end = path.size();
    while (end > 1 && path[end - 1] == '/') --end;
    const std::size_t slash = path.rfind('/', end - 1);
    folder = slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
    name = path.substr(slash == std::string::npos ? 0 : slash + 1, end - (slash == std::string::npos ? 0 : slash + 1));
}

bool resolveFollowing(const std::string& path, int linksLeft, std::string& resolved);

// A file whose told path is too long: its folder resolved, and its name, or the link's target read anew.
bool resolveFileByItsFolder(const std::string& path, const ReachedParent& at, int linksLeft, std::string& resolved) {
    std::string folder;
    std::string name;
    splitPath(path, folder, name);
    struct stat status {};
    if (::fstatat(at.folder(), at.name(), &status, AT_SYMLINK_NOFOLLOW) != 0) return false;
    if (!S_ISLNK(status.st_mode)) {
        if (!resolveFollowing(folder, linksLeft, resolved)) return false;
        resolved += (resolved.back() == '/' ? "" : "/") + name;
        return true;
    }
    std::string target;
    if (linksLeft == 0 || readLinkTarget(NativePath::fromNarrow(path), target) != 0 || target.empty()) return false;
    return resolveFollowing(target[0] == '/' ? target : folder + target, linksLeft - 1, resolved);
}

bool resolveFollowing(const std::string& path, int linksLeft, std::string& resolved) {
    const ReachedParent at(path);
    if (at.error() != 0) return false;
    const OwnedDescriptor item(::openat(at.folder(), at.name(), O_PATH | O_CLOEXEC));
    if (item.get() < 0) return false;
    // An item whose last name is gone (a removed folder one is still inside) has no path: the system
    // tells its old one with " (deleted)" after it. The question is asked only then, so that the common
    // case takes three calls (realpath takes one for each name in the path).
    const bool told = toldPath(item.get(), resolved);
    if (told && !resolved.ends_with(" (deleted)")) return true;
    struct stat status {};
    if (::fstat(item.get(), &status) != 0 || status.st_nlink == 0) return false;
    if (told) return true;
    if (S_ISDIR(status.st_mode)) return climbedPath(item.get(), resolved);
    return resolveFileByItsFolder(path, at, linksLeft, resolved);
}

}  // namespace

std::string resolvedPath(const std::string& path) {
    std::string resolved;
    return resolveFollowing(path, kMostLinksFollowed, resolved) ? resolved : path;
}

std::string resolvedPath(const FolderHandle& folder) {
    std::string resolved;
    if (!folder.isOpen()) return resolved;
    const bool told = toldPath(folder.descriptor(), resolved);
    if (told && !resolved.ends_with(" (deleted)")) return resolved;
    struct stat status {};
    if (::fstat(folder.descriptor(), &status) != 0 || status.st_nlink == 0) return {};
    if (told) return resolved;
    return climbedPath(folder.descriptor(), resolved) ? resolved : std::string();
}

}  // namespace platform
