/*
 * Creates, opens, reads, writes, replaces, deletes and lists files and folders through POSIX
 * calls, and answers with 16-bit codes in which 0 means success. An operation on a single entry
 * first returns the problem its path carries, then reaches the parent folder through ReachedParent
 * and acts on the last name relative to that descriptor. Reading, writing and seeking work on the
 * descriptor that openFile hands out. A listing is read whole and sorted before the caller gets
 * its first name. Tests can make changes, listings and statx fail through shared state that the
 * operations consult before they touch the disk.
 */
#include "platform/files/FileSystem.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <climits>
#include <ctime>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <string>

#include "platform/files/FileName.h"
#include "platform/files/FolderHandle.h"
#include "platform/files/FolderOpening.h"
#include "platform/files/FolderStream.h"
#include "platform/files/ReachedParent.h"
#include "platform/files/TrailingSeparators.h"

namespace platform {
namespace {

// Call this straight after the failing call, before anything else can change errno.
std::int16_t lastError() {
    return errorFromErrno(errno);
}

// Seconds since 1970 as the unsigned 32-bit value callers keep; times outside it are not known (0).
std::uint32_t toTimeValue(std::int64_t seconds) {
    // The second 0 itself counts as unknown too; the largest time kept is 4294967295.
    if (seconds <= 0 || seconds > static_cast<std::int64_t>(UINT32_MAX)) return 0;
    return static_cast<std::uint32_t>(seconds);
}

// The last component of a path, trailing separators ignored ("a/.b/" gives ".b").
std::string_view lastComponent(std::string_view path) {
    path = withoutTrailingSeparators(path);
    const auto slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

bool isHiddenName(std::string_view path) {
    const std::string_view name = lastComponent(path);
    // The empty check guards name[0]; "." and ".." name folders by position and are not hidden
    // names.
    return !name.empty() && name[0] == '.' && name != "." && name != "..";
}

// Opening a FIFO or a device for reading could block or read endlessly: only plain files are files. Below
// a held folder the entry was listed as a file, and what stands there now is another kind.
std::int16_t refuseUnlessPlainFile(int fd, const NativePath& path) {
    // Asks the open descriptor, not the path, so the answer holds for the very file that will be
    // used even if the name has been given to another since.
    struct stat status {};
    if (fstat(fd, &status) != 0) return lastError();
    if (S_ISREG(status.st_mode)) return 0;
    const std::int16_t code = path.isBelowFolder() ? error::kKindChanged : error::kAccessDenied;
    // Only a folder has a fitting errno; for the other kinds no system call failed, so the cause
    // stays 0.
    return errorWithCause(code, S_ISDIR(status.st_mode) ? EISDIR : 0);
}

// Why a file could not be opened. Below a held folder, a folder opened for writing (EISDIR) and a FIFO
// without a reader or a socket (ENXIO) stand where a plain file was listed.
std::int16_t openFailure(const NativePath& path, int errnoValue) {
    if (path.isBelowFolder() && (errnoValue == EISDIR || errnoValue == ENXIO)) {
        return errorWithCause(error::kKindChanged, errnoValue);
    }
    return errorFromErrno(errnoValue);
}

bool isLinkToFolder(int folderFd, const char* name, unsigned char type) {
    // The type from the folder entry spares a look-up for everything that is plainly no link;
    // DT_UNKNOWN means the file system does not tell, so the entry has to be examined.
    if (type != DT_LNK && type != DT_UNKNOWN) return false;
    struct stat status {};
    if (fstatat(folderFd, name, &status, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISLNK(status.st_mode)) return false;
    // The first look-up sees the link itself, this one follows it. A link whose target is missing
    // fails here and so stays in the listing.
    return fstatat(folderFd, name, &status, 0) == 0 && S_ISDIR(status.st_mode);
}

bool& statxRefusedForTesting() {
    static bool refused = false;
    return refused;
}

bool isRefusedSystemCall(int errnoValue) {
    // ENOSYS comes from a kernel without the call, EPERM can come from a system-call filter around
    // the process. Other errors are about the item itself and must not lead to a second try with
    // stat.
    return errnoValue == ENOSYS || errnoValue == EPERM;
}

// statx with the basic fields and the birth time; -1 with errno set as refused when a test says so.
int queryWithStatx(const ReachedParent& at, struct statx& status) {
    if (statxRefusedForTesting()) {
        errno = ENOSYS;
        return -1;
    }
    // Flags of 0 follow a link, so the facts are those of its target, as in queryWithStat.
    return statx(at.folder(), at.name(), 0, STATX_BASIC_STATS | STATX_BTIME, &status);
}

// The same facts from stat, which keeps no birth time: the creation time is the modification time.
std::int16_t queryWithStat(const ReachedParent& at, ItemInfo& info) {
    struct stat status {};
    if (fstatat(at.folder(), at.name(), &status, 0) != 0) return lastError();
    info.isFolder = S_ISDIR(status.st_mode);
    info.size = static_cast<std::uint64_t>(status.st_size);
    info.modificationTime = toTimeValue(status.st_mtim.tv_sec);
    info.creationTime = info.modificationTime;
    info.device = static_cast<std::uint64_t>(status.st_dev);
    info.inode = static_cast<std::uint64_t>(status.st_ino);
    return 0;
}

// The refusal a test has set, if any; guarded, since conversions run on threads of their own. The flag
// lets every write and creation outside such a test pass without taking the lock.
std::mutex refusalMutex;
// Read and changed only under refusalMutex; an errnoValue of 0 means that no refusal is set.
RefusedChanges refusal;
std::atomic<bool> refusalSet{false};

bool isInside(const std::string& path, const std::string& folder) {
    // The separator check keeps "/tmp/ab" from counting as inside "/tmp/a"; the size check comes
    // first so that the index is valid. A folder is not inside itself.
    return path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 && path[folder.size()] == '/';
}

// The errno a test makes the change of `path` fail with (0 = none). A new entry is judged by its folder.
int refusedChange(const std::string& path, bool creating) {
    if (!refusalSet.load(std::memory_order_acquire)) return 0;
    const std::lock_guard<std::mutex> lock(refusalMutex);
    // The errno is checked again under the lock, since the refusal may have been withdrawn after
    // the flag was read. A refusal without creating set lets new entries pass but still stops
    // writes.
    if (refusal.errnoValue == 0 || (creating && !refusal.creating)) return 0;
    const std::string trimmed = withoutTrailingSeparators(path);
    const auto slash = trimmed.rfind('/');
    // A bare name has the working folder as its parent, and "/a" has "/". For "/a/b/" the trimmed
    // path is "/a/b" and the parent "/a".
    const std::string parent = slash == std::string::npos ? "." : slash == 0 ? "/" : trimmed.substr(0, slash);
    // Only the parent is resolved, because the entry itself need not exist yet.
    const std::string where = resolvedPath(parent) + "/" + trimmed.substr(slash == std::string::npos ? 0 : slash + 1);
    return isInside(where, refusal.folder) ? refusal.errnoValue : 0;
}

// Listings have a mutex and flag of their own, and unlike the single refusal of changes they can
// be refused for several folders at once.
std::mutex listingRefusalMutex;
std::map<std::string, int> listingRefusals;  // errno by resolved folder
std::atomic<bool> listingRefusalSet{false};

std::string resolvedFolder(const std::string& path) {
    return withoutTrailingSeparators(resolvedPath(path));
}

// The errno a test makes the listing of `path` fail with (0 = none).
int refusedListing(const std::string& path) {
    if (!listingRefusalSet.load(std::memory_order_acquire)) return 0;
    const std::lock_guard<std::mutex> lock(listingRefusalMutex);
    // Only an exact match counts: a refused folder does not refuse the folders below it.
    const auto found = listingRefusals.find(resolvedFolder(path));
    return found != listingRefusals.end() ? found->second : 0;
}

// The text a test's refusal judges a path by: a held folder's names by the folder's path now.
std::string refusalText(const NativePath& path) {
    if (!path.isBelowFolder()) return path.bytes();
    return resolvedPath(path.base()) + "/" + path.bytes();
}

int refusedChange(const NativePath& path, bool creating) {
    // The flag is tested before the text is built, so that outside a test no path is resolved for
    // it.
    if (!refusalSet.load(std::memory_order_acquire)) return 0;
    return refusedChange(refusalText(path), creating);
}

int refusedListing(const NativePath& path) {
    if (!listingRefusalSet.load(std::memory_order_acquire)) return 0;
    return refusedListing(refusalText(path));
}

int refusedWrite(int fd) {
    if (!refusalSet.load(std::memory_order_acquire)) return 0;
    // The system tells the path the file was opened by; a file without a name (UnnamedFile.h) is told as
    // "FOLDER/#inode (deleted)", which no look-up resolves but whose folder judges it as any new entry's.
    char target[4096];
    const ssize_t length = ::readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), target, sizeof target - 1);
    // A descriptor whose path cannot be told is not refused. readlink writes no terminator, so the
    // text below is built from the length.
    if (length <= 0) return 0;
    return refusedChange(std::string(target, static_cast<std::size_t>(length)), false);
}

std::int16_t readNames(DIR* folder, std::vector<std::string>& names) {
    // readdir returns null both at the end and on failure, and only errno tells them apart. It is
    // cleared again after each entry because the look-ups in isLinkToFolder may have set it.
    errno = 0;
    while (const dirent* entry = readdir(folder)) {
        const std::string_view name = entry->d_name;
        if (name != "." && name != ".." && !isLinkToFolder(dirfd(folder), entry->d_name, entry->d_type)) {
            names.emplace_back(name);
        }
        errno = 0;
    }
    return lastError();
}

std::int16_t namesAtPath(const std::string& path, std::vector<std::string>& names) {
    // The stream closes itself on every way out, including an exception while the names grow.
    const std::unique_ptr<DIR, int (*)(DIR*)> folder(openFolderStream(path), closedir);
    if (!folder) return lastError();
    return readNames(folder.get(), names);
}

// The names a held folder holds, links to folders left out.
std::int16_t namesInHeldFolder(const FolderHandle& folder, std::vector<std::string>& names) {
    std::vector<FolderEntry> entries;
    if (const std::int16_t listed = folder.list(entries); listed != 0) return listed;
    for (FolderEntry& entry : entries) {
        // The listing already says which entries are links, so only those cost a look-up of their
        // target.
        const bool linkToFolder =
            entry.kind == EntryKind::symbolicLink && isLinkToFolder(folder.descriptor(), entry.name.c_str(), DT_LNK);
        if (!linkToFolder) names.push_back(std::move(entry.name));
    }
    return 0;
}

// A folder below a held one is listed through a handle of its own, reached without following a link.
std::int16_t namesBelowHeldFolder(const NativePath& path, std::vector<std::string>& names) {
    FolderHandle folder;
    // The handle lives until the names are read and lets go of the folder on return.
    if (const std::int16_t opened = openFolder(path, folder); opened != 0) return opened;
    return namesInHeldFolder(folder, names);
}

// A listing of the names `list` gives, sorted.
std::int16_t listingOfNames(const std::function<std::int16_t(std::vector<std::string>&)>& list,
                            FolderListing*& listing) {
    std::int16_t result = 0;
    // Running out of memory while names are gathered or sorted becomes an error code here, so that
    // no bad_alloc reaches the caller. The listing is set only when everything before it has
    // succeeded.
    try {
        std::vector<std::string> names;
        result = list(names);
        if (result == 0) {
            // Sorts by byte values, not by any language's order: "B" comes before "a".
            std::sort(names.begin(), names.end());
            listing = new (std::nothrow) FolderListing(std::move(names));
            if (!listing) result = error::kNotEnoughMemory;
        }
    } catch (const std::bad_alloc&) {
        result = error::kNotEnoughMemory;
    }
    return result;
}

}  // namespace

// Makes an empty file and closes it again; openFile is needed to write to it. O_EXCL makes an
// entry that already stands there an error, even a link without a target, so nothing existing is
// ever opened or emptied. The umask narrows the 0666.
std::int16_t createNewFile(const NativePath& path) {
    if (path.problem() != 0) return path.problem();
    if (const int refused = refusedChange(path, true)) return errorFromErrno(refused);
    const ReachedParent at(path);
    if (at.error() != 0) return errorFromErrno(at.error());
    const int fd = openat(at.folder(), at.name(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return lastError();
    return close(fd) == 0 ? 0 : lastError();
}

// Opens an existing plain file and never creates one. The handle is kNoFile after any failure, so
// a caller cannot go on using an older value.
std::int16_t openFile(const NativePath& path, bool forReading, bool forWriting, FileHandle& handle) {
    handle = kNoFile;
    if (path.problem() != 0) return path.problem();
    // With neither flag set the file is opened for reading.
    const int access = forWriting ? (forReading ? O_RDWR : O_WRONLY) : O_RDONLY;
    const ReachedParent at(path);
    if (at.error() != 0) return errorFromErrno(at.error());
    // Non-blocking only while we look at what was opened: a FIFO must not hang the open.
    const int fd = openat(at.folder(), at.name(), access | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return openFailure(path, errno);
    std::int16_t result = refuseUnlessPlainFile(fd, path);
    if (result == 0) {
        const int flags = fcntl(fd, F_GETFL);
        // Only O_NONBLOCK is taken away; the other status flags stay as they were.
        if (flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) result = lastError();
    }
    if (result != 0) {
        // The result already holds its error code, so what close does to errno no longer matters.
        close(fd);
        return result;
    }
    handle = fd;
    return 0;
}

std::int16_t closeFile(FileHandle& handle) {
    // Closing a handle that is already closed succeeds, so cleanup code may call this without a
    // check.
    if (handle == kNoFile) return 0;
    const int fd = handle;
    handle = kNoFile;  // after close() the descriptor is gone whatever it answers
    // A failure here can be the first news of an earlier write that never reached the disk, as on
    // network file systems, so it is passed on.
    return close(fd) == 0 ? 0 : lastError();
}

std::int16_t seekFile(FileHandle handle, std::int16_t origin, std::int64_t offset, std::int64_t* newPosition) {
    if (handle == kNoFile) return error::kNotOpen;
    int whence = SEEK_SET;
    switch (origin) {
        case kFromStart: whence = SEEK_SET; break;
        case kFromCurrent: whence = SEEK_CUR; break;
        case kFromEnd: whence = SEEK_END; break;
        default: return error::kInvalidParameter;
    }
    const off_t position = lseek(handle, static_cast<off_t>(offset), whence);
    // The origin was checked above, so EINVAL is taken as a position before the start of the file.
    // On failure newPosition is left as it was.
    if (position < 0) return errno == EINVAL ? error::kNegativeSeek : lastError();
    if (newPosition) *newPosition = position;
    return 0;
}

std::int16_t readFile(FileHandle handle, void* buffer, std::int32_t count, std::int32_t& bytesRead) {
    bytesRead = 0;
    if (handle == kNoFile) return error::kNotOpen;
    if (count < 0 || (count > 0 && !buffer)) return error::kInvalidParameter;
    auto* bytes = static_cast<unsigned char*>(buffer);
    // One read may give less than asked, so the loop goes on until the count is reached or the
    // file ends. Success with bytesRead below count therefore means the end of the file; after an
    // error bytesRead still tells how much arrived.
    while (bytesRead < count) {
        const ssize_t n = read(handle, bytes + bytesRead, static_cast<std::size_t>(count - bytesRead));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return lastError();
        if (n == 0) break;
        bytesRead += static_cast<std::int32_t>(n);
    }
    return 0;
}

// Writes the whole count or reports why not, and written, which may be null, tells how much went
// out in either case. If 60 of 100 bytes are written before the disk fills, the caller gets the
// error and 60.
std::int16_t writeFile(FileHandle handle, const void* buffer, std::int32_t count, std::int32_t* written) {
    std::int32_t done = 0;
    if (written) *written = 0;
    if (handle == kNoFile) return error::kNotOpen;
    if (count < 0 || (count > 0 && !buffer)) return error::kInvalidParameter;
    // Asked once before the first byte, so a refused write leaves the file untouched.
    if (const int refused = refusedWrite(handle)) return errorFromErrno(refused);
    const auto* bytes = static_cast<const unsigned char*>(buffer);
    std::int16_t result = 0;
    while (done < count) {
        const ssize_t n = write(handle, bytes + done, static_cast<std::size_t>(count - done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            result = lastError();
            break;
        }
        // A write that takes nothing and reports no error would repeat for ever; it is told as a
        // full disk instead.
        if (n == 0) {
            result = errorWithCause(error::kDiskFull, ENOSPC);
            break;
        }
        done += static_cast<std::int32_t>(n);
    }
    if (written) *written = done;
    return result;
}

// Gives callers the code for a file without a position, with the cause that lseek itself reports
// for a pipe.
std::int16_t cannotSeek() {
    return errorWithCause(error::kCannotSeek, ESPIPE);
}

std::int16_t fileSize(FileHandle handle, std::uint64_t& size) {
    if (handle == kNoFile) return error::kNotOpen;
    struct stat status {};
    // The size comes from the descriptor, so the file position is not moved to find it.
    if (fstat(handle, &status) != 0) return lastError();
    size = static_cast<std::uint64_t>(status.st_size);
    return 0;
}

std::int16_t setFileLength(FileHandle handle, std::int64_t length) {
    if (handle == kNoFile) return error::kNotOpen;
    if (length < 0) return error::kInvalidParameter;
    // A greater length fills the new part with zeros. The file position does not move, so after
    // shortening it can lie beyond the end.
    return ftruncate(handle, static_cast<off_t>(length)) == 0 ? 0 : lastError();
}

std::int16_t deleteFile(const NativePath& path) {
    if (path.problem() != 0) return path.problem();
    const ReachedParent at(path);
    if (at.error() != 0) return errorFromErrno(at.error());
    // Without AT_REMOVEDIR this removes files and links, never a folder, and for a link it removes
    // the link and not its target.
    return unlinkat(at.folder(), at.name(), 0) == 0 ? 0 : lastError();
}

// Renames a plain file over another name in one step, so whoever opens that name finds either the
// old file or the new one. Both must be on the same file system, as rename does not copy.
std::int16_t replaceFile(const NativePath& from, const NativePath& to) {
    if (from.problem() != 0) return from.problem();
    if (to.problem() != 0) return to.problem();
    const ReachedParent source(from);
    if (source.error() != 0) return errorFromErrno(source.error());
    struct stat status {};
    // The source is looked at without following links: a link is refused here rather than moved.
    if (fstatat(source.folder(), source.name(), &status, AT_SYMLINK_NOFOLLOW) != 0) return lastError();
    if (!S_ISREG(status.st_mode)) return errorWithCause(error::kAccessDenied, S_ISDIR(status.st_mode) ? EISDIR : 0);
    const ReachedParent target(to);
    if (target.error() != 0) return errorFromErrno(target.error());
    // This look-up does follow links, so a link to a folder is refused like the folder itself. A
    // target that does not exist fails the look-up and passes on to the rename, while a link to a
    // file is itself replaced and its target stays.
    if (fstatat(target.folder(), target.name(), &status, 0) == 0 && S_ISDIR(status.st_mode)) {
        return errorWithCause(error::kAccessDenied, EISDIR);
    }
    return renameat(source.folder(), source.name(), target.folder(), target.name()) == 0 ? 0 : lastError();
}

std::int16_t createFolder(const NativePath& path) {
    if (path.problem() != 0) return path.problem();
    if (const int refused = refusedChange(path, true)) return folderErrorFromErrno(refused);
    const ReachedParent at(path);
    if (at.error() != 0) return folderErrorFromErrno(at.error());
    // Makes only the last folder of the path; its parent must exist. Failures go through the
    // folder variant of the error mapping throughout this method.
    return mkdirat(at.folder(), at.name(), 0777) == 0 ? 0 : folderErrorFromErrno(errno);
}

std::int16_t removeEmptyFolder(const NativePath& path) {
    if (path.problem() != 0) return path.problem();
    const ReachedParent at(path);
    if (at.error() != 0) return errorFromErrno(at.error());
    // With this flag unlinkat acts as rmdir: a folder that still holds entries is left alone and
    // the call fails.
    return unlinkat(at.folder(), at.name(), AT_REMOVEDIR) == 0 ? 0 : lastError();
}

std::int16_t queryItem(const NativePath& path, ItemInfo& info) {
    if (path.problem() != 0) return path.problem();
    // Judged from the name alone, before any look-up, so it is filled in even when the item cannot
    // be queried.
    info.isHidden = isHiddenName(path.bytes());
    const ReachedParent at(path);
    if (at.error() != 0) return errorFromErrno(at.error());
    struct statx status {};
    if (queryWithStatx(at, status) != 0) {
        // errno must still be the one from statx here, so nothing may be put between the call and
        // this test.
        return isRefusedSystemCall(errno) ? queryWithStat(at, info) : lastError();
    }
    info.isFolder = S_ISDIR(status.stx_mode);
    info.size = status.stx_size;
    info.modificationTime = toTimeValue(status.stx_mtime.tv_sec);
    // A file system that keeps no birth time leaves the bit out of the mask, and the field may not
    // be used then.
    info.creationTime = (status.stx_mask & STATX_BTIME) ? toTimeValue(status.stx_btime.tv_sec) : info.modificationTime;
    // Joins the two halves into the same form as st_dev, so that device and inode compare equal
    // whichever of the two queries supplied them.
    info.device = makedev(status.stx_dev_major, status.stx_dev_minor);
    info.inode = status.stx_ino;
    return 0;
}

int refusedCreationIn(const std::string& folder) {
    // The folder must end with a separator, since the name is appended directly. Nothing is
    // created: "/a/" gives "/a/new file", and the refusal judges it by "/a".
    return refusedChange(folder + "new file", true);
}

void refuseChangesForTesting(const RefusedChanges& changes) {
    const std::lock_guard<std::mutex> lock(refusalMutex);
    refusal = changes;
    // Resolved once here because refusedChange compares it with resolved paths; a folder named
    // through a link would otherwise never match.
    if (refusal.errnoValue != 0) refusal.folder = resolvedPath(refusal.folder);
    // Stored last and with release order, so a thread that sees the flag set also finds the
    // refusal complete.
    refusalSet.store(refusal.errnoValue != 0, std::memory_order_release);
}

void refuseListingForTesting(const RefusedListing& listing) {
    const std::lock_guard<std::mutex> lock(listingRefusalMutex);
    // An errno of 0 withdraws the refusal of this folder only; the flag drops when the last one is
    // gone.
    if (listing.errnoValue != 0) listingRefusals[resolvedFolder(listing.folder)] = listing.errnoValue;
    else listingRefusals.erase(resolvedFolder(listing.folder));
    listingRefusalSet.store(!listingRefusals.empty(), std::memory_order_release);
}

void refuseStatxForTesting(bool refuse) {
    statxRefusedForTesting() = refuse;
}

std::int16_t readLinkTarget(const NativePath& path, std::string& target) {
    if (path.problem() != 0) return path.problem();
    const ReachedParent at(path);
    if (at.error() != 0) return errorFromErrno(at.error());
    try {
        // readlinkat cuts a long target without saying so, so a full buffer is taken as possibly
        // cut and doubled. A target of 300 bytes fills the 256 of the first round and fits the 512
        // of the second.
        for (std::size_t size = 256;; size *= 2) {
            std::string buffer(size, '\0');
            const ssize_t n = readlinkat(at.folder(), at.name(), buffer.data(), buffer.size());
            if (n < 0) return lastError();
            if (static_cast<std::size_t>(n) < buffer.size()) {
                buffer.resize(static_cast<std::size_t>(n));
                target = std::move(buffer);
                return 0;
            }
            // Ends the doubling once a buffer of at least the longest accepted length was still
            // filled.
            if (size >= kLongestLinkTarget) return error::kNameTooLong;
        }
    } catch (const std::bad_alloc&) {
        return error::kNotEnoughMemory;
    }
}

// Sets only the modification time, in whole seconds; the unnamed second parameter is ignored.
// Without a modification time both entries are marked UTIME_OMIT and no time changes. A link is
// followed, so its target gets the time.
std::int16_t setItemTimes(const NativePath& path, const std::uint32_t*, const std::uint32_t* modificationTime) {
    if (path.problem() != 0) return path.problem();
    struct timespec times[2] {};
    times[0].tv_nsec = UTIME_OMIT;  // the last-access time stays
    if (modificationTime) times[1].tv_sec = static_cast<time_t>(*modificationTime);
    else times[1].tv_nsec = UTIME_OMIT;
    const ReachedParent at(path);
    if (at.error() != 0) return errorFromErrno(at.error());
    return utimensat(at.folder(), at.name(), times, 0) == 0 ? 0 : lastError();
}

bool FolderListing::nextWide(std::u16string& name) {
    std::string bytes;
    // Both forms advance the same position, so calls may be mixed without repeating or losing a
    // name.
    if (!nextNarrow(bytes)) return false;
    name = fileNameFromBytes(bytes);
    return true;
}

bool FolderListing::nextNarrow(std::string& name) {
    // At the end the name is left as it was and further calls keep returning false.
    if (next >= entries.size()) return false;
    name = entries[next++];
    return true;
}

// On success the caller owns the listing and gives it back through closeFolderListing; after a
// failure it is null.
std::int16_t openFolderListing(const NativePath& path, FolderListing*& listing) {
    listing = nullptr;
    if (path.problem() != 0) return path.problem();
    if (const int refused = refusedListing(path)) return errorFromErrno(refused);
    return listingOfNames(
        [&](std::vector<std::string>& names) {
            // A path below a held folder must go through the handle, where no link is followed on
            // the way; a plain path is opened by its text.
            return path.isBelowFolder() ? namesBelowHeldFolder(path, names) : namesAtPath(path.bytes(), names);
        },
        listing);
}

std::int16_t openFolderListing(const FolderHandle& folder, FolderListing*& listing) {
    listing = nullptr;
    if (!folder.isOpen()) return error::kNotOpen;
    // The flag is tested here as well, since finding the path of the held folder is work that only
    // a test needs.
    if (listingRefusalSet.load(std::memory_order_acquire)) {
        if (const int refused = refusedListing(resolvedPath(folder))) return errorFromErrno(refused);
    }
    return listingOfNames([&](std::vector<std::string>& names) { return namesInHeldFolder(folder, names); }, listing);
}

void closeFolderListing(FolderListing*& listing) {
    // Deleting null does nothing, and the pointer is cleared afterwards, so closing twice through
    // the same variable does no harm.
    delete listing;
    listing = nullptr;
}

}  // namespace platform
