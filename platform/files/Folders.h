#pragma once
// Where the program and the user's files live on this build. Every folder answered ends with the path
// separator.
#include <string>

// homeFolder() and the user's base folders, below which the folders here are found, and the path
// separator.
#include "platform/files/BaseFolders.h"

namespace platform {

// The folder of the data shipped with the program (the build's data folder, usually
// share/vostrandimeko/ beside the program's bin/, when installed; the program's own folder in a build
// tree: see InstalledLayout.h).
std::string programFolder();
// Per-user application data: the user's config folder ($XDG_CONFIG_HOME or ~/.config).
std::string applicationDataFolder();
// The user's Desktop and Documents folders (XDG user folders, ~/Desktop and ~/Documents by default).
std::string desktopFolder();
std::string documentsFolder();
// Where temporary files go: the user's cache folder ($XDG_CACHE_HOME or ~/.cache).
std::string temporaryFilesFolder();

enum class Folder { Program, ApplicationData, Desktop, Documents, TemporaryFiles };
// The folder put in place of the system's answer for `which`, ending with the path separator; empty for
// the system's answer. The program's definition stands alone in a file of its own (ReplacedFolder.cpp) and
// is always empty: it is a seam where a test program links a definition of its own, which points a folder
// into the test's own temporary folder (tests/support/ReplacedFolders.h).
std::string replacedFolder(Folder which);

}  // namespace platform
