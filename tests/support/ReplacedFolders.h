#pragma once
// The tests' own folders: this program's definition of platform::replacedFolder (the seam in
// platform/files/Folders.h), the system's answer unless a test points a folder elsewhere, into a
// temporary folder of its own. Every test program compiles ReplacedFolders.cpp (cmake/VdkLibrary.cmake),
// and so does each benchmark or fuzz target that points a folder.
#include <string>

#include "platform/files/Folders.h"

namespace testsupport {

// From now on `which` is `path` (a separator is added when it lacks one); an empty path restores the
// system's answer.
void replaceFolder(platform::Folder which, const std::string& path);

}  // namespace testsupport
