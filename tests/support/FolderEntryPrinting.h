#pragma once
// Folder entries (platform/files/FolderEntry.h) printed by name and kind in a failed expectation.
#include <ostream>

#include "platform/files/FolderEntry.h"

namespace platform {

inline void PrintTo(const FolderEntry& entry, std::ostream* out) {
    static const char* const kinds[] = {"file", "folder", "symbolic link", "FIFO", "other"};
    *out << '"' << entry.name << "\" (" << kinds[static_cast<int>(entry.kind)] << ')';
}

}  // namespace platform
