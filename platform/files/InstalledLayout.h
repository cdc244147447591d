#pragma once
// Where the program finds what it ships with, from where the program itself stands. One layout serves
// an installed program and a build tree alike. Installed, each part lies in the folder the build's install
// rules put it in (InstallFolders.h; shown here with GNUInstallDirs' usual values):
//
//   <prefix>/bin/vostrandimeko                                   the program
//   <prefix>/share/vostrandimeko/                                 its read-only data (character tables,
//                                                                 "Help", "Targets", "Test Files", ...)
//   <prefix>/lib/vostrandimeko/vostrandimeko-desktop.so           its desktop module
//   <prefix>/share/icons/hicolor/scalable/apps/vostrandimeko.svg  its icon
//
// and, in a build tree, every one of them beside the program instead. Each is looked for first where an
// installed tree has it, relative to the program's own folder (the prefix is that folder less the
// program's install folder, so a tree installed under any prefix, or moved whole, works; a folder the
// build was given from the root is taken as it is), then beside the program. Nothing here depends on the
// working folder or a search path.
#include <string>
#include <vector>

#include "platform/files/InstallFolders.h"

namespace platform {

// The running program's full path (the one place that reads /proc/self/exe); empty when it cannot be
// read.
std::string runningProgramPath();

// The file a data folder always holds: the program cannot start without it.
constexpr const char* kDataFolderMarker = "characters.map";
constexpr const char* kDesktopModuleName = "vostrandimeko-desktop.so";

// The folders searched for the data of a program at programPath, in order, each ending with '/':
// "<prefix>/<data>/", then the program's own folder.
std::vector<std::string> dataFolderCandidates(const std::string& programPath,
                                              const InstallFolders& folders = builtInstallFolders());
// The paths searched for the desktop module, in order: "<prefix>/<module>/<module name>", then beside
// the program.
std::vector<std::string> desktopModuleCandidates(const std::string& programPath,
                                                 const InstallFolders& folders = builtInstallFolders());
// The paths searched for the program's icon, in order.
std::vector<std::string> iconCandidates(const std::string& programPath,
                                        const InstallFolders& folders = builtInstallFolders());

// What a search found: the first candidate that exists, or (when none does) the last one, where a
// build tree would have it, so that a message about a missing file names a path the person knows.
struct LayoutSearch {
    std::string found;
    bool exists = false;
    std::vector<std::string> searched;
};
// The data folder is the first candidate that holds kDataFolderMarker.
LayoutSearch findDataFolder(const std::string& programPath, const InstallFolders& folders = builtInstallFolders());
LayoutSearch findDesktopModule(const std::string& programPath, const InstallFolders& folders = builtInstallFolders());
LayoutSearch findIcon(const std::string& programPath, const InstallFolders& folders = builtInstallFolders());

// The data folder of the running program, searched once and kept for the run.
const LayoutSearch& programDataFolder();
// "" when the running program's data folder was found; otherwise the words that say where it was
// looked for ("the program looked for its data in '/opt/v/share/vostrandimeko/' and '/opt/v/bin/'"),
// for the message of a data file that cannot be read.
std::string dataFolderSearchNote();

}  // namespace platform
