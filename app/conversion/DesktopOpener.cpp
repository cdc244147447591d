#include "app/conversion/DesktopOpener.h"

#include "foundation/FailureCode.h"
#include "foundation/encoding/FourCharCode.h"
#include "foundation/files/ShellServices.h"

std::int16_t DesktopOpener::findAssociatedApplication(const char* extension, PascalWString& applicationName,
                                                      PascalWString& applicationFolder) {
    return ::findAssociatedApplication(kAnyFileCode, kAnyFileCode, extension, applicationName, applicationFolder);
}

std::int16_t DesktopOpener::openFiles(const FileSpec* fileList) {
    return ::openFiles(fileList);
}

std::int16_t DesktopOpener::openFilesWithApplication(const PascalWString& applicationName,
                                                     const PascalWString& applicationFolder, const FileSpec* fileList) {
    return ::openFilesWithApplication(applicationName, applicationFolder, fileList);
}

namespace {
// Room for the longest name the desktop answers and its 0.
constexpr std::int32_t kNameUnits = 256;
}  // namespace

std::u16string desktopApplicationName(const PascalWString& applicationName, const PascalWString& applicationFolder) {
    char16_t text[kNameUnits] = {};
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
