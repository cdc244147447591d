#pragma once
// Whether something stands at a path, and what: the questions asked before a path is used (does the
// installed data lie here, is this argument a folder, does "book.docx/" name a file). Symbolic links are
// followed, as opening the path would follow them, and a path of any length is asked about
// (FileSystem.h's queryItem). Anything the system cannot tell about (a missing item, a folder on the way
// that cannot be entered) counts as nothing there.
#include "platform/files/FileSystem.h"

namespace platform {

bool itemExists(const NativePath& path);
bool folderExists(const NativePath& path);
// Something that is not a folder: a plain file, or a device or pipe that a caller will refuse later.
bool nonFolderExists(const NativePath& path);

}  // namespace platform
