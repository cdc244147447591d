#pragma once
// Outputs that have no name until they are whole. An output file is made without a name in the folder it
// will go to (O_TMPFILE) and linked under its name once the export has written all of it; a workbook's
// folder of sheets is made under a hidden name beside its place and renamed into place. So no ending of
// the process, a SIGKILL or a power cut included, leaves an empty or partial file under an output's name.
//
// Where the folder's file system makes no unnamed files, the file is made under a hidden name instead
// (".Vostrandimeko output XXXXXX"), which a walk passes over, and renamed into place.
//
// A hidden file or folder of sheets is held by its maker (platform/files/HeldItems.h) for as long as it is
// being written: one that a killed run left is known by its name and by the hold nobody has, and the next
// run that writes an output in that folder removes it. Paths are bytes; every call answers 0 or the
// system's errno.
#include <cstdint>
#include <string>

#include "platform/files/FileSystem.h"

namespace platform {

class UnplacedFile {
public:
    UnplacedFile() = default;
    ~UnplacedFile() { discard(); }
    UnplacedFile(UnplacedFile&& other) noexcept;
    UnplacedFile& operator=(UnplacedFile&& other) noexcept;
    UnplacedFile(const UnplacedFile&) = delete;
    UnplacedFile& operator=(const UnplacedFile&) = delete;

    // Makes the file in `folder` (ending in '/'), with the mode a new file gets (0666 less the umask),
    // first removing the hidden outputs that killed runs left there.
    int make(const std::string& folder);
    // The same in the folder `place` holds, which `folder` tells: the file is made, named and put in
    // place through that handle, wherever the folder has gone and whatever now stands at its path. Each
    // `path` given later is read for its last name alone. (A file system without unnamed files is
    // written by the folder's path, as make does.)
    int makeIn(const FolderHandle& place, const std::string& folder);
    bool made() const { return descriptor >= 0; }
    // The path through which this process opens it ("/proc/self/fd/N").
    std::string openPath() const;
    // Gives it the name `path` where nothing stands there (EEXIST otherwise, the file kept unplaced).
    int linkAs(const std::string& path);
    // Puts it at `path` over the file that stands there, in one step (a reader sees the old file or the
    // new one); a folder there is refused (EISDIR).
    int replace(const std::string& path);
    // Gives the file up: it goes with its descriptor (or its hidden name is removed).
    void discard();
    // Which item the file is on the system, read from its descriptor.
    int identity(ItemIdentity& identity) const;

private:
    // Where a handle holds the folder: the name a path gives, inside it.
    int linkInPlace(const std::string& path);
    int replaceInPlace(const std::string& path);

    int descriptor = -1;
    std::string folder;
    FolderHandle place;  // the folder, where it is held by a handle
    std::string hiddenPath;  // where the file system made no unnamed file: its hidden name
};

// A hidden folder beside a workbook's place, in which its sheets are written by their own names.
class UnplacedFolder {
public:
    UnplacedFolder() = default;
    ~UnplacedFolder() { discard(); }
    UnplacedFolder(const UnplacedFolder&) = delete;
    UnplacedFolder& operator=(const UnplacedFolder&) = delete;

    // Makes the folder inside `parent` (ending in '/'), first removing the hidden folders of sheets that
    // killed runs left there.
    int make(const std::string& parent);
    bool made() const { return !path.empty(); }
    // The folder's path, ending in '/'.
    const std::string& folderPath() const { return path; }
    // Renames it to `target` where nothing stands (EEXIST otherwise, the folder kept hidden).
    int renameAs(const std::string& target);
    // Puts it at `target` in place of the folder that stands there (exchanged in one step, then the
    // old one removed); where nothing stands, renames it there.
    int replace(const std::string& target);
    // Removes the folder and everything in it.
    void discard();

private:
    void letGo();
    std::string path;
    int lockDescriptor = -1;
};

// Whether the path names something an output is written into straight, in order, rather than put in
// place of: a FIFO or a character device (a terminal, /dev/null), links followed.
bool takesOutputStraight(const std::string& path);
// Opens such a path for writing (a FIFO waits for its reader, or a request to end the run: EINTR); the
// descriptor is closed on exec.
int openStraightOutput(const std::string& path, int& descriptor);

// When the item at path was last changed, in nanoseconds since 1970: a file's modification time, a
// folder's (a folder of sheets, an unpacked package) newest entry's. False when nothing stands there.
bool newestModification(const std::string& path, std::int64_t& nanoseconds);

// Removes the hidden files and folders of sheets in `parent` that no running program holds. A process
// does so once for each folder: what a killed run left there was there when this one first wrote there
// (a run killed since is cleared by the next), and a listing for each output would make a run of many
// files into one folder slow as the square of their number.
void removeLeftUnplacedOutputs(const std::string& parent);

}  // namespace platform
