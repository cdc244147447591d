#pragma once
// Opens a folder by its name inside another folder's handle, never through a symbolic link and never out
// of that folder: the one step of every walk below a held folder (FolderHandle.h, ReachedParent.h). A
// folder swapped for a link to somewhere else, while a run was between listing it and going into it, is
// refused rather than followed.
//
// Where the kernel has openat2 (Linux 5.6 on), the name is resolved with RESOLVE_BENEATH and
// RESOLVE_NO_SYMLINKS, so that the kernel itself refuses a link, a way up and a /proc "magic" link. Where
// it answers ENOSYS (an older kernel) or EPERM (a seccomp filter written before openat2 existed), openat
// with O_NOFOLLOW does the same for the one name, ".." being refused here before the call.
//
// The system's own answers stay, made plain in two cases: a symbolic link is told as ELOOP (O_DIRECTORY
// with O_NOFOLLOW answers ENOTDIR for it), anything else that is no folder as ENOTDIR; ".." answers EXDEV
// as RESOLVE_BENEATH does. No memory is asked for (ReachedParent.h's walk runs where the heap may be
// locked).
#include <string_view>

namespace platform {

// The folder `name` names in the folder open as `parent`, opened with `access` (O_PATH, or O_RDONLY with
// O_NONBLOCK where it is to be read) and closed on exec; -1 with errno set when it cannot be. `name` is one
// name, trailing separators allowed ("sub/"); "." is `parent` itself; a separator inside it is EINVAL.
int openUnfollowedFolder(int parent, std::string_view name, int access);

// Tests make openat2 answer ENOSYS as an older kernel does, so that the openat way runs on any system;
// false puts openat2 back.
void refuseOpenat2ForTesting(bool refuse);

}  // namespace platform
