#pragma once
// Files and folders on this build: POSIX calls on byte paths, with the results the program's callers
// test for (the error numbers of SystemError.h, 0 = success).
//
// A path (NativePath.h) is bytes of its own, or names below a held folder (FolderHandle.h) that every
// call reaches from that folder's handle.
//
// A path may be as long as the file system's folders go, past the PATH_MAX (4096 bytes) the system takes
// in one call: such a path is walked folder by folder (ReachedParent.h). The only length refused is the
// system's own, a single name of more than 255 bytes (206).
//
// Rules every call keeps: opening a folder (or anything that is not a plain file) as a file fails
// with 5; a name that starts with '.' is hidden; folder listings are sorted by name (byte order, which
// is code-point order for UTF-8) and never show a symbolic link to a folder, so walks never follow one.
//
// Below a held folder, what stands in the place of a plain file to be opened, or of a folder to be
// listed, as another kind answers error::kKindChanged instead: a walk listed it as one kind, and it was
// changed before it was opened (a folder swapped for a link, a file for a FIFO or a folder).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/ItemIdentity.h"
#include "platform/files/NativePath.h"
#include "platform/process/SystemError.h"

namespace platform {

namespace error {
constexpr std::int16_t kEndOfFile = 38;          // a read met the end of the file before its count
constexpr std::int16_t kNotSupported = 50;
constexpr std::int16_t kInvalidParameter = 87;   // a negative count or length, an unknown origin
constexpr std::int16_t kNegativeSeek = 131;      // a position before the start of the file
constexpr std::int16_t kFileTooLarge = 223;      // a size or position beyond the 32-bit values callers take
}  // namespace error

// The longest address the foundation's 8-bit shell calls hand on (ShellServices): no path call has a limit.
constexpr std::size_t kNarrowPathLimit = 511;

using FileHandle = int;
constexpr FileHandle kNoFile = -1;

// Origins of a file position, as the callers number them.
constexpr std::int16_t kFromStart = 0;
constexpr std::int16_t kFromCurrent = 1;
constexpr std::int16_t kFromEnd = 2;

// Creates a new empty plain file and closes it again; an existing file or folder answers 80.
std::int16_t createNewFile(const NativePath& path);
// Opens an existing plain file; without read or write asked it is opened for reading. A FIFO never makes
// it wait: it is refused (5, or kKindChanged below a held folder) as soon as it is seen.
std::int16_t openFile(const NativePath& path, bool forReading, bool forWriting, FileHandle& handle);
// Closes an open handle and sets it to kNoFile; kNoFile is left alone (0).
std::int16_t closeFile(FileHandle& handle);
// Moves the position; the new position goes to newPosition when given.
std::int16_t seekFile(FileHandle handle, std::int16_t origin, std::int64_t offset, std::int64_t* newPosition);
// Reads up to count bytes at the current position, as many as there are; bytesRead tells how many.
std::int16_t readFile(FileHandle handle, void* buffer, std::int32_t count, std::int32_t& bytesRead);
// Writes all count bytes at the current position (or fails, 112 when the disk is full). written, when
// given, receives how many went out, a failure's too, so that a caller keeping the position keeps it right.
std::int16_t writeFile(FileHandle handle, const void* buffer, std::int32_t count, std::int32_t* written = nullptr);
// The answer to a read or write asked where a file that cannot seek (a pipe) is not: kCannotSeek, with
// ESPIPE remembered behind it as a failed seek would have it.
std::int16_t cannotSeek();
std::int16_t fileSize(FileHandle handle, std::uint64_t& size);
// Cuts or extends the file to length bytes; the position is left where it was.
std::int16_t setFileLength(FileHandle handle, std::int64_t length);

// Deletes a file (not a folder: 5).
std::int16_t deleteFile(const NativePath& path);
// Gives a plain file a new path in one step, replacing a plain file that stands there; a reader of the
// target sees the old file or the new one, never a mixture. A folder on either side answers 5.
std::int16_t replaceFile(const NativePath& from, const NativePath& to);
// Creates one folder; its parent must exist (3 or 2 otherwise); an existing entry answers 183.
std::int16_t createFolder(const NativePath& path);
// Removes a folder that is empty; one that holds anything stays (ENOTEMPTY's unlisted number, 20039).
std::int16_t removeEmptyFolder(const NativePath& path);

// What the system tells about a file or folder. Times are seconds since 1970-01-01 UTC as unsigned
// 32-bit values (0 = not known). The creation time is the file system's birth time where it keeps
// one, otherwise the modification time.
struct ItemInfo {
    bool isFolder = false;
    bool isHidden = false;
    std::uint64_t size = 0;
    std::uint32_t creationTime = 0;
    std::uint32_t modificationTime = 0;
    // Which item this is on the system: two paths that answer the same pair name one item (a folder a
    // mount shows inside itself, say).
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    ItemIdentity identity() const { return {device, inode}; }
};
// Follows symbolic links (a link to a folder is a folder); a missing item answers 2 (3 for a missing
// or non-folder part of the path).
std::int16_t queryItem(const NativePath& path, ItemInfo& info);
// Where statx is refused (ENOSYS or EPERM: an old kernel, or a seccomp filter written before statx
// existed), queryItem asks stat instead, which knows no creation time. Tests make statx answer as
// refused, so that the fallback runs on any system; false puts statx back.
void refuseStatxForTesting(bool refuse);

// Tests make the disk under one folder refuse changes as a full, read-only or over-quota disk does,
// which no test can make happen for real on every machine (root writes everywhere; a full disk needs a
// mount): while set, every write to a file opened under `folder` fails as if the system had answered
// errnoValue, and so does creating a file or folder there when `creating` is true (a read-only disk
// refuses both; a full one refuses the writes). An errnoValue of 0 ends the refusal.
struct RefusedChanges {
    std::string folder;
    int errnoValue = 0;
    bool creating = false;
};
void refuseChangesForTesting(const RefusedChanges& refusal);
// The errno such a refusal makes the creation of a new file in `folder` (ending in '/') fail with, 0 when
// none: for files made without a name (UnnamedFile.h), which createNewFile does not make.
int refusedCreationIn(const std::string& folder);

// Tests make the listing of a folder fail as an unreadable folder (EACCES) or a failing disk (EIO) does,
// which root never meets for real: while set, listing exactly `folder` fails as if the system had
// answered errnoValue. Each folder is refused apart; an errnoValue of 0 ends that folder's refusal.
struct RefusedListing {
    std::string folder;
    int errnoValue = 0;
};
void refuseListingForTesting(const RefusedListing& listing);

// The target of a symbolic link as it is stored, however long; the buffer grows while readlink fills
// it, since a full buffer may hold a cut-off target. 206 when the target is longer than
// kLongestLinkTarget; an item that is no link fails with readlink's error (EINVAL).
constexpr std::size_t kLongestLinkTarget = 1 << 16;
std::int16_t readLinkTarget(const NativePath& path, std::string& target);

// The absolute form of a path with every symbolic link followed, or the path itself when it cannot be
// resolved (a missing item, say).
std::string resolvedPath(const std::string& path);
// The absolute path a held folder has now (where it was moved to, if it was); empty when it has none (it
// was removed) or no folder is held.
std::string resolvedPath(const FolderHandle& folder);

// Sets the modification time when one is given; a creation time cannot be set on this system and is
// ignored.
std::int16_t setItemTimes(const NativePath& path, const std::uint32_t* creationTime, const std::uint32_t* modificationTime);

// The entries of one folder, read whole when the listing starts.
class FolderListing {
public:
    explicit FolderListing(std::vector<std::string> names) : entries(std::move(names)) {}
    // The next entry's name in either form; false at the end.
    bool nextWide(std::u16string& name);
    bool nextNarrow(std::string& name);

private:
    std::vector<std::string> entries;
    std::size_t next = 0;
};
// Starts a listing without "." and ".." and without symbolic links to folders; the caller releases
// it with closeFolderListing. Below a held folder, the folder listed is not reached through a link either
// (openFolder, FolderOpening.h).
std::int16_t openFolderListing(const NativePath& path, FolderListing*& listing);
// The same for the folder a handle holds, listed as it stands now wherever it has been moved.
std::int16_t openFolderListing(const FolderHandle& folder, FolderListing*& listing);
void closeFolderListing(FolderListing*& listing);

}  // namespace platform
