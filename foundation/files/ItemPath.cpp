/*
 * Joins folder and name into the path given to the system. A folder covered by the thread's open
 * scope is reached through its handle; otherwise the whole text is passed on, wide or as bytes.
 */
#include "foundation/files/ItemPath.h"

#include "foundation/encoding/WideApiFlag.h"
#include "foundation/files/ItemFolderScope.h"
#include "platform/files/FileName.h"

std::u16string itemPathText(const PascalWString& name, const PascalWString& folder) {
    std::u16string path(folder.view());
    path += name.view();
    return path;
}

platform::NativePath nativeItemPath(const PascalWString& name, const PascalWString& folder) {
    std::u16string_view below;
    // This comes before the useWideApi choice, so below a held folder the names go as bytes
    // whatever that flag says.
    if (const platform::FolderHandle* held = heldFolderFor(folder.view(), below)) return nativeItemPathBelow(*held, below, name);
    const std::u16string path = itemPathText(name, folder);
    if (useWideApi == 1) return platform::NativePath::fromWide(path);
    return platform::NativePath::fromNarrow(platform::fileNameToBytes(path));
}

platform::NativePath nativeItemPathBelow(const platform::FolderHandle& held, std::u16string_view below,
                                         const PascalWString& name) {
    std::u16string names(below);
    names += name.view();
    return platform::NativePath::below(held, platform::fileNameToBytes(names));
}
