/*
 * Opens the file only to ask for its size, and answers the message when that size is zero.
 */
#include "engine/translators/EmptyFileReason.h"

#include <cstdint>

#include "foundation/files/CFile.h"
#include "foundation/files/FileSpec.h"
#include "foundation/text/TextFormat.h"
#include "resources/UIStringIds.h"

std::u16string emptyFileReason(const FileSpec& file) {
    CFile item(file.name, file.folder, kAnyFileCode, kAnyFileCode, 1, 0, kGenericRead, 0);
    if (item.isFolder() || item.open() != 0) return {};
    std::uint64_t size = 0;
    // A failed size query also answers empty text.
    if (item.getFullSize(size) != 0 || size != 0) return {};
    return formatUniResourceToString(uistring::kEmptyFileReason);
}
