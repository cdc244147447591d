// Collecting the files of a batch from the items the user gave: plain files the importers accept,
// folders that an importer takes as one document, and the files of every other folder, walked through
// every level. A walk passes over hidden entries, and counts the files of other kinds it passes over
// (FolderWalkChoice.h), keeping their names; an item named by the user is taken whatever its name. A
// folder deeper than the program's path texts is walked through the folder held by descriptor
// (RecordFolder.h), so depth never stops a walk. A folder that cannot be listed (one this user may not
// read, a failing disk, one that cannot be held) is kept, to fail with its reason rather than be passed
// over as empty.
// An entry whose very name is too long to hold, and a folder met again inside itself, cannot be kept:
// each is told at once as a failed file of the batch, with its reason.
#include <algorithm>
#include <memory>

#include "engine/task/CImportTask.h"
#include "engine/task/OutputOrigin.h"
#include "engine/task/ProgressWindow.h"
#include "engine/task/ReportLog.h"
#include "engine/task/UserQuestions.h"
#include "engine/translators/CTranslator.h"
#include "engine/translators/FolderWalkChoice.h"
#include "engine/translators/TranslatorRequest.h"
#include "foundation/SourceUnits.h"
#include "foundation/encoding/FourCharCode.h"
#include "foundation/files/CFile.h"
#include "foundation/files/FileFailureCause.h"
#include "foundation/files/ItemFolderScope.h"
#include "foundation/files/PathLengthReason.h"
#include "foundation/files/RecordFolder.h"
#include "foundation/language/UIStrings.h"
#include "foundation/text/TextFormat.h"
#include "platform/files/TrailingSeparators.h"
#include "platform/process/WorkerDescriptors.h"
#include "platform/process/StepHook.h"
#include "resources/UIStringIds.h"

namespace {
// The path of an item below a folder given as `shown` ("docs/" as typed keeps one separator).
std::u16string shownBelow(const std::u16string& shown, std::u16string_view name) {
    std::u16string below = shown.empty() || shown.back() == u'/' ? shown : shown + u'/';
    below += name;
    return below;
}

// A file of a walk that no importer takes and whose name claims no kind the program reads.
bool walkPassesOver(CTranslator* importers, const FileSpec& entry) {
    if (itemKindOf(entry) != kindFile) return false;
    return chooseWalkedFile(importers, entry) == WalkedFileChoice::passOver;
}
}  // namespace

void CImportTask::tellUntakenEntry(const std::u16string& shown, const std::u16string& reason, std::int16_t code,
                                   std::int32_t line) {
    ++task.failedFiles;
    ++untakenEntries;
    const CFail failure = failureOfKind(code, FailureKind::nameNotTaken, line, unit::kEngine, reason);
    const std::u16string told = formatUniResourceToString(uistring::kPathNotTaken, shown.c_str(), reason.c_str());
    if (task.reportLog != nullptr) logFailedFile(*task.reportLog, told, failure);
    if (task.asker != nullptr) task.asker->noteFailedFile(&failure, told.c_str());
    setAside.push_back({shown, FailureKind::nameNotTaken, reason, told, failure});
}

void CImportTask::raiseIfFolderUnlisted(const FileSpec& item) const {
    const auto unlisted = unlistedFolders.find(fileSpecPath(item));
    if (unlisted == unlistedFolders.end()) return;
    const std::u16string cause = fileFailureCause(unlisted->second, FileAccess::reading);
    throwFailOfKind(unlisted->second, FailureKind::unreadable, __LINE__, unit::kEngine,
                    formatUniResourceToString(uistring::kFolderNotListedReason, cause.c_str()));
}

