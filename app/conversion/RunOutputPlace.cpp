#include "app/conversion/RunOutputPlace.h"

#include "app/CommandLine.h"
#include "platform/files/FileName.h"

namespace {

RunOutputPlace folderPlace(std::string folder, const std::string& workingFolder) {
    if (folder.empty() || folder.front() != '/') folder = workingFolder + folder;
    if (folder.back() != '/') folder += '/';
    return {RunOutputPlace::Kind::folder, makePascal(platform::fileNameFromBytes(folder))};
}

}  // namespace

RunOutputPlace runOutputPlace(const CommandLineRequest& request, const std::string& workingFolder) {
    const ScriptChoices& script = request.script;
    const bool onlyStandardInput = request.standardInputAt == 0 && request.files.size() == 1;
    if (script.outputFile == "-" || (script.outputFile.empty() && onlyStandardInput))
        return {RunOutputPlace::Kind::standardOutput, {}};
    if (!script.outputFile.empty()) {
        const std::size_t slash = script.outputFile.rfind('/');
        return folderPlace(slash == std::string::npos ? std::string() : script.outputFile.substr(0, slash + 1), workingFolder);
    }
    if (!script.outputFolder.empty()) return folderPlace(script.outputFolder, workingFolder);
    return {};
}
