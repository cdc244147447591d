#pragma once
// A file that no name in any folder reaches: it holds bytes of a user's document that must not outlive
// the process, whatever ends it (a SIGKILL included), such as a decrypted package or spooled standard
// input. It is made in a folder without a name (O_TMPFILE); where the file system has no unnamed files, it
// is made under a hidden name that is removed at once. No other user can open it (mode 0600).
//
// The process (and its children, by the process's number) reaches it through its table of open files,
// "/proc/<pid>/fd/<n>", for code that opens files by path.
#include <string>

#include "platform/files/FolderHandle.h"

namespace platform {

// The descriptor of a new unnamed file in `folder` (ending in '/'), open for reading and writing and closed
// on exec; -1 with errno set when it cannot be made.
int openUnnamedFile(const std::string& folder);

// The unnamed file alone (O_TMPFILE) with that mode before the umask, which a link may later name: -1 with
// errno set when it cannot be made, and `unsupported` true when the folder's file system makes no unnamed
// files (the caller then makes the file under a name of its own).
int openWithoutName(const std::string& folder, unsigned mode, bool& unsupported);
// The same in the folder a handle holds.
int openWithoutName(const FolderHandle& folder, unsigned mode, bool& unsupported);

// Tests make every folder refuse unnamed files, as some file systems (network and user-space ones) do, so
// that the named fallback of each caller runs on any machine; false ends the refusal.
void refuseUnnamedFilesForTesting(bool refuse);

// The path by which this process reaches an open descriptor: "/proc/self/fd/<n>", or with `forChildren`,
// "/proc/<pid>/fd/<n>", which the process's children may open as well.
std::string pathOfOpenFile(int descriptor, bool forChildren = false);

}  // namespace platform
