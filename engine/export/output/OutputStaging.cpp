#include "engine/export/output/OutputStaging.h"

#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <string>

#include "engine/export/output/PlannedOutput.h"
#include "foundation/CFail.h"
#include "foundation/SourceUnits.h"
#include "foundation/files/FileFailureCause.h"
#include "foundation/files/RecordFolder.h"
#include "platform/files/FileName.h"
#include "platform/files/FileSystem.h"
#include "platform/files/HeldFolders.h"
#include "platform/files/UnnamedFile.h"
#include "platform/process/SystemError.h"

namespace {

// A name found taken is tried again under the next number at most this often: past it, other runs take
// every name as fast as this one tries them, and the file fails rather than trying for ever.
constexpr int kMostTakenNames = 1000;

// Room for one more, made before the file is, so that keeping it needs no memory: the room doubles, as
// the list's own growth would, since room for exactly one more at every file copied the whole list each
// time, and the 32,767 sheets of a workbook took ten minutes to stage.
template <typename List>
void makeRoomForOneMore(List& list) {
    if (list.size() == list.capacity()) list.reserve(std::max<std::size_t>(16, 2 * list.capacity()));
}

std::string bytesOf(std::u16string_view path) {
    return platform::fileNameToBytes(path);
}

std::string pathOf(const PascalWString& name, const PascalWString& folder) {
    return bytesOf(std::u16string(folder.view()) + std::u16string(name.view()));
}

void raiseErrno(int errnoValue, int line) {
    throwFail(platform::errorFromErrno(errnoValue), line, unit::kExportEngine);
}

// The FileSpec the exporter opens the file by: a path in the hidden folder of sheets, or the path
// through which the process reaches a descriptor.
FileSpec specOfPath(const std::string& path) {
    FileSpec spec{};
    throwIfError(makeFileSpecFromPath(spec, platform::fileNameFromBytes(path).c_str()), __LINE__, unit::kExportEngine);
    return spec;
}

}  // namespace

OutputStaging::~OutputStaging() {
    discard();
}

std::u16string OutputStaging::sheetsFolderPath() const {
    if (!sheetsFolder.made()) return {};
    return std::u16string(sheetsRecordFolder.view());
}

void OutputStaging::stageFolderOfSheets(const PascalWString& name, const PascalWString& folder,
                                        const platform::FolderHandle& parent) {
    topName = name;
    topFolder = folder;
    sheetsParent = parent;
    raiseIfSheetsParentMoved();
    if (const int error = sheetsFolder.make(bytesOf(folder.view())); error != 0) raiseErrno(error, __LINE__);
    const std::u16string finalPath = std::u16string(folder.view()) + std::u16string(name.view()) + u"/";
    if (fitsInPascal(static_cast<std::int32_t>(finalPath.size()))) {
        sheetsRecordFolder = makePascal(finalPath);
        return;
    }
    std::string held;
    const std::int16_t code = platform::holdFolderToldAs(sheetsFolder.folderPath(), bytesOf(toldPath(finalPath)), held);
    throwIfError(code, __LINE__, unit::kExportEngine);
    sheetsRecordFolder = makePascal(platform::fileNameFromBytes(held));
}

FileSpec OutputStaging::stage(const PascalWString& name, const PascalWString& folder,
                             const platform::FolderHandle& held) {
    makeRoomForOneMore(entries);
    Entry entry{name, folder, {}, {}};
    if (sheetsFolder.made() && folder.view() == sheetsFolderPath()) {
        // The hidden folder is this run's alone: its sheets take their own names there at once.
        const std::string path = sheetsFolder.folderPath() + bytesOf(name.view());
        entry.sheetPath = platform::NativePath::fromNarrow(path);
        throwIfError(platform::createNewFile(entry.sheetPath), __LINE__, unit::kExportEngine);
        entries.push_back(std::move(entry));
        return specOfPath(path);
    }
    if (entries.empty()) {
        topName = name;
        topFolder = folder;
    }
    const int error = held.isOpen() ? entry.file.makeIn(held, bytesOf(folder.view())) : entry.file.make(bytesOf(folder.view()));
    if (error != 0) raiseErrno(error, __LINE__);
    const std::string openPath = entry.file.openPath();
    entries.push_back(std::move(entry));
    return specOfPath(openPath);
}

void OutputStaging::takeStraightOutput(int descriptor) {
    straightDescriptor = descriptor;
}

