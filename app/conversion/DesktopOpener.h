#pragma once
// Opening converted files on the desktop, through the desktop's associations (foundation/files/ShellServices.h).
// The program binds it only where a display is available.
#include <string>

#include "engine/task/DocumentOpener.h"

class OpeningsToldInWindow;

// The name the desktop shows for the application (its desktop entry's Name); empty when the desktop
// has none for it, so that the caller says so rather than show an executable's file name.
std::u16string desktopApplicationName(const PascalWString& applicationName, const PascalWString& applicationFolder);

// Opens the document or folder (a full path) with the application the desktop has for its type, run
// directly. Empty when the application started, its later failure then being told by the window's
// teller when one is given; otherwise the sentence that says why nothing was opened, naming the item,
// for the caller to show in the window where it was asked for.
std::u16string openWithItsApplicationOrWhyNot(const std::u16string& path, OpeningsToldInWindow* teller);

class DesktopOpener : public DocumentOpener {
public:
    std::int16_t findAssociatedApplication(const char* extension, PascalWString& applicationName,
                                           PascalWString& applicationFolder) override;
    std::int16_t openFiles(const FileSpec* fileList) override;
    // Each file with the application the desktop's associations give its type, run directly; a file
    // whose type has none is noted for the notice after the batch (NotOpenedNotice.h), not opened.
    std::int16_t openConvertedFiles(const FileSpec* fileList, std::uint16_t familyNameId) override;
    std::int16_t openFilesWithApplication(const PascalWString& applicationName, const PascalWString& applicationFolder,
                                          const FileSpec* fileList) override;
    std::u16string applicationDisplayName(const PascalWString& applicationName,
                                          const PascalWString& applicationFolder) override;
};
