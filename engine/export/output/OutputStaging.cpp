#include "engine/export/output/OutputStaging.h"

#include <algorithm>
#include <cstddef>
#include <string>

#include "engine/import/CImportEngine.h"
#include "foundation/CFail.h"
#include "foundation/SourceUnits.h"
#include "foundation/encoding/FourCharCode.h"
#include "foundation/files/CFile.h"
#include "foundation/FailureCode.h"
#include "foundation/files/FirstFreeName.h"
#include "platform/files/FileSystem.h"
#include "platform/process/SystemError.h"

namespace {
constexpr std::uint32_t kReadWrite = kGenericRead | kGenericWrite;

// A workbook's sheets are staged all at once, each under a name of its own, beside whatever temporary
// files other runs left in the folder: the names reach past the temporary names' limit by the most sheets
// a conversion takes. Under that limit alone a workbook of more than 10,000 sheets failed at its
// 10,001st sheet, with no reason given.
constexpr NumberedNamePattern kStagedOutputNames = {kStagedNames.stem, kStagedNames.extension,
                                                    kStagedNames.firstNumber, kTemporaryNameLimit + kMaxSheetCount};

// Room for one more, made before the file is, so that keeping it needs no memory: the room doubles, as
// the list's own growth would, since room for exactly one more at every file copied the whole list each
// time, and the 32,767 sheets of a workbook took ten minutes to stage.
template <typename List>
void makeRoomForOneMore(List& list) {
    if (list.size() == list.capacity()) list.reserve(std::max<std::size_t>(16, 2 * list.capacity()));
}

std::u16string pathOf(const PascalWString& name, const PascalWString& folder) {
    std::u16string path(folder.view());
    path += name.view();
    return path;
}

}  // namespace

OutputStaging::~OutputStaging() {
    discard();
}

FileSpec OutputStaging::stage(const PascalWString& name, const PascalWString& folder) {
    makeRoomForOneMore(entries);
    // The numbers of the files staged before are passed over: a workbook's sheets cost one try each.
    FreeNameTaken temporary = createFirstFreeName(folder, kStagedOutputNames, &stagedNumbers);
    throwIfError(temporary.code, __LINE__, unit::kExportEngine);
    platform::InProgressFile inProgress(temporary.path);
    entries.push_back({temporary.name, name, folder, std::move(temporary.path), std::move(inProgress)});
    FileSpec spec{};
    makeFileSpec(spec, entries.back().temporaryName, folder);
    return spec;
}

bool OutputStaging::claim(const PascalWString& name, const PascalWString& folder) {
    makeRoomForOneMore(claims);
    const CFile file(name, folder, kAnyFileCode, kAnyFileCode, 1, 0, kReadWrite, kReadWrite);
    platform::NativePath path = raisingOutOfMemory(__LINE__, unit::kExportEngine, [&] { return file.nativePath(); });
    const std::int16_t created = platform::createNewFile(path);
    if (created == platform::error::kFileExists) return false;
    throwIfError(created, __LINE__, unit::kExportEngine);
    platform::InProgressFile inProgress(path);
    claims.push_back({name, folder, std::move(path), std::move(inProgress)});
    return true;
}

void OutputStaging::forgetClaim(const PascalWString& name, const PascalWString& folder) {
    std::erase_if(claims, [&](const Claim& claimed) {
        return claimed.name.view() == name.view() && claimed.folder.view() == folder.view();
    });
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
        platform::ItemInfo info;
        throwIfError(platform::queryItem(entry.temporaryPath, info), __LINE__, unit::kExportEngine);
        const platform::NativePath finalPath = platform::NativePath::fromWide(pathOf(entry.finalName, entry.folder));
        throwIfError(finalPath.problem(), __LINE__, unit::kExportEngine);
        told.outputs.push_back({info.identity(), finalPath.bytes()});
    }
    return told;
}

void OutputStaging::commit() {
    // Those put in place leave the list at once, whatever ends the loop: a later failure must not have them
    // discarded, since another run may stage a file under a temporary name given up here.
    std::size_t placed = 0;
    for (; placed < entries.size(); ++placed) {
        const Entry& entry = entries[placed];
        const std::int16_t code = failureCode([&] {
            return platform::replaceFile(entry.temporaryPath,
                                         platform::NativePath::fromWide(pathOf(entry.finalName, entry.folder)));
        });
        if (code != result::kSuccess) {
            // The temporary names of those put in place are free again.
            stagedNumbers.forgetAll();
            entries.erase(entries.begin(), entries.begin() + static_cast<std::ptrdiff_t>(placed));
            throwFail(code, __LINE__, unit::kExportEngine);
        }
        forgetClaim(entry.finalName, entry.folder);
    }
    entries.clear();
    stagedNumbers.forgetAll();
}

// The paths were made with the files, so that a failure for lack of memory is never the reason a file
// stays behind.
void OutputStaging::discard() {
    for (const Entry& entry : entries) platform::deleteFile(entry.temporaryPath);
    entries.clear();
    stagedNumbers.forgetAll();
    // A claimed name that no staged file took is given back: the empty file goes.
    for (const Claim& claimed : claims) platform::deleteFile(claimed.path);
    claims.clear();
}
