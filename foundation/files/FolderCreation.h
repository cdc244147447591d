#pragma once
// One folder made where the path says (the folders above it must stand), for CFile::createFolder and for
// the program's own folders, made from the top down (AppFolders.h).
#include <cstdint>

#include "platform/files/FileSystem.h"

// 0 when a folder stands at the path afterwards, made now or before; 20 (result::kFileBlocksFolder)
// when something else stands there, which is kept; otherwise the system's code.
std::int16_t createFolderAt(const platform::NativePath& path);
