#pragma once
// A folder as the file record (FileSpec.h) and every other PascalWString folder hold it: its path with
// the separator when that fits, otherwise the short text of the folder held by descriptor
// ("/proc/self/fd/<n>/", platform/files/HeldFolders.h) for as long as the innermost held-folder scope
// lasts. Either names the same folder to the system; only a person is told otherwise, by toldPath.
#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/text/PascalWString.h"

// Answers 0, or the code of why the folder could not be held (206 with no scope open).
std::int16_t recordFolderOf(std::u16string_view folderPath, PascalWString& folder);

// The path as a person knows it: a held folder's text at its start becomes the folder's whole path.
std::u16string toldPath(std::u16string_view path);
// The same for a folder and a name.
std::u16string toldPath(const PascalWString& folder, const PascalWString& name);
