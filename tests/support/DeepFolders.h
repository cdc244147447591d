#pragma once
// Folder trees deeper than the system takes in one path (4,096 bytes), made, read and removed one folder
// at a time from the working folder, which no whole-path call (std::filesystem among them) can do.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

namespace testsupport {

// Runs `work` with the working folder at the end of base/components..., made as it goes; the working
// folder is put back after. False when a folder could not be made or entered.
inline bool inDeepFolder(const std::string& base, const std::vector<std::string>& components,
                         const std::function<void()>& work) {
    const int back = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    bool reached = back >= 0 && ::chdir(base.c_str()) == 0;
    for (const std::string& component : components) {
        if (!reached) break;
        ::mkdir(component.c_str(), 0755);
        reached = ::chdir(component.c_str()) == 0;
    }
    if (reached) work();
    if (back >= 0) {
        reached = ::fchdir(back) == 0 && reached;
        ::close(back);
    }
    return reached;
}

// Removes everything inside the folder `parent` holds as `name`, by handles, then the folder itself.
inline void removeTreeAt(int parent, const char* name) {
    const int folder = ::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder < 0) {
        ::unlinkat(parent, name, 0);
        return;
    }
    if (DIR* listing = ::fdopendir(::dup(folder))) {
        std::vector<std::string> entries;
        while (const dirent* entry = ::readdir(listing)) {
            const std::string entryName = entry->d_name;
            if (entryName != "." && entryName != "..") entries.push_back(entryName);
        }
        ::closedir(listing);
        for (const std::string& entry : entries) removeTreeAt(folder, entry.c_str());
    }
    ::close(folder);
    ::unlinkat(parent, name, AT_REMOVEDIR);
}

// Removes a tree however deep it goes.
inline void removeDeepTree(const std::string& path) {
    removeTreeAt(AT_FDCWD, path.c_str());
}

}  // namespace testsupport
