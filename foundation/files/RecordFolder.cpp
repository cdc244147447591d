/*
 * Stores a folder path in a PascalWString, swapping one that is too long for a held folder's short
 * text, which toldPath maps back for display.
 */
#include "foundation/files/RecordFolder.h"

#include "platform/files/FileName.h"
#include "platform/files/HeldFolders.h"

std::int16_t recordFolderOf(std::u16string_view folderPath, PascalWString& folder) {
    std::u16string path(folderPath);
    // Names are later appended with nothing between, so "/a" becomes "/a/"; an empty path becomes
    // "/".
    if (path.empty() || path.back() != u'/') path += u'/';
    if (fitsInPascal(static_cast<std::int32_t>(path.size()))) {
        folder = makePascal(path);
        return 0;
    }
    std::string held;
    // A failure returns before folder is assigned, so the caller's value stays as it was.
    if (const std::int16_t code = platform::holdFolder(platform::fileNameToBytes(path), held); code != 0) return code;
    folder = makePascal(platform::fileNameFromBytes(held));
    return 0;
}

std::u16string toldPath(std::u16string_view path) {
    if (!path.starts_with(u"/proc/")) return std::u16string(path);
    return platform::fileNameFromBytes(platform::toldPathBytes(platform::fileNameToBytes(path)));
}

std::u16string toldPath(const PascalWString& folder, const PascalWString& name) {
    std::u16string path(folder.view());
    path += name.view();
    return toldPath(path);
}