void CImportTask::collectFiles(ProgressWindow* window, CTypeArray* files, const FileSpec* item,
                               std::int16_t importerIndex, CTypeArray* resultList) {
    walkedFolders.clear();
    collectItem(window, files, item, importerIndex, resultList, givenNameOf(*item));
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

std::u16string CImportTask::shownOutputNameOf(const FileSpec& output) const {
    if (fileInHand.name.length() == 0) return {};
    const std::u16string whole = toldPath(output.folder, output.name);
    if (output.folder.view() != fileInHand.folder.view()) return whole;
    std::u16string shown = shownNameOf(fileInHand);
    // A package folder given as "report/" is named by "report" below its folder.
    shown = platform::withoutTrailingSeparators(std::move(shown));
    const std::size_t separator = shown.rfind(u'/');
    const std::size_t nameStart = separator == std::u16string::npos ? 0 : separator + 1;
    // A name given as "." or ".." is not the file's own: its whole path says where the output went.
    if (std::u16string_view(shown).substr(nameStart) != fileInHand.name.view()) return whole;
    shown.resize(nameStart);
    shown += output.name.view();
    return shown;
}

std::u16string CImportTask::shownRenamedInputOf(const FileSpec& output) const {
    if (fileInHand.name.length() == 0 || outputNamedAsInput(output.name.view(), fileInHand.name.view())) return {};
    return shownNameOf(fileInHand);
}

void CImportTask::collectItem(ProgressWindow* window, CTypeArray* files, const FileSpec* item,
                              std::int16_t importerIndex, CTypeArray* resultList, const std::u16string& shown) {
    if (window != nullptr && window->poll() == 1) throwFail(result::kStopQuietly, __LINE__, unit::kEngine);
    // Whether an importer takes the item is judged through the folder the walk found it in.
    const ItemFolderScope itemFolder(*item);
    const std::uint32_t kind = itemKindOf(*item);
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
            collectFolder(window, files, item, importerIndex, resultList, shown);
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
    refused.heldFolder = nullptr;
    loadText(refused.reasonText, uistring::kUnrecognizedFile);
    refused.importResult = result::kErrInaccessible;
    refused.exportResult = 0;
    resultList->addFileSpec(refused);
}

void CImportTask::collectFolder(ProgressWindow* window, CTypeArray* files, const FileSpec* item,
                                std::int16_t importerIndex, CTypeArray* resultList, const std::u16string& shown) {
    platform::reachStep("entering folder");
    CFile listing(*item, kAnyFileCode, kAnyFileCode, 0, 0, kGenericRead, 0);
    // Links to folders are never followed, but a mount can still show a folder inside itself: the walk
    // knows each folder on its way by the item it is, not by how deep it lies.
    platform::ItemIdentity identity;
    const bool identified = listing.identify(identity);
    if (identified) {
        const auto metAgain = std::find_if(walkedFolders.begin(), walkedFolders.end(),
                                           [&](const WalkedFolder& walked) { return walked.identity == identity; });
        if (metAgain != walkedFolders.end()) {
            tellUntakenEntry(shown, formatUniResourceToString(uistring::kFolderMetAgainReason, metAgain->shown.c_str()),
                             result::kErrInaccessible, __LINE__);
            return;
        }
        walkedFolders.push_back({identity, shown});
    }
    const platform::FolderHandle* listedFolder = nullptr;
    bool held = false;
    while (std::unique_ptr<CFile> entry{listing.nextFolderItem()}) {
        // Every entry is reached through the folder as it was listed, for as long as the batch lasts.
        if (!held) listedFolder = holdListedFolder(listing.listedFolder());
        held = true;
        FileSpec found;
        if (listedFolder != nullptr) {
            makeFileSpecBelow(found, entry->getName(), entry->getFolder(), *listedFolder);
        } else {
            makeFileSpec(found, entry->getName(), entry->getFolder());
        }
        // Hidden entries are not the person's documents (a program's settings, a staged output); one
        // named on the command line is converted all the same.
        if (found.hidden == 1) continue;
        if (importerIndex < 0 && walkPassesOver(task.importerRegistry, found)) {
            ++task.passedOverFiles;
            setAside.push_back({shownBelow(shown, entry->getName().view()), FailureKind::passedOver,
                                formatUniResourceToString(uistring::kOfAnotherKindReason), {}, {}});
            continue;
        }
        collectItem(window, files, &found, importerIndex, resultList, shownBelow(shown, entry->getName().view()));
    }
    tellPassedOverEntries(listing, shown);
    if (const std::int16_t code = listing.listingFailure(); code != result::kSuccess) {
        unlistedFolders[fileSpecPath(*item)] = code;
        keepFile(window, files, item, shown);
    }
    if (identified) walkedFolders.pop_back();
}

// A wide tree has more folders than the system lets a process hold open beside its work: past half the
// limit on open files (raised to the hard one), a folder's files are reached by its path, as a folder met
// in a walk always was before, rather than fail the files of every folder after it with "too many open
// files".
const platform::FolderHandle* CImportTask::holdListedFolder(const platform::FolderHandle& listed) {
    static const long budget = platform::raisedOpenFileLimit() / 2;
    if (!listed.isOpen() || platform::openFolderHandles() > budget) return nullptr;
    return &heldFolders.emplace_back(listed);
}

// Entries whose names are too long for the program to hold cannot be kept to fail later: each is told
// now, as the command line tells the same file. Hidden ones are passed over as every hidden entry is.
void CImportTask::tellPassedOverEntries(const CFile& listing, const std::u16string& shown) {
    for (const std::u16string& name : listing.passedOverNames()) {
        if (name.starts_with(u'.')) continue;
        tellUntakenEntry(shownBelow(shown, name), pathTooLongReason(u"", name, false), result::kNameTooLong, __LINE__);
    }
}
