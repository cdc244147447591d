#pragma once
// Folder trees made and removed through folder handles, so that a path of any length is reached
// (ReachedParent.h). Paths are bytes, as the system takes them.
#include <string>

namespace platform {

// Removes a folder and everything in it (links are removed, never followed).
void removeFolderTree(const std::string& path);
// Makes the folder and every missing folder above it. Answers 0 or the system's errno.
int makeFolders(const std::string& path);

}  // namespace platform
