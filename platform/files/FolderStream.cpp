#include "platform/files/FolderStream.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/files/ReachedParent.h"

namespace platform {

DIR* openFolderStream(const std::string& path) {
    // opendir opens a short path in one call; fdopendir would ask the system twice more for what that
    // call already set (its flags and close-on-exec), on every listing of every walk.
    if (takenWhole(path.size())) return ::opendir(path.c_str());
    const ReachedParent at(path);
    if (at.error() != 0) {
        errno = at.error();
        return nullptr;
    }
    const int descriptor = ::openat(at.folder(), at.name(), O_RDONLY | O_NONBLOCK | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) return nullptr;
    DIR* folder = ::fdopendir(descriptor);
    if (folder == nullptr) {
        const int failure = errno;
        ::close(descriptor);
        errno = failure;
    }
    return folder;
}

}  // namespace platform
