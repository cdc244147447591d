/*
 * Keeps a replacement path for each folder, written by replaceFolder and read by
 * platform::replacedFolder; a folder never replaced gives an empty string.
 */
#include "tests/support/ReplacedFolders.h"

#include <array>
#include <cstddef>

namespace {

constexpr std::size_t kFolders = static_cast<std::size_t>(platform::Folder::TemporaryFiles) + 1;

std::array<std::string, kFolders>& folderReplacements() {
    static std::array<std::string, kFolders> paths;
    return paths;
}

}  // namespace

std::string platform::replacedFolder(Folder which) {
    return folderReplacements()[static_cast<std::size_t>(which)];
}

namespace testsupport {

void replaceFolder(platform::Folder which, const std::string& path) {
    std::string& replacement = folderReplacements()[static_cast<std::size_t>(which)];
    replacement = path;
    // An empty path stays empty, which undoes a replacement; "/tmp/a" gains its closing separator.
    if (!replacement.empty() && replacement.back() != platform::kPathSeparator) replacement += platform::kPathSeparator;
}

}  // namespace testsupport
