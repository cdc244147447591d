#pragma once
// Folders whose paths are longer than the program's path texts hold (255 units), reached through a
// descriptor this process keeps open on each: the folder's text becomes "/proc/self/fd/<n>/", which the
// system resolves to that very folder however long its own path is, so a file in it is named by a short
// folder text and its own name. A folder below a held one is named from it ("/proc/self/fd/<n>/sub/"),
// until that text too is long and the deeper folder is held in turn: depth never adds up to a limit.
//
// What is held belongs to the innermost open HeldFolderScope (a run, a batch, one worker's file) and is
// closed with it; with no scope open nothing is held, and the folder is refused as too long, as it was
// before. The path each held folder stands for is kept beside it, so that messages, the log and the
// report name the folder whole (toldPathBytes), never by its descriptor.
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

class HeldFolderScope {
public:
    HeldFolderScope();
    ~HeldFolderScope();
    HeldFolderScope(const HeldFolderScope&) = delete;
    HeldFolderScope& operator=(const HeldFolderScope&) = delete;
};

// Holds the folder at `path` (bytes of any length, absolute or from the working folder; a held text at
// its start is followed) in the innermost open scope, and answers its text "/proc/self/fd/<n>/" in `text`.
// A folder held already in that scope answers the same text. Answers 0; 206 with no scope open; otherwise
// the system's code for the component that could not be reached (2, 3, 5, 20, ...).
std::int16_t holdFolder(std::string_view path, std::string& text);
// The same for a folder told by another path than the one it is reached by now: a folder made under a
// hidden name and renamed to `told` once whole (the descriptor follows the folder through the rename).
std::int16_t holdFolderToldAs(std::string_view path, std::string_view told, std::string& text);

// The path a text names, with a held folder's text at its start replaced by the path it was held for;
// any other text as it is.
std::string toldPathBytes(std::string_view path);

// The number of folders held now in every open scope (tests).
std::size_t heldFolderCount();

}  // namespace platform
