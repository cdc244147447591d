#pragma once
// The file-system steps a command-line run takes around its conversions: standard input kept in a file
// no name reaches, private work folders beside an output's destination, outputs renamed into place with
// or without replacing what stands there, and a finished output copied to standard output. Paths are
// bytes, as the system takes them. Each answers 0 or the system's errno.
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// Standard input read whole into a file of the folder that has no name (O_TMPFILE, or a name removed at
// once where the file system has no unnamed files), so that it goes with the process however the process
// ends; no other user can open it. `path` names it through the process's table of open files
// ("/proc/<pid>/fd/<n>"), which the process's own children may open too.
struct SpooledInput {
    int descriptor = -1;
    std::string path;
    std::uint64_t bytes = 0;
    int error = 0;
};
SpooledInput spoolStandardInput(const std::string& folder);
// Reads up to `count` bytes of the spooled input at `offset`.
std::string readSpooledBytes(const SpooledInput& input, std::uint64_t offset, std::size_t count);
void closeSpooledInput(SpooledInput& input);
// Makes a symbolic link at `path` to `target`: a name with the extension an importer goes by, leading
// to the spooled input.
int makeSymbolicLink(const std::string& target, const std::string& path);

// Makes a folder only this user may enter, hidden, inside `parent` (ending in '/'); answers its path,
// ending in '/', or empty with `error` set.
std::string makePrivateWorkFolder(const std::string& parent, int& error);
// Removes a folder and everything in it (links are removed, never followed).
void removeFolderTree(const std::string& path);
// Makes the folder and every missing folder above it.
int makeFolders(const std::string& path);
// Whether this user may write in the folder: 0, or the errno that says why not.
int folderWritable(const std::string& path);

// Renames `from` to `to` where nothing stands at `to` (EEXIST otherwise), in one step.
int renameWithoutReplacing(const std::string& from, const std::string& to);
// Renames `from` over whatever file stands at `to`, in one step; a folder at `to` is replaced by moving
// it aside first and removing it once `from` is in place.
int renameReplacing(const std::string& from, const std::string& to);
// The files of a folder in the order they were put in place (by their change time, then name): a
// workbook's sheets, which their export puts in place in the workbook's order.
std::vector<std::string> filesInOrderPlaced(const std::string& folder);
// Copies the file's bytes to standard output.
int copyFileToStandardOutput(const std::string& path);

}  // namespace platform
