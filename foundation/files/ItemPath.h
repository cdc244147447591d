#pragma once
// The path of an item named in a folder (a folder's text ends in the separator, Paths.h), as text and as
// the system is given it: the UTF-16 text where the program uses the system's wide calls (WideApiFlag.h),
// else the bytes of its file name (platform/files/FileName.h). Inside an ItemFolderScope, a folder the walk
// holds, or one below it, is reached through the handle, never by its path.
#include <string>
#include <string_view>

#include "foundation/text/PascalWString.h"
#include "platform/files/FileSystem.h"

std::u16string itemPathText(const PascalWString& name, const PascalWString& folder);
platform::NativePath nativeItemPath(const PascalWString& name, const PascalWString& folder);
// The item `name` in the folder `below` names inside the held folder (`below` empty, or names ending in '/').
platform::NativePath nativeItemPathBelow(const platform::FolderHandle& held, std::u16string_view below,
                                         const PascalWString& name);
