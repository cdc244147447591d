#include "platform/files/ReachedParent.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>

#include "platform/files/UnfollowedFolder.h"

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

ReachedParent::ReachedParent(const NativePath& path) : handle(AT_FDCWD), last(path.bytes().c_str()) {
    const std::string& bytes = path.bytes();
    if (path.isBelowFolder()) {
        belowHeldFolder = true;
        handle = path.base().descriptor();
    } else if (takenWhole(bytes.size())) {
        return;
    }
    const std::size_t start = lastNameStart(bytes.c_str(), bytes.size());
    last = bytes.c_str() + start;
    walkTo(bytes.c_str(), start);
}

ReachedParent::~ReachedParent() {
    if (ownsHandle && handle >= 0) ::close(handle);
}

int ReachedParent::openStep(const char* name, std::size_t size) const {
    if (belowHeldFolder) return openUnfollowedFolder(handle, {name, size}, O_PATH);
    if (size > NAME_MAX) {
        errno = ENAMETOOLONG;
        return -1;
    }
    char component[NAME_MAX + 1];
    std::memcpy(component, name, size);
    component[size] = '\0';
    return ::openat(handle, component, kFolderHandle);
}

// Opens every folder of path[0, end) in turn, each from the one before.
void ReachedParent::walkTo(const char* path, std::size_t end) {
    if (!belowHeldFolder && path[0] == '/') {
        handle = ::open("/", kFolderHandle);
        ownsHandle = handle >= 0;
        if (handle < 0) {
            failure = errno;
            return;
        }
    }
    std::size_t at = 0;
    while (at < end) {
        const char* found = static_cast<const char*>(std::memchr(path + at, '/', end - at));
        const std::size_t stop = found != nullptr ? static_cast<std::size_t>(found - path) : end;
        const std::size_t size = stop - at;
        const bool here = size == 0 || (size == 1 && path[at] == '.');  // "a//b" and "a/./b" stay in a
        if (!here) {
            const int next = openStep(path + at, size);
            failure = next < 0 ? errno : 0;
            if (ownsHandle) ::close(handle);
            // A failed walk leaves no folder: a call that went on regardless fails (EBADF) rather than
            // reaching a name in the working folder.
            handle = next;
            ownsHandle = next >= 0;
            if (failure != 0) return;
        }
        at = stop + 1;
    }
}

}  // namespace platform
