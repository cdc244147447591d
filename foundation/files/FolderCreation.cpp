#include "foundation/files/FolderCreation.h"

#include "foundation/CFail.h"
#include "platform/process/SystemError.h"

std::int16_t createFolderAt(const platform::NativePath& path) {
    platform::ItemInfo info;
    const std::int16_t query = platform::queryItem(path, info);
    if (query == result::kSuccess) return info.isFolder ? result::kSuccess : result::kFileBlocksFolder;
    const std::int16_t created = platform::createFolder(path);
    // Another program (a second run started at the same moment) may make it between the look and the
    // creation: a folder standing there now is what was asked for.
    if (created == platform::error::kAlreadyExists && platform::queryItem(path, info) == result::kSuccess) {
        return info.isFolder ? result::kSuccess : result::kFileBlocksFolder;
    }
    return created;
}
