#include "app/conversion/RunOutputPlace.h"

#include "app/ScriptChoices.h"
#include "platform/files/FileName.h"
#include "platform/files/TrailingSeparators.h"
#include "platform/files/WorkingFolder.h"

namespace {

RunOutputPlace folderPlace(const std::string& typed, const std::string& workingFolder) {
    const std::string folder = platform::withTrailingSeparator(platform::absolutePath(typed, workingFolder));
    return {RunOutputPlace::Kind::folder, makePascal(platform::fileNameFromBytes(folder))};
}

}  // namespace

RunOutputPlace runOutputPlace(const ScriptChoices& script, bool standardInputAlone, const std::string& workingFolder) {
    if (script.outputFile == "-" || (script.outputFile.empty() && standardInputAlone))
        return {RunOutputPlace::Kind::standardOutput, {}};
    if (!script.outputFile.empty()) {
        const std::size_t slash = script.outputFile.rfind('/');
        return folderPlace(slash == std::string::npos ? std::string() : script.outputFile.substr(0, slash + 1), workingFolder);
    }
    if (!script.outputFolder.empty()) return folderPlace(script.outputFolder, workingFolder);
    return {};
}
