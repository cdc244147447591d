#pragma once
// Where a batch notes every file it converted, once its converted file is there: the main window's
// recent-files list. A file the batch failed, refused or left at Stop is not noted. Without one (a
// command-line run) nothing is noted.
#include "foundation/files/FileSpec.h"

class RecentFiles {
public:
    virtual void noteConvertedFile(const FileSpec& file) = 0;

protected:
    ~RecentFiles() = default;
};
