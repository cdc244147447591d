#pragma once
// Where the program and the user's files live on this build, each overridable in tests.
// Every folder answered ends with the path separator.
#include <string>

// homeFolder() and the user's base folders, below which the folders here are found.
#include "platform/files/BaseFolders.h"

namespace platform {

constexpr char kPathSeparator = '/';

// The folder of the data shipped with the program (share/vostrandimeko/ beside the program's bin/ when
// installed, the program's own folder in a build tree: see InstalledLayout.h).
std::string programFolder();
// Per-user application data: the user's config folder ($XDG_CONFIG_HOME or ~/.config).
std::string applicationDataFolder();
// The user's Desktop and Documents folders (XDG user folders, ~/Desktop and ~/Documents by default).
std::string desktopFolder();
std::string documentsFolder();
// Where temporary files go: the user's cache folder ($XDG_CACHE_HOME or ~/.cache).
std::string temporaryFilesFolder();

enum class Folder { Program, ApplicationData, Desktop, Documents, TemporaryFiles };
// Tests point a folder elsewhere; an empty text restores the system's answer.
void overrideFolderForTesting(Folder which, const std::string& path);

}  // namespace platform
