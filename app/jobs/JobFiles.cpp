#include "app/jobs/JobFiles.h"

#include <map>

#include "engine/task/CImportTask.h"
#include "engine/task/TaskDescriptor.h"
#include "foundation/CFail.h"
#include "foundation/FailureCode.h"
#include "foundation/files/CFile.h"
#include "foundation/files/CTypeArray.h"
#include "foundation/files/FileSpec.h"
#include "foundation/files/RecordFolder.h"
#include "platform/files/FileName.h"
#include "platform/files/FileSystem.h"
#include "platform/files/HeldDescriptor.h"
#include "platform/files/HeldFolders.h"
#include "platform/files/ItemExistence.h"
#include "platform/files/TrailingSeparators.h"
#include "platform/files/WorkingFolder.h"

namespace {

JobFile fileAsTyped(const std::string& argument) {
    return {argument, platform::fileNameFromBytes(argument), {}};
}

// The files of one item, in the walk's order; false when the item cannot be walked here.
bool addFilesOfItem(const std::string& argument, const std::string& workingFolder, CTranslator* importers,
                    JobFileList& list) {
    const std::string typed = platform::absolutePath(argument, workingFolder);
    // A '/' at the end of a path names a folder; the walk of "docs/" names its files as "docs/a.docx".
    const std::string path = platform::withoutTrailingSeparators(typed);
    // A file named as a folder ("book.docx/") is refused by its worker, as by a batch of one job.
    if (platform::namesNonFolderAsFolder(typed)) return false;
    // A folder too deep for the file record is held for the walk alone: each file leaves with its whole
    // path, and its worker holds what it needs again.
    const platform::HeldFolderScope heldFolders;
    FileSpec item{};
    if (makeFileSpecFromPath(item, platform::fileNameFromBytes(path).c_str()) != result::kSuccess) return false;
    const std::map<std::u16string, std::u16string> givenNames = {
        {fileSpecPath(item), platform::fileNameFromBytes(argument)}};
    TaskDescriptor request;
    setDefaultTaskDescriptor(request);
    request.importerRegistry = importers;
    request.givenNames = &givenNames;
    CImportTask walk(&request);
    CTypeArray files;
    const std::int16_t walked = failureCode([&] { walk.collectFiles(nullptr, &files, &item, -1, nullptr); });
    if (walked != result::kSuccess) return false;
    for (std::int32_t i = 1; i <= files.getCount(); ++i) {
        const FileSpec& file = *files.fileSpecAt(i);
        const std::u16string shown = walk.shownNameOf(file);
        platform::ItemInfo fileInfo;
        const CFile found(file, kAnyFileCode, kAnyFileCode, 0, 0, kGenericRead, 0);
        if (platform::queryItem(found.nativePath(), fileInfo) != 0) fileInfo.size = 0;
        JobFile job{platform::fileNameToBytes(shown), shown, toldPath(std::u16string(file.folder.view())), fileInfo.size};
        if (file.heldFolder != nullptr) job.heldFolder = *file.heldFolder;
        list.files.push_back(std::move(job));
    }
    list.passedOver += walk.request().passedOverFiles;
    const std::vector<SetAsideEntry>& setAside = walk.setAsideEntries();
    list.setAside.insert(list.setAside.end(), setAside.begin(), setAside.end());
    return true;
}

}  // namespace

JobFileList jobFilesOf(const std::vector<std::string>& arguments, const std::string& workingFolder, CTranslator* importers) {
    JobFileList list;
    for (const std::string& argument : arguments) {
        if (platform::heldDescriptorNamedBy(platform::absolutePath(argument, workingFolder)) >= 0) list.oneJobOnly = true;
        if (!addFilesOfItem(argument, workingFolder, importers, list)) list.files.push_back(fileAsTyped(argument));
    }
    return list;
}
