#include "platform/process/WorkerFolder.h"

#include <dirent.h>
#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <string_view>

#include "platform/files/FolderStream.h"
#include "platform/files/ReachedParent.h"

namespace platform {

int makeWorkerFolder(const std::string& parent, HeldFolder& folder) {
    return folder.make(parent, "jobs-");
}

bool makeWorkerSubfolder(const std::string& path) {
    const ReachedParent at(path);
    return at.error() == 0 && ::mkdirat(at.folder(), at.name(), 0700) == 0;
}

std::string readWorkerFile(const std::string& path) {
    std::ifstream stream(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
}

std::vector<std::string> workerFolderFiles(const std::string& path) {
    std::vector<std::string> found;
    DIR* folder = openFolderStream(path);
    if (folder == nullptr) return found;
    while (const dirent* entry = ::readdir(folder)) {
        const std::string_view name = entry->d_name;
        struct stat status {};
        // Links are followed, as reading the file follows them.
        if (name == "." || name == ".." || ::fstatat(::dirfd(folder), entry->d_name, &status, 0) != 0) continue;
        if (S_ISREG(status.st_mode)) found.push_back(path + std::string(name));
    }
    ::closedir(folder);
    return found;
}

}  // namespace platform
