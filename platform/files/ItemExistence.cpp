#include "platform/files/ItemExistence.h"

namespace platform {
namespace {

enum class Found { nothing, folder, other };

Found whatIsAt(const NativePath& path) {
    ItemInfo info;
    if (queryItem(path, info) != 0) return Found::nothing;
    return info.isFolder ? Found::folder : Found::other;
}

}  // namespace

bool itemExists(const NativePath& path) {
    return whatIsAt(path) != Found::nothing;
}

bool folderExists(const NativePath& path) {
    return whatIsAt(path) == Found::folder;
}

bool nonFolderExists(const NativePath& path) {
    return whatIsAt(path) == Found::other;
}

}  // namespace platform
