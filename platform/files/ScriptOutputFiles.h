#pragma once
// The file-system steps a command-line run takes around its conversions: standard input kept in a file
// no name reaches and named in a private work folder, and a name given to what is whole without replacing
// what stands there (the output folders are made by FolderTree.h). Paths are bytes, as the system takes
// them. Each answers 0 or the system's errno.
#include <cstdint>
#include <string>

namespace platform {

// Standard input read whole into a file of the folder that has no name (O_TMPFILE, or a name removed at
// once where the file system has no unnamed files), so that it goes with the process however the process
// ends; no other user can open it. `path` names it through the process's table of open files
// ("/proc/<pid>/fd/<n>"), which the process's own children may open too. A request to end the run
// (platform/process/Interrupt.h) ends the reading, with EINTR, however long the input waits.
struct SpooledInput {
    int descriptor = -1;
    std::string path;
    std::uint64_t bytes = 0;
    int error = 0;
    bool unreadable = false;  // the error is standard input's own (a folder, a closed descriptor)
};
SpooledInput spoolStandardInput(const std::string& folder);
void closeSpooledInput(SpooledInput& input);
// Makes a symbolic link at `path` to `target`: the name the spooled input is converted by.
int makeSymbolicLink(const std::string& target, const std::string& path);

// Makes a folder only this user may enter, hidden, inside `parent` (ending in '/'); answers its path,
// ending in '/', or empty with `error` set. The process holds it (platform/files/HeldItems.h) for as long
// as it runs, and the making first removes those that killed runs left in `parent`.
std::string makePrivateWorkFolder(const std::string& parent, int& error);
// Whether this user may write in the folder: 0, or the errno that says why not.
int folderWritable(const std::string& path);

// Renames `from` to `to` where nothing stands at `to` (EEXIST otherwise), in one step.
int renameWithoutReplacing(const std::string& from, const std::string& to);

}  // namespace platform
