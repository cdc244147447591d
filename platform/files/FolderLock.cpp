#include "platform/files/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

#include "platform/files/ReachedParent.h"

namespace platform {
namespace {
// How long a lock another program holds is waited for, and how often it is asked for again.
constexpr std::chrono::milliseconds kLongestWait{3000};
constexpr std::chrono::milliseconds kAskAgainAfter{10};

bool lockedWithin(int handle, std::chrono::milliseconds longest) {
    const auto deadline = std::chrono::steady_clock::now() + longest;
    for (;;) {
        if (::flock(handle, LOCK_EX | LOCK_NB) == 0) return true;
        if (errno != EWOULDBLOCK && errno != EINTR) return false;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(kAskAgainAfter);
    }
}

}  // namespace

FolderLock::FolderLock(const NativePath& folder) {
    if (folder.problem() != 0) return;
    const ReachedParent at(folder);
    if (at.error() != 0) return;
    const int opened = ::openat(at.folder(), at.name(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (opened < 0) return;
    if (lockedWithin(opened, kLongestWait)) {
        handle = opened;
    } else {
        ::close(opened);
    }
}

FolderLock::~FolderLock() {
    // Closing the only handle gives the lock back.
    if (handle != kNoFile) ::close(handle);
}

}  // namespace platform
