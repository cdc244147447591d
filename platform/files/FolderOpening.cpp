/*
 * Opens folders as handles: both calls that start from a held folder end in openFolder. It reaches
 * the parent, opens the last name in it and hands the descriptor to a FolderHandle. The output
 * handle is cleared before the path is checked, so a refused call leaves no earlier folder in it.
 */
#include "platform/files/FolderOpening.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <new>
#include <string>

#include "platform/files/OpenWithRaisedLimit.h"
#include "platform/files/ReachedParent.h"
#include "platform/files/UnfollowedFolder.h"
#include "platform/process/SystemError.h"

namespace platform {
namespace {

// A held folder's entry that is no folder, or a link, stands as another kind than the walk expects.
std::int16_t folderEntryRefusal(int errnoValue) {
    if (errnoValue == ELOOP || errnoValue == ENOTDIR) return errorWithCause(error::kKindChanged, errnoValue);
    return errorFromErrno(errnoValue);
}

int openReachedFolder(const NativePath& path, const ReachedParent& at) {
    if (path.isBelowFolder()) return openUnfollowedFolder(at.folder(), at.name(), O_PATH);
    return ::openat(at.folder(), at.name(), O_PATH | O_DIRECTORY | O_CLOEXEC);
}

}  // namespace

std::int16_t openFolder(const NativePath& path, FolderHandle& folder) {
    folder = FolderHandle();
    if (path.problem() != 0) return path.problem();
    const ReachedParent at(path);
    if (at.error() != 0) return errorFromErrno(at.error());
    const int opened = openWithRaisedLimit([&] { return openReachedFolder(path, at); });
    // Read errno before anything else can change it. Only below a held folder do ELOOP and ENOTDIR
    // mean a changed kind.
    if (opened < 0) return path.isBelowFolder() ? folderEntryRefusal(errno) : errorFromErrno(errno);
    try {
        // Until the handle is built nothing owns the descriptor, so a failed allocation must close
        // it here.
        folder = FolderHandle(opened);
    } catch (const std::bad_alloc&) {
        ::close(opened);
        return error::kNotEnoughMemory;
    }
    return 0;
}

std::int16_t openFolderBelow(const FolderHandle& parent, std::string_view names, FolderHandle& folder) {
    return openFolder(NativePath::below(parent, names), folder);
}

std::int16_t makeFolderBelow(const FolderHandle& parent, std::string_view name, FolderHandle& folder) {
    // Cleared before parent is looked at, so the two must be different objects.
    folder = FolderHandle();
    if (!parent.isOpen()) return error::kNotOpen;
    const std::string named(name);
    if (named.empty() || named == "." || named == ".." || named.find('/') != std::string::npos) return error::kInvalidName;
    // A new folder gets 0777 less the umask, as mkdir(1) makes it; one there already is taken as it is.
    if (::mkdirat(parent.descriptor(), named.c_str(), 0777) != 0 && errno != EEXIST) return errorFromErrno(errno);
    // EEXIST also stands for a file or link at the name; this open refuses those.
    return openFolderBelow(parent, named, folder);
}

}  // namespace platform
