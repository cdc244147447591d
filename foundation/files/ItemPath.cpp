#include "foundation/files/ItemPath.h"

#include "foundation/encoding/WideApiFlag.h"
#include "platform/files/FileName.h"

std::u16string itemPathText(const PascalWString& name, const PascalWString& folder) {
    std::u16string path(folder.view());
    path += name.view();
    return path;
}

platform::NativePath nativeItemPath(const PascalWString& name, const PascalWString& folder) {
    const std::u16string path = itemPathText(name, folder);
    if (useWideApi == 1) return platform::NativePath::fromWide(path);
    return platform::NativePath::fromNarrow(platform::fileNameToBytes(path));
}
