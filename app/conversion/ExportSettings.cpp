#include "app/conversion/ExportSettings.h"

#include "app/settings/ProgramFolders.h"
#include "foundation/CFail.h"
#include "platform/files/FileSystem.h"
#include "resources/UIStringIds.h"

ExportSettings gExportSettings{100, 0x07, 0x1FF};

void readBarFile() {
    gExportSettings = ExportSettings{100, 0x07, 0x1FF};
    // Nothing the file holds changes an export (every job starts from the defaults above), so it is only
    // opened and closed: a missing or unreadable file is passed over like any other.
    const auto path = platform::NativePath::fromWide(filePath(programFolder(), uistring::kExportSettingsFile));
    platform::FileHandle file = platform::kNoFile;
    if (platform::openFile(path, true, false, file) == result::kSuccess) platform::closeFile(file);
}
