#pragma once
// Which application the desktop opens a kind of file with, and what the application is called, from
// the desktop's own files (the XDG shared MIME database and desktop entries):
//  - extension -> MIME type: the "*.ext" globs of mime/globs2 in the data folders (highest weight
//    wins, then the longer glob, then the earlier folder), else /etc/mime.types;
//  - MIME type -> application: the first installed desktop entry that mimeapps.list names under
//    [Default Applications] (the desktop's own "<desktop>-mimeapps.list" first, then mimeapps.list, in
//    the config folders, then in the data folders' applications/), else that the older
//    applications/defaults.list names, else under [Added Associations], else in
//    applications/mimeinfo.cache (as gio, an entry that the cache does not know yet opens nothing);
//  - desktop entry -> application: its Exec line's program, found in $PATH when it has no '/', and
//    its Name. An entry that only stands in for an application (a terminal, a program run inside one, a
//    generic opener: DesktopEntry.h isFallbackOpener) is passed over, and the look-up goes on to the
//    next entry named for the type.
// Not followed: MIME subclasses and aliases, [Removed Associations], and desktop ids that stand for
// sub-folders of applications/.
//
// Results: 0, or 1155 (no application is associated) when any step finds nothing.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

namespace error {
constexpr std::int16_t kNoAssociation = 1155;
}  // namespace error

// Where the desktop keeps its associations; each folder ends with '/'. By default: $XDG_CONFIG_HOME
// (~/.config) and $XDG_CONFIG_DIRS (/etc/xdg); $XDG_DATA_HOME (~/.local/share) and $XDG_DATA_DIRS
// (/usr/local/share, /usr/share); /etc/mime.types; the names in $XDG_CURRENT_DESKTOP; $PATH.
struct DesktopSearchPaths {
    std::vector<std::string> configFolders;
    std::vector<std::string> dataFolders;
    std::string mimeTypesFile;
    std::vector<std::string> desktopNames;  // lower case, as in "gnome-mimeapps.list"
    std::string programSearchPath;
};

struct DesktopApplication {
    std::string executable;   // the full path of the program its Exec line runs
    std::string name;         // its Name, may be empty
    std::string desktopFile;  // the full path of its desktop entry
};

// The search paths in force: the test's, or the system's.
DesktopSearchPaths desktopSearchPaths();
// Tests point every look-up at folders of their own; resetDesktopSearchPaths puts the system's back.
void setDesktopSearchPathsForTesting(const DesktopSearchPaths& paths);
void resetDesktopSearchPaths();

// The MIME type of files with the extension (without the dot; case is ignored).
std::int16_t mimeTypeOfExtension(std::string_view extension, std::string& mimeType);
// The application the desktop opens files with the extension with.
std::int16_t applicationForExtension(std::string_view extension, DesktopApplication& application);
// The application the desktop opens items of the MIME type with ("inode/directory" for folders).
std::int16_t applicationForMimeType(std::string_view mimeType, DesktopApplication& application);
// The first installed application, in the order of the data folders and then of the entries' names,
// whose entry lists the MIME type in its MimeType, whether or not the entries' cache knows it: where no
// list or cache names one, xdg-mime falls back to such an entry as the type's default.
std::int16_t applicationOfferingMimeType(std::string_view mimeType, DesktopApplication& application);
// The Name of the first desktop entry whose Exec line runs this program (the same file, links
// followed), in the order of the data folders and then of the entries' names.
std::int16_t friendlyNameOfProgram(std::string_view executablePath, std::string& name);

}  // namespace platform
