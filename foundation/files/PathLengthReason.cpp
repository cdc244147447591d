/*
 * Words the reason a name or path is too long, testing the name first, so an overlong name is
 * reported without its folder.
 */
#include "foundation/files/PathLengthReason.h"

#include "foundation/text/PascalWString.h"
#include "foundation/text/TextFormat.h"
#include "resources/UIStringIds.h"

namespace {
std::int32_t lengthOf(std::u16string_view text) {
    return static_cast<std::int32_t>(text.size());
}
}  // namespace

std::u16string pathTooLongReason(std::u16string_view folder, std::u16string_view name, bool isFolder) {
    if (!fitsInPascal(lengthOf(name))) {
        return formatUniResourceToString(isFolder ? uistring::kFolderNameLongerThanHeld : uistring::kNameLongerThanHeld,
                                         lengthOf(name), kPascalCapacity);
    }
    // The path's length is not tested here, so callers must already know it is too long. A folder
    // path of 255 characters is reported as 256.
    std::u16string path(folder);
    path += name;
    // The files of a folder are reached by its path and a separator.
    const std::int32_t counted = lengthOf(path) + (isFolder ? 1 : 0);
    return formatUniResourceToString(isFolder ? uistring::kFolderPathLongerThanHeld : uistring::kPathLongerThanHeld,
                                     path.c_str(), counted, kPascalCapacity);
}
