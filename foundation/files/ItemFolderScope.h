#pragma once
// While one file a walk found is detected, read and converted, the file objects made for it on this
// thread reach its folder through the handle the walk holds, not through the folder's path again: the
// importers and detection name files by their name and folder texts (their protocol), and every such
// object made for a path in that folder, or below it (the parts of an unpacked package), goes through the
// handle. So a folder renamed or swapped for a link while the batch runs is read from where the walk
// found it, or not at all.
//
// A scope belongs to the thread that opens it and lasts as long as the object; scopes nest, the innermost
// deciding. A record without a held folder opens a scope that changes nothing.
#include <string_view>

#include "foundation/files/FileSpec.h"
#include "foundation/text/PascalWString.h"

class ItemFolderScope {
public:
    explicit ItemFolderScope(const FileSpec& item);
    ~ItemFolderScope();
    ItemFolderScope(const ItemFolderScope&) = delete;
    ItemFolderScope& operator=(const ItemFolderScope&) = delete;

private:
    const platform::FolderHandle* held;
    PascalWString folder;
    const ItemFolderScope* outer;

    friend const platform::FolderHandle* heldFolderFor(std::u16string_view folder, std::u16string_view& below);
};

// The folder handle through which a file object of `folder` is reached on this thread, with the names
// from that folder down to `folder` in `below` (empty for the held folder itself); null where no open
// scope takes `folder` in.
const platform::FolderHandle* heldFolderFor(std::u16string_view folder, std::u16string_view& below);
