#pragma once
// Opens a folder as a handle (FolderHandle.h): the folder at a path a person named, or one a walk found
// below a held folder, reached without following a link.
//
// The handle is opened with O_PATH: it serves as a base (NativePath::below) and is listed through a
// descriptor of its own, and a folder that may be gone through but not read (mode --x) is held as well as
// a path could go through it. An open that meets the limit on open files raises it once
// (OpenWithRaisedLimit.h).
#include <cstdint>
#include <string_view>

#include "platform/files/FolderHandle.h"
#include "platform/files/NativePath.h"

namespace platform {

// Opens the folder a path names. A path of its own is read as the system reads a path (links on the way
// and at its end followed: the folder a person named). A path below a held folder follows no link: a link
// at its end, or anything there that is no folder, answers error::kKindChanged (with ELOOP or ENOTDIR
// behind it); a link on the way answers ELOOP's code, a file on the way 3. Otherwise the answers of
// FileSystem.h (2 for a missing folder, 206 for a name past 255 bytes).
std::int16_t openFolder(const NativePath& path, FolderHandle& folder);
// The same for `names` below `parent` (NativePath::below).
std::int16_t openFolderBelow(const FolderHandle& parent, std::string_view names, FolderHandle& folder);
// The folder `name` (one name) inside `parent`, made there when missing and opened as openFolderBelow opens
// it: a link standing at the name is refused (error::kKindChanged), never followed.
std::int16_t makeFolderBelow(const FolderHandle& parent, std::string_view name, FolderHandle& folder);

}  // namespace platform
