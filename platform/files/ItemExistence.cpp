#include "platform/files/ItemExistence.h"

#include "platform/files/TrailingSeparators.h"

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

bool namesNonFolderAsFolder(const std::string& path) {
    if (path.size() < 2 || path.back() != '/') return false;
    const std::string item = withoutTrailingSeparators(path);
    return item != "/" && nonFolderExists(NativePath::fromNarrow(item));
}

}  // namespace platform
