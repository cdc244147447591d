#pragma once
// One entry of a held folder's listing (FolderHandle.h): its name and the kind of item it was when the
// folder was listed, seen without following a symbolic link (a link to a folder is a link, not a folder).
// The kind is what the listing saw: by the time the entry is opened it may stand as another (a folder
// swapped for a link, a file for a FIFO), which the opening through the folder's handle tells
// (error::kKindChanged).
#include <cstdint>
#include <string>

namespace platform {

enum class EntryKind : std::uint8_t {
    file,          // a plain file
    folder,
    symbolicLink,  // whatever it leads to, or nothing
    fifo,
    other,         // a device, a socket
};

struct FolderEntry {
    std::string name;  // bytes, as the file system keeps them
    EntryKind kind = EntryKind::other;
    bool operator==(const FolderEntry&) const = default;
};

}  // namespace platform
