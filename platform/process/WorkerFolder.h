#pragma once
// The private folder where the workers of a run of several jobs write their logs (when the run keeps
// one), a subfolder a worker, and the removal of what a dead worker left. Plain bytes in and out: these
// files are the program's own, read back by the program that asked for them.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/files/FileSystem.h"

namespace platform {

// Makes a new folder of the user's only, "jobs-XXXXXX" inside `parent` (which ends in '/'); answers its
// path ending in '/', or empty when it cannot be made.
std::string makeWorkerFolder(const std::string& parent);
// Makes a folder inside one of those; false when it cannot be made.
bool makeWorkerSubfolder(const std::string& path);
// The whole file, or empty when it cannot be read.
std::string readWorkerFile(const std::string& path);
// The file system stamps a change with a clock that may lag the precise one by a tick or so.
constexpr std::int64_t kFileStampCoarseness = 50'000'000;
// Removes the plain file at path when it was made (or last changed) since the time given (nanoseconds
// since the epoch): a name a dead worker said it would make, which it made, and not a file of that name
// that stood there before (the worker's attempt then failed). False when nothing was removed.
bool removeFileMadeSince(const std::string& path, std::int64_t sinceNanoseconds);
// Removes the plain file at path when it is the file of that identity: a dead worker's own, which it may
// have renamed away before another worker made a file of the same name. False when nothing was removed.
bool removeFileOfIdentity(const std::string& path, const ItemIdentity& identity);
// The paths of the files in the folder (which ends in '/'), in no order.
std::vector<std::string> workerFolderFiles(const std::string& path);
// Removes the folder and everything in it.
void removeWorkerFolder(const std::string& path);

}  // namespace platform
