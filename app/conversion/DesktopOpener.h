#pragma once
// Opening converted files on the desktop, through the desktop's associations (foundation/files/ShellServices.h).
// The program binds it only where a display is available.
#include "engine/task/DocumentOpener.h"

// The name the desktop shows for the application (its desktop entry's Name); empty when the desktop
// has none for it, so that the caller says so rather than show an executable's file name.
std::u16string desktopApplicationName(const PascalWString& applicationName, const PascalWString& applicationFolder);

class DesktopOpener : public DocumentOpener {
public:
    std::int16_t findAssociatedApplication(const char* extension, PascalWString& applicationName,
                                           PascalWString& applicationFolder) override;
    std::int16_t openFiles(const FileSpec* fileList) override;
    std::int16_t openFilesWithApplication(const PascalWString& applicationName, const PascalWString& applicationFolder,
                                          const FileSpec* fileList) override;
    std::u16string applicationDisplayName(const PascalWString& applicationName,
                                          const PascalWString& applicationFolder) override;
};
