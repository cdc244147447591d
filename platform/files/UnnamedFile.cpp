/*
 * Makes files that have no directory entry and builds the /proc path that opens them again. Both
 * openWithoutName forms end in openUnnamedAt, which reports through `unsupported` whether the file
 * system lacks such files or the call failed for another reason. openUnnamedFile reads that flag
 * and falls back to a named file that it unlinks at once. A process-wide atomic switch, read
 * before each attempt, forces the same fallback.
 */
#include "platform/files/UnnamedFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

#include "platform/files/FileSystem.h"
#include "platform/files/ReachedParent.h"
#include "platform/files/UniqueName.h"

namespace platform {

namespace {
std::atomic<bool> unnamedFilesRefused{false};

// Whether a test makes every folder refuse unnamed files now (refuseUnnamedFilesForTesting).
bool unnamedFilesRefusedHere(bool& unsupported) {
    if (!unnamedFilesRefused.load()) return false;
    unsupported = true;
    errno = EOPNOTSUPP;
    return true;
}

// The unnamed file in the folder `name` names inside `at`; `unsupported` where its file system makes none.
int openUnnamedAt(int at, const char* name, unsigned mode, bool& unsupported) {
    const int descriptor = ::openat(at, name, O_TMPFILE | O_RDWR | O_CLOEXEC, static_cast<mode_t>(mode));
    // errno means something only after a failed openat, so the descriptor is tested first. Other
    // errors, such as EACCES or ENOSPC, leave the flag false, and openUnnamedFile then reports
    // them instead of trying a named file.
    unsupported = descriptor < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL);
    return descriptor;
}
}  // namespace

void refuseUnnamedFilesForTesting(bool refuse) {
    unnamedFilesRefused.store(refuse);
}

int openWithoutName(const std::string& folder, unsigned mode, bool& unsupported) {
    unsupported = false;
    if (const int refused = refusedCreationIn(folder)) {
        errno = refused;
        return -1;
    }
    if (unnamedFilesRefusedHere(unsupported)) return -1;
    const ReachedParent at(folder);
    if (at.error() != 0) {
        errno = at.error();
        return -1;
    }
    return openUnnamedAt(at.folder(), at.name(), mode, unsupported);
}

int openWithoutName(const FolderHandle& folder, unsigned mode, bool& unsupported) {
    unsupported = false;
    if (unnamedFilesRefusedHere(unsupported)) return -1;
    // "." resolves to the held folder itself, so no path is looked up again.
    return openUnnamedAt(folder.descriptor(), ".", mode, unsupported);
}

int openUnnamedFile(const std::string& folder) {
    bool unsupported = false;
    const int descriptor = openWithoutName(folder, 0600, unsupported);
    if (!unsupported) return descriptor;
    std::string name = folder + ".Vostrandimeko unnamed XXXXXX";
    int named = -1;
    if (const int error = makeUniqueFile(name, named); error != 0) {
        errno = error;
        return -1;
    }
    const ReachedParent at(name);
    if (at.error() == 0) ::unlinkat(at.folder(), at.name(), 0);
    return named;
}

std::string pathOfOpenFile(int descriptor, bool forChildren) {
    // In a child "self" would mean the child, so it needs this process's number: descriptor 5 of
    // process 812 gives "/proc/812/fd/5".
    const std::string process = forChildren ? std::to_string(::getpid()) : std::string("self");
    return "/proc/" + process + "/fd/" + std::to_string(descriptor);
}

}  // namespace platform
