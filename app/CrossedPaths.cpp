#include "app/CrossedPaths.h"

#include <optional>

#include "app/CommandLine.h"
#include "foundation/encoding/Utf8Codec.h"
#include "foundation/text/ShownFileName.h"
#include "platform/files/FileSystem.h"
#include "platform/files/TrailingSeparators.h"

namespace {

std::optional<platform::ItemIdentity> identityAtPath(const std::string& path) {
    platform::ItemInfo info;
    if (platform::queryItem(platform::NativePath::fromNarrow(path), info) != 0) return std::nullopt;
    return info.identity();
}

// A path by what it names on disk: the item when there is one, else its folder and its name there.
struct PlaceOnDisk {
    std::optional<platform::ItemIdentity> item;
    std::optional<platform::ItemIdentity> folder;
    std::string name;
};

PlaceOnDisk placeOnDiskOf(std::string path) {
    PlaceOnDisk place;
    place.item = identityAtPath(path);
    if (place.item) return place;
    path = platform::withoutTrailingSeparators(std::move(path));
    const std::size_t slash = path.rfind('/');
    place.name = slash == std::string::npos ? path : path.substr(slash + 1);
    place.folder = identityAtPath(slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1));
    return place;
}

bool samePlaceOnDisk(const PlaceOnDisk& one, const PlaceOnDisk& other) {
    if (one.item || other.item) return one.item && other.item && *one.item == *other.item;
    return one.folder && other.folder && *one.folder == *other.folder && one.name == other.name;
}

// The option's name and value as typed; an empty value (not given) or "-" names no path.
struct PathOption {
    const char* option;
    const std::string& value;
};

}  // namespace

std::string crossedPathsProblem(const CommandLineRequest& request, const std::vector<JobFile>& inputs) {
    const ScriptChoices& script = request.script;
    const PathOption options[] = {{"--output", script.outputFile}, {"--report", script.reportFile}, {"--outdir", script.outputFolder}};
    // Each input's item on disk, asked once whatever the options; none is asked when no option names a path.
    std::vector<std::optional<platform::ItemIdentity>> items;
    for (const PathOption& named : options) {
        if (named.value.empty() || named.value == "-") continue;
        const std::optional<platform::ItemIdentity> target = identityAtPath(named.value);
        if (!target) continue;  // not there yet: it is no file the run reads
        if (items.empty())
            for (const JobFile& input : inputs) items.push_back(identityAtPath(input.argument));
        for (std::size_t at = 0; at < inputs.size(); ++at) {
            if (items[at] != target) continue;
            return std::string(named.option) + " '" + shownPathBytes(named.value) + "' names '" +
                   utf16ToUtf8String(shownFileName(inputs[at].shown)) + "', a file to convert: give the option another name";
        }
    }
    const bool bothNamed = !script.reportFile.empty() && script.reportFile != "-" && !script.outputFile.empty() &&
                           script.outputFile != "-";
    if (bothNamed && samePlaceOnDisk(placeOnDiskOf(script.reportFile), placeOnDiskOf(script.outputFile)))
        return "--report '" + shownPathBytes(script.reportFile) + "' names the output of --output '" + shownPathBytes(script.outputFile) +
               "': give them two names";
    return {};
}
