#pragma once
// A path given to convert (an argument, a dropped item) that cannot become an item of the batch: told
// with its reason, the one most met being a path longer than the program holds, which is refused whole
// and never cut.
#include <cstdint>
#include <string>

#include "foundation/CFail.h"

// "Could not take '<shown>' as a file to convert: <reason>.", shown as every file name is. The reason
// of a path too long names what is too long in `fullPath` (the path joined from the working folder),
// which is what the limit applies to.
std::u16string untakenPathText(const std::string& shown, const std::string& fullPath, std::int16_t code);
// The text for a path given whole (a dropped item).
void reportUntakenPath(const std::string& path, std::int16_t code);
// The reason of an argument that names a file with a '/' after it, as a folder.
std::u16string notAFolderText(const std::string& shown);
// The failure of a path not taken, of its kind (nameNotTaken), with the reason alone that
// untakenPathText tells after the name; and that of a file named as a folder.
CFail untakenPathFailure(const std::string& fullPath, std::int16_t code, std::int32_t line);
CFail notAFolderFailure(std::int32_t line);
