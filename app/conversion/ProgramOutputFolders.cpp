#include "app/conversion/ProgramOutputFolders.h"

#include "app/conversion/OutputFolder.h"
#include "app/settings/ProgramFolders.h"
#include "foundation/CFail.h"
#include "foundation/SourceUnits.h"
#include "foundation/files/AppFolders.h"
#include "foundation/files/CFile.h"
#include "foundation/files/FileFailureCause.h"
#include "foundation/files/Paths.h"
#include "foundation/language/UIStrings.h"
#include "foundation/text/TextFormat.h"
#include "resources/UIStringIds.h"

namespace {
// "Vostrandimeko converted files" in the Documents folder, ending in a separator.
PascalWString convertedFilesFolderPath() {
    char16_t name[kLoadStringSize];
    loadUniText(name, uistring::kConvertedFilesFolder);
    PascalWString path;
    throwIfError(joinPath(makePascal(name), documentsFolder(), path), __LINE__, unit::kTirma);
    throwIfError(appendSeparator(path), __LINE__, unit::kTirma);
    return path;
}

class ProgramOutputFolders : public OutputFolders {
public:
    const PascalWString* resolveOutputFolder(FamilyPreferences& family, const FileSpec& original) override {
        FamilyPreferences* handle = &family;
        return ::resolveOutputFolder(&handle, original);
    }

    // Made anew at every call, so a folder removed during a batch comes back. Where it cannot be made
    // (a file stands in its place) the Documents folder takes the files, when it can; otherwise the
    // folder is answered all the same, and a file that it then cannot take is told with why it could not
    // be made, rather than with a Documents folder that was never the place meant.
    const PascalWString* convertedFilesFolder() override {
        convertedFiles = convertedFilesFolderPath();
        notMade.clear();
        const std::int16_t made = setUpFolder(convertedFiles);
        if (made == result::kSuccess) return &convertedFiles;
        // The words are chosen at once: the system error behind the code is the latest of its kind.
        const std::u16string cause = fileFailureCause(made, FileAccess::writing);
        if (isFolderPathWritable(documentsFolder()) == 1) {
            convertedFiles = documentsFolder();
        } else {
            notMade = formatUniResourceToString(uistring::kFolderCannotBeMade, cause.c_str());
        }
        return &convertedFiles;
    }

    std::u16string convertedFilesFolderNotMade() const override { return notMade; }

private:
    PascalWString convertedFiles;
    std::u16string notMade;
};

}  // namespace

OutputFolders& programOutputFolders() {
    static ProgramOutputFolders folders;
    return folders;
}
