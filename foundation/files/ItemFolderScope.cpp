#include "foundation/files/ItemFolderScope.h"

namespace {
thread_local const ItemFolderScope* innermost = nullptr;
}  // namespace

ItemFolderScope::ItemFolderScope(const FileSpec& item) : held(item.heldFolder), folder(item.folder), outer(innermost) {
    innermost = this;
}

ItemFolderScope::~ItemFolderScope() {
    innermost = outer;
}

const platform::FolderHandle* heldFolderFor(std::u16string_view folder, std::u16string_view& below) {
    const ItemFolderScope* scope = innermost;
    if (scope == nullptr || scope->held == nullptr) return nullptr;
    const std::u16string_view heldText = scope->folder.view();
    // The held folder's text ends in its separator: a folder below it starts with the whole of it.
    if (heldText.empty() || !folder.starts_with(heldText)) return nullptr;
    below = folder.substr(heldText.size());
    return scope->held;
}
