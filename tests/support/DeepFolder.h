#pragma once
// A chain of folders inside a test's temporary folder, as deep as a test needs, past the PATH_MAX (4096
// bytes) a path the system takes in one call may have. It is made and removed through folder handles
// (mkdirat, openat, unlinkat), since neither the shell nor std::filesystem reaches that deep, and so that
// the code under test is never what cleans up after its own test.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace testsupport {

// Removes `name` from the open folder `folder`, and a folder's entries first, by handles; links are
// removed, never followed.
inline void removeByHandle(int folder, const std::string& name) {
    if (::unlinkat(folder, name.c_str(), 0) == 0 || errno != EISDIR) return;
    const int inner = ::openat(folder, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (inner >= 0) {
        std::vector<std::string> names;
        if (DIR* entries = ::fdopendir(::fcntl(inner, F_DUPFD_CLOEXEC, 0))) {
            while (const dirent* entry = ::readdir(entries)) {
                const std::string entryName = entry->d_name;
                if (entryName != "." && entryName != "..") names.push_back(entryName);
            }
            ::closedir(entries);
        }
        for (const std::string& inside : names) removeByHandle(inner, inside);
        ::close(inner);
    }
    ::unlinkat(folder, name.c_str(), AT_REMOVEDIR);
}

// Removes a tree however deep it goes, named by its path.
inline void removeDeepTree(const std::string& path) {
    removeByHandle(AT_FDCWD, path);
}

// Runs `work` with the working folder at the end of base/components..., made as it goes (names chosen by
// the caller, where DeepFolder chooses its own); the working folder is put back after. False when a folder
// could not be made or entered.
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

class DeepFolder {
public:
    // Folders inside `parent` (a folder's path ending in '/') until the innermost one's path, ending in
    // '/', is exactly `length` bytes long; each name is at most 200 bytes.
    DeepFolder(const std::string& parent, std::size_t length) : folder(parent) {
        if (length < parent.size() + 2) throw std::invalid_argument("a deep folder shorter than its parent");
        top = ::open(parent.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (top < 0) throw std::runtime_error("cannot open the parent of a deep folder");
        try {
            makeChain(length - parent.size());
        } catch (...) {
            removeChain();
            throw;
        }
    }
    ~DeepFolder() { removeChain(); }
    DeepFolder(const DeepFolder&) = delete;
    DeepFolder& operator=(const DeepFolder&) = delete;

    // The innermost folder's path, ending in '/'.
    const std::string& path() const { return folder; }
    std::size_t depth() const { return names.size(); }
    // The path of the folder `levels` below the parent (1: the chain's first), ending in '/'.
    std::string pathAt(std::size_t levels) const {
        std::size_t end = folder.size();
        for (std::size_t level = names.size(); level > levels; --level) end -= names[level - 1].size() + 1;
        return folder.substr(0, end);
    }

private:
    void makeChain(std::size_t bytes) {
        int at = top;
        for (std::size_t left = bytes; left > 0;) {
            // The last two names share what is left, so that none is empty.
            const std::size_t size = left > 402 ? 201 : left > 201 ? left / 2 : left;
            const std::string name(size - 1, static_cast<char>('a' + names.size() % 26));
            const bool made = ::mkdirat(at, name.c_str(), 0777) == 0;
            if (made) names.push_back(name);
            const int inner = made ? ::openat(at, name.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC) : -1;
            if (at != top) ::close(at);
            if (inner < 0) throw std::runtime_error("cannot make a deep folder");
            at = inner;
            folder += name + "/";
            left -= size;
        }
        if (at != top) ::close(at);
    }

    void removeChain() {
        if (!names.empty()) removeByHandle(top, names.front());
        ::close(top);
    }

    std::string folder;
    std::vector<std::string> names;
    int top = -1;
};

}  // namespace testsupport