FileSpec OutputStaging::stageStraight() const {
    return specOfPath(platform::pathOfOpenFile(straightDescriptor));
}

bool OutputStaging::holds(const PascalWString& name, const PascalWString& folder) const {
    for (const Entry& entry : entries)
        if (entry.finalName.view() == name.view() && entry.folder.view() == folder.view()) return true;
    return false;
}

OutputPlacements OutputStaging::placements(bool workbook) const {
    OutputPlacements told;
    told.workbook = workbook;
    for (const Entry& entry : entries) {
        platform::ItemIdentity identity;
        if (entry.file.made()) {
            if (const int error = entry.file.identity(identity); error != 0) raiseErrno(error, __LINE__);
        } else {
            platform::ItemInfo info;
            throwIfError(platform::queryItem(entry.sheetPath, info), __LINE__, unit::kExportEngine);
            identity = info.identity();
        }
        told.outputs.push_back({identity, pathOf(entry.finalName, entry.folder)});
    }
    return told;
}

// Puts one output (a file, or the folder of sheets) at name in folder by the rule: `put` places it there,
// replacing what stands there or not. Where the name is taken, skip and update (an output as new as the
// input) leave what stands there; number tries the next name.
OutputStaging::Outcome OutputStaging::placeUnder(PascalWString& name, const PascalWString& folder, const Rule& rule,
                                                 const std::function<int(const std::string&, bool replacing)>& put) {
    const auto leavesWhatStands = [&rule](const std::string& path) {
        return rule.ifExists == ExistingOutput::update && outputLeavesInput(path, rule.ifExists, rule.inputModified);
    };
    for (int tries = 0;; ++tries) {
        const std::string path = pathOf(name, folder);
        const bool replaces = rule.ifExists == ExistingOutput::replace ||
                              (rule.ifExists == ExistingOutput::update && !leavesWhatStands(path));
        int error = put(path, replaces);
        // Another run may have put an output there since this one looked: update looks again.
        if (error == EEXIST && rule.ifExists == ExistingOutput::update && !leavesWhatStands(path)) error = put(path, true);
        if (error == 0) return Outcome::placed;
        if (error != EEXIST) raiseErrno(error, __LINE__);
        if (rule.ifExists != ExistingOutput::number || !rule.nextName || tries == kMostTakenNames) return Outcome::skipped;
        name = rule.nextName(name);
    }
}

// The folder of sheets is made and put in place by its folder's path: where the walk or the run holds
// that folder, the path must still lead to it, or the file fails rather than write anywhere else.
void OutputStaging::raiseIfSheetsParentMoved() const {
    if (!sheetsParent.isOpen()) return;
    platform::ItemIdentity held{};
    platform::ItemInfo there;
    if (sheetsParent.identity(held) == 0 &&
        platform::queryItem(platform::NativePath::fromNarrow(bytesOf(topFolder.view())), there) == 0 &&
        there.identity() == held)
        return;
    const std::int16_t changed = platform::errorWithCause(platform::error::kKindChanged, ELOOP);
    throwFailWithReason(changed, __LINE__, unit::kExportEngine, fileFailureCause(changed, FileAccess::writing));
}

OutputStaging::Outcome OutputStaging::commit(const Rule& rule) {
    Outcome outcome = Outcome::placed;
    if (sheetsFolder.made()) {
        raiseIfSheetsParentMoved();
        outcome = placeUnder(topName, topFolder, rule, [this](const std::string& path, bool replacing) {
            return replacing ? sheetsFolder.replace(path) : sheetsFolder.renameAs(path);
        });
    } else {
        for (Entry& entry : entries) {
            const auto put = [&entry](const std::string& path, bool replacing) {
                return replacing ? entry.file.replace(path) : entry.file.linkAs(path);
            };
            if (placeUnder(entry.finalName, entry.folder, rule, put) == Outcome::skipped) outcome = Outcome::skipped;
        }
        if (!entries.empty()) topName = entries.front().finalName;
    }
    discard();
    return outcome;
}

void OutputStaging::discard() {
    // Each unplaced file goes with its descriptor; the hidden folder with its sheets.
    entries.clear();
    sheetsFolder.discard();
    sheetsParent = platform::FolderHandle{};
    if (straightDescriptor > STDERR_FILENO) ::close(straightDescriptor);
    straightDescriptor = -1;
}
