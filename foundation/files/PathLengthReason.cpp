#include "foundation/files/PathLengthReason.h"

#include "foundation/text/PascalWString.h"
#include "foundation/text/TextFormat.h"

namespace {
constexpr std::uint16_t kNameTooLong = 31100;        // "its name is %d characters long, more than ..."
constexpr std::uint16_t kPathTooLong = 31101;        // "its whole path '%h' is %d characters long, ..."
constexpr std::uint16_t kFolderNameTooLong = 31102;  // "it is a folder whose name is %d characters long, ..."
constexpr std::uint16_t kFolderPathTooLong = 31103;  // "it is a folder whose whole path '%h' is %d ..."

std::int32_t lengthOf(std::u16string_view text) {
    return static_cast<std::int32_t>(text.size());
}
}  // namespace

std::u16string pathTooLongReason(std::u16string_view folder, std::u16string_view name, bool isFolder) {
    if (!fitsInPascal(lengthOf(name))) {
        return formatUniResourceToString(isFolder ? kFolderNameTooLong : kNameTooLong, lengthOf(name), kPascalCapacity);
    }
    std::u16string path(folder);
    path += name;
    // The files of a folder are reached by its path and a separator.
    const std::int32_t counted = lengthOf(path) + (isFolder ? 1 : 0);
    return formatUniResourceToString(isFolder ? kFolderPathTooLong : kPathTooLong, path.c_str(), counted,
                                     kPascalCapacity);
}
