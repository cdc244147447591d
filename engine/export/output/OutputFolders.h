#pragma once
// Where the converted files of a family go: the folder chosen by the family's save-in mode, and the
// converted-files folder that takes a file whose folder cannot be written. The application implements
// it with its folders and folder picker; an engine made without it keeps every output beside its
// original through the stand-in below.
#include <string>

#include "foundation/files/FileSpec.h"
#include "foundation/text/PascalWString.h"

struct FamilyPreferences;

class OutputFolders {
public:
    OutputFolders() = default;
    OutputFolders(const OutputFolders&) = delete;
    OutputFolders& operator=(const OutputFolders&) = delete;

    // The output folder (with its trailing separator) for the family's save-in mode, or null for the
    // folder of the original (a question for the folder names the original, and may open in its folder).
    // May raise CFail (the file's own failure when the user cancels a folder choice).
    virtual const PascalWString* resolveOutputFolder(FamilyPreferences& family, const FileSpec& original) = 0;
    // The converted-files folder, created when missing; null when there is none to fall back to.
    virtual const PascalWString* convertedFilesFolder() = 0;
    // Why the last convertedFilesFolder() could not make the folder it answered, in words ("it cannot
    // be made: the disk is read-only"), so that a file it then cannot take is told with that cause;
    // empty when the folder is there.
    virtual std::u16string convertedFilesFolderNotMade() const { return {}; }

protected:
    ~OutputFolders() = default;
};

// The stand-in: every output goes beside its original, and there is no converted-files folder.
OutputFolders& besideOriginalFolders();
