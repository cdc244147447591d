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
// Whether a path (bytes) puts a separator after the name of something that is no folder ("book.docx/"):
// the system refuses such a path, and a caller tells the file so rather than as missing.
bool namesNonFolderAsFolder(const std::string& path);

}  // namespace platform
