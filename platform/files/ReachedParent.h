#pragma once
// The folder that holds a path's last name, reached for the system's *at calls (openat, mkdirat,
// unlinkat, …), so that a path of any length works.
//
// The system takes a path of fewer than PATH_MAX (4096) bytes in one call; a folder tree may be deeper
// than that. A path that long is walked from its start one component at a time, each an openat of a
// folder handle (O_PATH) from the one before, which is how the system itself reads a path: symbolic links
// on the way are followed, ".." goes up from the folder it is met in (a link's target, not the text
// before it), an absolute path starts at "/", a relative one at the working folder. The call is then made
// on the last name inside the folder so reached. A shorter path is handed to the call as it is, with
// AT_FDCWD: the common case costs no system call more than a plain call would.
//
// The last name is the rest of the path after its last separator, trailing separators included ("a/b/"
// gives "b/"), so the call sees it as it would have seen the whole path. A name of more than 255 bytes on
// the way fails with ENAMETOOLONG, as the system answers it.
//
// A path below a held folder (NativePath.h) is walked from that folder's handle, however short, one name
// at a time and never through a symbolic link (UnfollowedFolder.h): a link on the way fails with ELOOP, a
// way up with EXDEV. A single name is handed to the call with the held folder's own descriptor, which
// costs no system call.
//
// No memory is asked for: the last resort that removes files in progress (InProgressFiles.h) uses this
// while another thread may hold the heap's lock.
#include <cstddef>
#include <string>

#include "platform/files/NativePath.h"

namespace platform {

class ReachedParent {
public:
    // `path` must outlive this object unchanged: name() points into it.
    explicit ReachedParent(const std::string& path) : ReachedParent(path.c_str(), path.size()) {}
    ReachedParent(const std::string&&) = delete;
    // `path` is `length` bytes followed by a 0.
    ReachedParent(const char* path, std::size_t length);
    // `path` must outlive this object unchanged, and its held folder with it.
    explicit ReachedParent(const NativePath& path);
    ReachedParent(const NativePath&&) = delete;
    ~ReachedParent();
    ReachedParent(const ReachedParent&) = delete;
    ReachedParent& operator=(const ReachedParent&) = delete;

    // 0, or the errno of the folder on the way that could not be reached, which the call answers instead.
    int error() const { return failure; }
    // The folder to hand to the *at call: AT_FDCWD for a short path, a handle of the folder for a long one
    // or one below a held folder (-1 when it could not be reached, so that a call made regardless fails
    // with EBADF).
    int folder() const { return handle; }
    // The name to hand with it: the whole path when it is short.
    const char* name() const { return last; }

private:
    void walkTo(const char* path, std::size_t end);
    int openStep(const char* name, std::size_t size) const;

    int handle;
    const char* last;
    int failure = 0;
    bool belowHeldFolder = false;
    bool ownsHandle = false;  // the held folder's descriptor stays its own
};

// Whether the system takes the path in one call (it is shorter than PATH_MAX).
bool takenWhole(std::size_t pathLength);

}  // namespace platform
