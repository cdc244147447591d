// Collecting the files of a batch from the items the user gave: plain files the importers accept,
// folders that an importer takes as one document, and the files of every other folder, walked to any
// reasonable depth. An item whose folder and name fit the program's paths while their join does not
// is kept all the same, so that it fails as too long, counted and named, instead of vanishing from the
// batch or being taken for a file no importer reads; so is a folder that cannot be listed (one this user
// may not read, a failing disk), which fails with its reason rather than being passed over as empty.
#include <memory>

#include "engine/task/CImportTask.h"
#include "engine/task/ProgressWindow.h"
#include "engine/translators/CTranslator.h"
#include "engine/translators/TranslatorRequest.h"
#include "foundation/encoding/FourCharCode.h"
#include "foundation/files/CFile.h"
#include "foundation/files/FileFailureCause.h"
#include "foundation/language/UIStrings.h"
#include "foundation/text/TextFormat.h"

namespace {
constexpr const char* kUnit = "BEngine";
constexpr std::uint16_t kUnrecognizedFileText = 10116;  // "Unrecognzied File"
constexpr std::uint16_t kFilePathTooLong = 30414;    // "its path is longer than the %d characters ..."
constexpr std::uint16_t kFolderPathTooLong = 30415;  // "it is a folder whose path is longer than ..."
constexpr std::uint16_t kFolderNotListed = 30809;    // "it is a folder whose contents cannot be listed: %u"
// Folder listings never follow links to folders; a tree deeper than this (a mount that shows a
// folder inside itself) is not walked further, and what was found so far is kept.
constexpr std::int32_t kFolderDepthLimit = 64;

// The units of the item's full path; a folder's with the separator that its files' paths add.
std::int32_t unitsOfPath(const FileSpec& item, bool folder) {
    return item.folder.length() + item.name.length() + (folder ? 1 : 0);
}
}  // namespace

void CImportTask::raiseIfPathTooLong(const FileSpec& item) const {
    const bool folder = itemKindOf(item) >= kindFolder;
    if (fitsInPascal(unitsOfPath(item, folder))) return;
    char16_t format[kLoadStringSize];
    loadUniText(format, folder ? kFolderPathTooLong : kFilePathTooLong);
    throwFailWithReason(result::kNameTooLong, __LINE__, kUnit, formatUniToString(format, kPascalCapacity));
}

void CImportTask::raiseIfFolderUnlisted(const FileSpec& item) const {
    const auto unlisted = unlistedFolders.find(fileSpecPath(item));
    if (unlisted == unlistedFolders.end()) return;
    const std::u16string cause = fileFailureCause(unlisted->second, FileAccess::reading);
    throwFailWithReason(unlisted->second, __LINE__, kUnit, formatUniResourceToString(kFolderNotListed, cause.c_str()));
}

void CImportTask::collectFiles(ProgressWindow* window, CTypeArray* files, const FileSpec* item,
                               std::int16_t importerIndex, CTypeArray* resultList) {
    collectItem(window, files, item, importerIndex, resultList, 0, givenNameOf(*item));
}

std::u16string CImportTask::givenNameOf(const FileSpec& item) const {
    if (task.givenNames != nullptr) {
        const auto found = task.givenNames->find(fileSpecPath(item));
        if (found != task.givenNames->end() && !found->second.empty()) return found->second;
    }
    return std::u16string(item.name.view());
}

std::u16string CImportTask::shownNameOf(const FileSpec& file) const {
    const auto found = shownNames.find(fileSpecPath(file));
    return found != shownNames.end() ? found->second : std::u16string(file.name.view());
}

void CImportTask::collectItem(ProgressWindow* window, CTypeArray* files, const FileSpec* item,
                              std::int16_t importerIndex, CTypeArray* resultList, std::int32_t depth,
                              const std::u16string& shown) {
    if (window != nullptr && window->poll() == 1) throwFail(result::kStopQuietly, __LINE__, kUnit);
    if (item->hidden == 1) return;
    const std::uint32_t kind = itemKindOf(*item);
    if (!fitsInPascal(unitsOfPath(*item, kind >= kindFolder))) {
        // It can be neither opened nor listed: kept, so that its conversion fails as too long.
        keepFile(window, files, item, shown);
        return;
    }
    CTranslator* registry = task.importerRegistry;
    if (kind == kindFile) {
        const bool accepted =
            importerIndex < 0 || (registry != nullptr && registry->accepts(importerIndex, item->name, item->folder) == 1);
        if (accepted) {
            keepFile(window, files, item, shown);
        } else {
            refuseFile(item, resultList);
        }
    } else if (kind >= kindFolder) {
        if (registry != nullptr && registry->anyAcceptsFolders(item->name, item->folder) == 1) {
            keepFile(window, files, item, shown);
        } else {
            collectFolder(window, files, item, importerIndex, resultList, depth, shown);
        }
    }
}

void CImportTask::keepFile(ProgressWindow* window, CTypeArray* files, const FileSpec* item,
                           const std::u16string& shown) {
    files->addFileSpec(*item);
    shownNames[fileSpecPath(*item)] = shown;
    if (window != nullptr) window->incrementCount();
}

void CImportTask::refuseFile(const FileSpec* item, CTypeArray* resultList) {
    ++task.failedFiles;
    if (resultList == nullptr) return;
    FileSpec refused = *item;
    loadText(refused.reasonText, kUnrecognizedFileText);
    refused.importResult = result::kErrInaccessible;
    refused.exportResult = 0;
    resultList->addFileSpec(refused);
}

void CImportTask::collectFolder(ProgressWindow* window, CTypeArray* files, const FileSpec* item,
                                std::int16_t importerIndex, CTypeArray* resultList, std::int32_t depth,
                                const std::u16string& shown) {
    if (depth >= kFolderDepthLimit) return;
    // "docs/" as typed keeps one separator before the names below it.
    const std::u16string below = shown.empty() || shown.back() == u'/' ? shown : shown + u'/';
    CFile listing(item->name, item->folder, kAnyFileCode, kAnyFileCode, 0, 0, kGenericRead, 0);
    while (std::unique_ptr<CFile> entry{listing.nextFolderItem()}) {
        FileSpec found;
        makeFileSpec(found, entry->getName(), entry->getFolder());
        collectItem(window, files, &found, importerIndex, resultList, depth + 1,
                    below + std::u16string(entry->getName().view()));
    }
    if (const std::int16_t code = listing.listingFailure(); code != result::kSuccess) {
        unlistedFolders[fileSpecPath(*item)] = code;
        keepFile(window, files, item, shown);
    }
}
