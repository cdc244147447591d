#pragma once
// The folder the program was started in, against which relative paths on its command line are read.
#include <string>
#include <string_view>

namespace platform {

// The working folder ending in the separator; empty when the system cannot tell it.
std::string workingFolder();

// Whether the path starts at the root ("/..."), and so means the same from any working folder.
bool startsAtRoot(std::string_view path);
// The path as read from `folder` (the working folder, ending in the separator): a path that starts at
// the root as it is, any other joined to the folder ("" gives the folder itself). Text only, so a path
// of any length is joined alike; the trailing separators of a typed folder stay, as the user meant them.
std::string absolutePath(std::string_view path, std::string_view folder);

}  // namespace platform
