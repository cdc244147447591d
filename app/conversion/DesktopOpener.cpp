/*
 * Opens files and folders through the desktop's shell services and turns the codes that come back
 * into what the person is told. A single item yields a finished sentence, empty on success. A list
 * of converted files is opened one by one: files without an associated application are tallied by
 * extension and noted at the end, while another failure goes back to the caller as its code. The
 * remaining methods forward to global functions of the same names.
 */
#include "app/conversion/DesktopOpener.h"

#include <map>

#include "app/conversion/NotOpenedNotice.h"
#include "app/settings/ProgramFolders.h"
#include "foundation/FailureCode.h"
#include "foundation/encoding/FourCharCode.h"
#include "foundation/files/FileFailureCause.h"
#include "foundation/files/ShellServices.h"
#include "foundation/text/TextFormat.h"
#include "foundation/memory/Memory.h"
#include "platform/files/FileName.h"
#include "platform/files/FileSystem.h"
#include "platform/files/ItemExistence.h"
#include "platform/files/TrailingSeparators.h"
#include "resources/UIStringIds.h"

namespace {
// Room for the longest name the desktop answers and its 0.
constexpr std::int32_t kNameUnits = 256;

// The extension of a converted file's name, without the dot, as bytes; empty when it has none.
std::string convertedFileExtension(std::u16string_view name) {
    // "a.tar.gz" gives "gz"; ".profile" and "name." give nothing, since a leading or a final dot
    // starts no extension.
    const std::size_t dot = name.rfind(u'.');
    if (dot == std::u16string_view::npos || dot == 0 || dot + 1 == name.size()) return {};
    return platform::fileNameToBytes(name.substr(dot + 1));
}
}  // namespace

std::u16string openWithItsApplicationOrWhyNot(const std::u16string& path, OpeningsToldInWindow* teller) {
    const std::int16_t code = openWithItsApplication(path);
    if (code == result::kSuccess) {
        if (teller != nullptr) teller->opened(platform::fileNameToBytes(path));
        return {};
    }
    std::u16string shown = path;
    if (code == shellresult::kNoAssociation) {
        // Must be read before the separators are stripped, or a path ending in a slash would lose
        // the sign that it names a folder.
        const bool folder = !path.empty() && path.back() == u'/';
        shown = platform::withoutTrailingSeparators(std::move(shown));
        if (folder || platform::folderExists(platform::NativePath::fromWide(shown)))
            return formatUniResourceToString(uistring::kNoApplicationForFolders, shown.c_str());
        std::u16string type = u".";
        type += platform::fileNameFromBytes(convertedFileExtension(shown));
        return formatUniResourceToString(uistring::kNoApplicationForFiles, shown.c_str(), type.c_str());
    }
    // File system codes have a cause in words; any other code is shown by its number inside the
    // sentence.
    const std::u16string cause = isFileSystemFailure(code)
                                     ? fileFailureCause(code, FileAccess::reading)
                                     : formatUniResourceToString(uistring::kApplicationNotStarted, std::int32_t{code});
    return formatUniResourceToString(uistring::kItemNotOpened, shown.c_str(), cause.c_str());
}

std::int16_t DesktopOpener::findAssociatedApplication(const char* extension, PascalWString& applicationName,
                                                      PascalWString& applicationFolder) {
    return ::findAssociatedApplication(kAnyFileCode, kAnyFileCode, extension, applicationName, applicationFolder);
}

std::int16_t DesktopOpener::openFiles(const FileSpec* fileList) {
    // Without the leading :: this would call the method itself and recurse without end.
    return ::openFiles(fileList);
}

// The list holds the files converted from one original: a workbook's sheets are noted as one workbook.
std::int16_t DesktopOpener::openConvertedFiles(const FileSpec* fileList, std::uint16_t familyNameId) {
    // The list carries no count, so its length comes from the size of its memory block: fileList
    // must be the start of such a block. A size of zero or less gives no files and success.
    const std::int32_t bytes = memorySize(fileList);
    const std::int32_t count = bytes > 0 ? bytes / static_cast<std::int32_t>(sizeof(FileSpec)) : 0;
    std::map<std::string, std::int32_t> notOpenedByExtension;
    std::int16_t failure = result::kSuccess;
    for (std::int32_t i = 0; i < count && failure == result::kSuccess; ++i) {
        const FileSpec& file = fileList[i];
        // Nothing is put between the two parts, so the folder must already end with its separator.
        std::u16string path(file.folder.view());
        path += file.name.view();
        const std::int16_t code = openWithItsApplication(path);
        // A missing association does not stop the loop: two csv files without an application leave
        // a count of 2 under "csv", and the next file is still tried. Any other failure ends it,
        // leaving later files unopened.
        if (code == shellresult::kNoAssociation) {
            ++notOpenedByExtension[convertedFileExtension(file.name.view())];
        } else if (code != result::kSuccess) {
            failure = code;
        }
    }
    // Runs after a failure too, so files counted before it are still noted, once per extension.
    // The returned code does not reveal them.
    for (const auto& [extension, files] : notOpenedByExtension) noteNoApplicationForType(extension, familyNameId, files);
    return failure;
}

std::int16_t DesktopOpener::openFilesWithApplication(const PascalWString& applicationName,
                                                     const PascalWString& applicationFolder, const FileSpec* fileList) {
    return ::openFilesWithApplication(applicationName, applicationFolder, fileList);
}


std::u16string desktopApplicationName(const PascalWString& applicationName, const PascalWString& applicationFolder) {
    char16_t text[kNameUnits] = {};
    // A failed lookup gives an empty name here, whereas the method below returns the text whatever
    // the code.
    return ::applicationDisplayName(applicationName, applicationFolder, text, kNameUnits) == result::kSuccess
               ? std::u16string(text)
               : std::u16string();
}

std::u16string DesktopOpener::applicationDisplayName(const PascalWString& applicationName,
                                                     const PascalWString& applicationFolder) {
    // Without a desktop name the text holds the file name without its extension.
    char16_t text[kNameUnits] = {};
    static_cast<void>(::applicationDisplayName(applicationName, applicationFolder, text, kNameUnits));
    return text;
}
