#include "platform/files/ReachedParent.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>

namespace platform {
namespace {

constexpr int kFolderHandle = O_PATH | O_DIRECTORY | O_CLOEXEC;

// Where the last name starts: after the last separator that has a name after it.
std::size_t lastNameStart(const char* path, std::size_t length) {
    std::size_t end = length;
    while (end > 0 && path[end - 1] == '/') --end;
    while (end > 0 && path[end - 1] != '/') --end;
    return end;
}

}  // namespace

bool takenWhole(std::size_t pathLength) {
    return pathLength < PATH_MAX;
}

ReachedParent::ReachedParent(const char* path, std::size_t length) : handle(AT_FDCWD), last(path) {
    if (takenWhole(length)) return;
    const std::size_t start = lastNameStart(path, length);
    last = path + start;
    walkTo(path, start);
}

ReachedParent::~ReachedParent() {
    if (handle >= 0) ::close(handle);
}

// Opens every folder of path[0, end) in turn, each from the one before.
void ReachedParent::walkTo(const char* path, std::size_t end) {
    if (path[0] == '/') {
        handle = ::open("/", kFolderHandle);
        if (handle < 0) {
            failure = errno;
            return;
        }
    }
    char component[NAME_MAX + 1];
    std::size_t at = 0;
    while (at < end) {
        const char* found = static_cast<const char*>(std::memchr(path + at, '/', end - at));
        const std::size_t stop = found != nullptr ? static_cast<std::size_t>(found - path) : end;
        const std::size_t size = stop - at;
        const bool here = size == 0 || (size == 1 && path[at] == '.');  // "a//b" and "a/./b" stay in a
        if (!here) {
            if (size > NAME_MAX) {
                failure = ENAMETOOLONG;
                return;
            }
            std::memcpy(component, path + at, size);
            component[size] = '\0';
            const int next = ::openat(handle, component, kFolderHandle);
            failure = next < 0 ? errno : 0;
            if (handle >= 0) ::close(handle);
            // A failed walk leaves no folder: a call that went on regardless fails (EBADF) rather than
            // reaching a name in the working folder.
            handle = next;
            if (failure != 0) return;
        }
        at = stop + 1;
    }
}

}  // namespace platform
