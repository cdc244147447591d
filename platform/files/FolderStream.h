#pragma once
// opendir for a folder at a path of any length (ReachedParent.h). The caller reads it with readdir and
// closes it with closedir.
#include <dirent.h>

#include <string>

namespace platform {

// The folder's entries as the system lists them; null with errno set when it cannot be opened.
DIR* openFolderStream(const std::string& path);

}  // namespace platform
