#pragma once
// A folder held open by a handle: what a walk of folders keeps of each folder it found, so that the files
// and folders listed there are later opened through that very folder (openat and its kin) and never by a
// path resolved again. Renaming or moving the folder (or one above it) leaves the handle on it; replacing
// the folder, or one above it, by a symbolic link to elsewhere reaches nothing through the handle. A
// folder is opened as a handle by FolderOpening.h, and a path is made below it by NativePath::below.
//
// Copies share the one descriptor, closed (and closed on exec all along) when the last copy goes.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/files/FolderEntry.h"
#include "platform/files/ItemIdentity.h"

namespace platform {

class FolderHandle {
public:
    // Holds no folder.
    FolderHandle() = default;
    // Holds the folder open as `descriptor` (O_PATH will do), which becomes the handle's. When memory
    // lacks it throws std::bad_alloc, and the descriptor stays the caller's.
    explicit FolderHandle(int descriptor);

    bool isOpen() const { return held != nullptr; }
    // The descriptor for the system's *at calls; -1 when no folder is held. It stays the handle's own.
    int descriptor() const;
    // Which folder is held (its device and inode).
    std::int16_t identity(ItemIdentity& identity) const;
    // The folder's entries as it holds them now, without "." and "..", sorted by name (byte order), each
    // with its kind as seen without following a link. A folder that cannot be read answers 5, as its
    // listing by path would. Listings taken one after another, or at once on several threads, each read
    // the whole folder.
    std::int16_t list(std::vector<FolderEntry>& entries) const;

private:
    class Descriptor;
    std::shared_ptr<const Descriptor> held;
};

// How many folders the handles of this process hold open now (their copies share one).
long openFolderHandles();

}  // namespace platform
