#include "app/conversion/OutputFolder.h"

#include <map>

#include "app/settings/ProgramFolders.h"
#include "engine/translators/TranslatorRequest.h"
#include "foundation/CFail.h"
#include "foundation/SourceUnits.h"
#include "foundation/files/Paths.h"
#include "foundation/files/ShellServices.h"
#include "foundation/language/UIStrings.h"
#include "foundation/text/TextFormat.h"
#include "platform/files/ItemExistence.h"
#include "platform/files/TrailingSeparators.h"
#include "platform/windows/WindowSystem.h"
#include "resources/UIStringIds.h"

namespace {
constexpr std::int32_t kPromptUnits = 512;

PascalWString gOutputFolder{};
std::map<const FamilyPreferences*, ChosenFolderProblem> gFolderProblems;
// The last folder a question was answered with in this run, where the next one opens: a person who
// sends a batch's files to one folder finds it at once for each of them.
PascalWString gLastChosenFolder{};

std::int16_t desktopChooser(PascalWString& name, PascalWString& folder, const char16_t* title,
                            const PascalWString& startFolder) {
    return chooseFolder(name, folder, title, &startFolder);
}

PascalWString joined(const PascalWString& name, const PascalWString& parent) {
    PascalWString path;
    throwIfError(joinPath(name, parent, path), __LINE__, unit::kTirma);
    throwIfError(appendSeparator(path), __LINE__, unit::kTirma);
    return path;
}

// Where a question opens: the folder last chosen while it is there, else the original's own folder.
PascalWString startFolderFor(const FileSpec& original) {
    if (gLastChosenFolder.length() > 0 && platform::folderExists(platform::NativePath::fromWide(gLastChosenFolder.view())))
        return gLastChosenFolder;
    return original.folder;
}

// A chooser that closed because the program was told to end was answered by no one.
bool endedByRequest() {
    const platform::WindowSystem* windows = platform::windowSystem();
    return windows != nullptr && windows->endRequested();
}

// Asks into the current destination: a folder in its parent, never a whole disk. A cancel is this
// file's answer alone, so it fails the file with its reason rather than stopping the batch; and since
// the person gets no output, the failure is told, for a file converted alone too. A chooser that the
// request to end closed stops the batch instead: the file was left by it, not refused.
void askForCurrent(FamilyPreferences& family, FolderChooser chooser, const char16_t* title, const FileSpec& original) {
    const std::int16_t answer = chooser(family.currentName, family.currentParent, title, startFolderFor(original));
    if (answer == result::kStopQuietly) {
        if (endedByRequest()) throwFail(result::kStopQuietly, __LINE__, unit::kTirma);
        char16_t reason[kLoadStringSize];
        throwFailWithReason(result::kErrNoFolderChosen, __LINE__, unit::kTirma,
                            loadUniText(reason, uistring::kNoFolderChosen));
    }
    throwIfError(answer, __LINE__, unit::kTirma);
    family.currentDrive = PascalWString();
}
}  // namespace

ChosenFolderProblem chosenFolderProblem(const FamilyPreferences& family) {
    const auto found = gFolderProblems.find(&family);
    return found != gFolderProblems.end() ? found->second : ChosenFolderProblem::none;
}

const PascalWString* resolveOutputFolder(FamilyPreferences** familyHandle, const FileSpec& original,
                                         FolderChooser chooser) {
    throwIfNullObject(familyHandle, __LINE__, unit::kTirma);
    FamilyPreferences* family = *familyHandle;
    throwIfNullObject(family, __LINE__, unit::kTirma);
    // Without a person at a display no one can be asked for a folder: a question answered by no one is no
    // cancel.
    const platform::WindowSystem* windows = platform::windowSystem();
    const bool canAsk = chooser != nullptr || (windows != nullptr && windows->browseCanBeAnswered());
    if (chooser == nullptr) chooser = desktopChooser;
    PascalWString path;
    bool asked = false;
    switch (family->saveMode) {
    case kSaveBesideOriginal:
        return nullptr;
    case kSaveInSpecificFolder:
        path = joined(family->storedName, family->storedParent);
        family->currentDrive = PascalWString();
        break;
    case kSaveChooseWhileConverting: {
        if (!canAsk) {
            path = convertedFilesFolder();
            break;
        }
        char16_t prompt[kPromptUnits];
        formatUniResource(prompt, uistring::kChooseFolderForFileTitle, original.name);
        askForCurrent(*family, chooser, prompt, original);
        path = joined(family->currentName, family->currentParent);
        asked = true;
        break;
    }
    default:
        path = convertedFilesFolder();
        break;
    }
    bool askedAgain = false;
    gFolderProblems[family] = ChosenFolderProblem::none;
    while (!platform::folderExists(platform::NativePath::fromWide(path.view()))) {
        // The folder that is not there is handed on as it stands: the export sends the file to the
        // converted-files folder, as for any folder that cannot take it, and the summary says where and
        // why.
        if (!canAsk) {
            const std::u16string item = platform::withoutTrailingSeparators(std::u16string(path.view()));
            gFolderProblems[family] = platform::itemExists(platform::NativePath::fromWide(item)) ? ChosenFolderProblem::notAFolder
                                                                                              : ChosenFolderProblem::missing;
            break;
        }
        PascalWString name;
        PascalWString parent;
        splitPath(path, name, parent, 1);
        family->currentName = name;
        family->currentParent = parent;
        char16_t prompt[kPromptUnits];
        formatUniResource(prompt, uistring::kFolderMissingOrLocked,
                          shownFolderName(family->currentName, family->currentParent));
        askForCurrent(*family, chooser, prompt, original);
        path = joined(family->currentName, family->currentParent);
        askedAgain = true;
    }
    if (askedAgain) family->saveMode = kSaveInSpecificFolder;
    // Only a folder that is there is remembered for the next question.
    if (asked || askedAgain) gLastChosenFolder = path;
    gOutputFolder = path;
    return &gOutputFolder;
}
