#include "platform/process/WorkerFolder.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <iterator>
#include <system_error>

namespace platform {

std::string makeWorkerFolder(const std::string& parent) {
    std::string pattern = parent + "jobs-XXXXXX";
    std::vector<char> writable(pattern.begin(), pattern.end());
    writable.push_back('\0');
    if (::mkdtemp(writable.data()) == nullptr) return {};
    return std::string(writable.data()) + "/";
}

bool makeWorkerSubfolder(const std::string& path) {
    return ::mkdir(path.c_str(), 0700) == 0;
}

std::string readWorkerFile(const std::string& path) {
    std::ifstream stream(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
}

bool removeFileMadeSince(const std::string& path, std::int64_t sinceNanoseconds) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
    const std::int64_t changed = static_cast<std::int64_t>(info.st_ctim.tv_sec) * 1'000'000'000LL + info.st_ctim.tv_nsec;
    if (changed < sinceNanoseconds - kFileStampCoarseness) return false;
    return ::unlink(path.c_str()) == 0;
}

bool removeFileOfIdentity(const std::string& path, const ItemIdentity& identity) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
    if (static_cast<std::uint64_t>(info.st_dev) != identity.device || static_cast<std::uint64_t>(info.st_ino) != identity.inode)
        return false;
    return ::unlink(path.c_str()) == 0;
}

std::vector<std::string> workerFolderFiles(const std::string& path) {
    std::vector<std::string> found;
    std::error_code failure;
    for (const auto& entry : std::filesystem::directory_iterator(path, failure)) {
        if (entry.is_regular_file(failure)) found.push_back(entry.path().string());
    }
    return found;
}

void removeWorkerFolder(const std::string& path) {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
}

}  // namespace platform
