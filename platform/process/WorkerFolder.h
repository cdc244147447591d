#pragma once
// The private folder where the workers of a run of several jobs leave what each tells its parent (its
// standard output and error, its account, its log), one subfolder a file. Plain bytes in and out: these
// files are the program's own, read back by the program that asked for them.
#include <string>
#include <vector>

namespace platform {

// Makes a new folder of the user's only, "jobs-XXXXXX" inside `parent` (which ends in '/'); answers its
// path ending in '/', or empty when it cannot be made.
std::string makeWorkerFolder(const std::string& parent);
// Makes a folder inside one of those; false when it cannot be made.
bool makeWorkerSubfolder(const std::string& path);
// The whole file, or empty when it cannot be read.
std::string readWorkerFile(const std::string& path);
// Writes the bytes as the whole file, which appears whole or not at all (written under another name and
// renamed); false when they could not all be written.
bool writeWorkerFile(const std::string& path, const std::string& bytes);
// Whether the file is there.
bool workerFileExists(const std::string& path);
// The paths of the files in the folder (which ends in '/'), in no order.
std::vector<std::string> workerFolderFiles(const std::string& path);
// Removes the folder and everything in it.
void removeWorkerFolder(const std::string& path);

}  // namespace platform
