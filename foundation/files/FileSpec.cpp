/*
 * Fills file records and edits their packed field. makeFileSpec and makeFileSpecBelow clear the
 * record, write the two names, then query the item, so an id or held folder set earlier is gone
 * afterwards. makeFileSpecFromPath splits a text path and passes the parts to makeFileSpec. The
 * item kind and the file id share one 32-bit field, and each setter leaves the other's bits as
 * they were.
 */
#include "foundation/files/FileSpec.h"

#include <cstring>
#include <string>

#include "foundation/CFail.h"
#include "foundation/encoding/FourCharCode.h"
#include "foundation/files/Paths.h"
#include "foundation/files/RecordFolder.h"
#include "platform/files/FileName.h"
#include "platform/files/FileSystem.h"
#include "platform/files/FolderHandle.h"

namespace {

std::u16string fullPathText(const FileSpec& spec) {
    std::u16string path(spec.folder.view());
    path += spec.name.view();
    return path;
}

// The attributes are always asked in the wide form, whatever the process-wide choice.
void readAttributes(FileSpec& spec, const platform::NativePath& path) {
    platform::ItemInfo info;
    // When the query fails the record keeps its zeros: the kind then reads as kindFile, but
    // fileType is 0 rather than kAnyFileCode.
    if (platform::queryItem(path, info) != 0) return;
    spec.hidden = info.isHidden ? 1 : 0;
    setItemKind(spec, info.isFolder ? kindFolder : kindFile);
    spec.fileType = info.isFolder ? kFolderCode : kAnyFileCode;
    spec.creator = spec.fileType;
}

}  // namespace

void clearFileSpec(FileSpec& spec) {
    std::memset(&spec, 0, sizeof spec);
}

void copyFileSpec(FileSpec& target, const FileSpec& source) {
    // memcpy must not be given overlapping objects, so copying a record onto itself is skipped.
    if (&target != &source) std::memcpy(&target, &source, sizeof target);
}

void makeFileSpec(FileSpec& spec, const PascalWString& name, const PascalWString& folder) {
    // The names may be the FileSpec's own fields.
    const PascalWString nameCopy = name;
    const PascalWString folderCopy = folder;
    clearFileSpec(spec);
    copyPString(spec.name, nameCopy);
    copyPString(spec.folder, folderCopy);
    readAttributes(spec, platform::NativePath::fromWide(fullPathText(spec)));
}

void makeFileSpecBelow(FileSpec& spec, const PascalWString& name, const PascalWString& folder,
                       const platform::FolderHandle& held) {
    const PascalWString nameCopy = name;
    const PascalWString folderCopy = folder;
    clearFileSpec(spec);
    copyPString(spec.name, nameCopy);
    copyPString(spec.folder, folderCopy);
    // Set after the clearing, which would null it again.
    spec.heldFolder = &held;
    // The handle already stands for the folder, so the name alone is looked up; the folder text is
    // only stored.
    readAttributes(spec, platform::NativePath::below(held, platform::fileNameToBytes(nameCopy.view())));
}

std::int16_t makeFileSpecFromPath(FileSpec& spec, const char16_t* path) {
    const std::u16string_view text(path ? path : u"");
    const std::size_t separator = text.rfind(pathSeparator);
    if (separator == std::u16string_view::npos) {
        // A path without a separator names a folder, as splitPath takes it.
        if (!fitsInPascal(static_cast<std::int32_t>(text.size()))) {
            clearFileSpec(spec);
            return result::kNameTooLong;
        }
        PascalWString name;
        PascalWString folder;
        splitPath(makePascal(text), name, folder, 0);
        makeFileSpec(spec, name, folder);
        return result::kSuccess;
    }
    const std::u16string_view nameText = text.substr(separator + 1);
    PascalWString folder{};
    // The name is checked first, so one that does not fit ends the work before recordFolderOf is
    // asked to hold anything.
    std::int16_t code = fitsInPascal(static_cast<std::int32_t>(nameText.size())) ? result::kSuccess : result::kNameTooLong;
    // A folder too long for the record is held by descriptor.
    if (code == result::kSuccess) code = recordFolderOf(text.substr(0, separator + 1), folder);
    if (code != result::kSuccess) {
        clearFileSpec(spec);
        return code;
    }
    makeFileSpec(spec, makePascal(nameText), folder);
    return result::kSuccess;
}

std::u16string fileSpecPath(const FileSpec& spec) {
    return fullPathText(spec);
}

std::uint32_t itemKindOf(const FileSpec& spec) {
    return spec.kindAndId & kItemKindMask;
}

void setItemKind(FileSpec& spec, std::uint32_t kind) {
    spec.kindAndId = (spec.kindAndId & ~kItemKindMask) | (kind & kItemKindMask);
}

std::uint32_t fileIdOf(const FileSpec& spec) {
    return spec.kindAndId >> kFileIdShift;
}

void setFileId(FileSpec& spec, std::uint32_t id) {
    // The mask keeps the low 6 bits, kind and bit 5. With kind 3, id 0x10000 becomes 0x400000 and
    // the field 0x400003; fileIdOf shifts that back to 0x10000.
    spec.kindAndId = (spec.kindAndId & ((1u << kFileIdShift) - 1)) | ((id & kFileIdMask) << kFileIdShift);
}
