#include "app/conversion/RunOutputPlace.h"

#include <optional>
#include <string_view>

#include "engine/export/output/OutputDestination.h"

namespace {

// The folder of an output's whole path, ending in '/'.
std::u16string_view folderOf(std::u16string_view path) {
    return path.substr(0, path.rfind(u'/') + 1);
}

// The deepest folder that holds both folders, ending in '/'.
std::u16string_view sharedFolder(std::u16string_view one, std::u16string_view other) {
    std::size_t same = 0;
    while (same < one.size() && same < other.size() && one[same] == other[same]) ++same;
    return folderOf(one.substr(0, same));
}

}  // namespace

RunOutputPlace runOutputPlace(const std::vector<std::u16string>& outputs, std::int32_t runPlaced) {
    if (outputs.empty() || static_cast<std::size_t>(runPlaced) != outputs.size()) return {};
    std::optional<std::u16string_view> folder;
    for (const std::u16string& output : outputs) {
        if (output == kStandardOutputName) continue;
        folder = folder ? sharedFolder(*folder, folderOf(output)) : folderOf(output);
    }
    if (!folder) return {RunOutputPlace::Kind::standardOutput, {}};
    return {RunOutputPlace::Kind::folder, makePascal(*folder)};
}
