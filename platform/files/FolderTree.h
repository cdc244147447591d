#pragma once
// Folder trees made and removed whole: the output folders of a run and the folders above a settings
// file made where missing, a private work folder removed with everything in it, the folders an entry of
// ours made removed again. Paths are bytes, as the system takes them, and may be as long as the file
// system's folders go: past PATH_MAX each step is taken inside the folder before it (ReachedParent.h).
#include <string>

namespace platform {

// Makes the folder and every missing folder above it (0777 less the umask, as any new folder). Answers 0,
// or the errno of the step that failed (ENOTDIR when a file stands where a folder goes: it stays).
// `made`, when given, receives how many folders were made.
int makeFolders(const std::string& path, int* made = nullptr);
// Removes a folder and everything in it. Symbolic links inside are removed, never followed; a link or a
// file at `path` itself is removed as it is. What cannot be removed stays, without a word.
void removeFolderTree(const std::string& path);
// Removes the folder and then the folders above it, `count` in all, stopping at the first that holds
// anything (something put there since belongs to someone) or cannot go. The root is never removed.
void removeEmptyFoldersUpward(const std::string& folder, int count);

}  // namespace platform
