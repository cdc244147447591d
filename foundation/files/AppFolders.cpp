/*
 * Finds the folders the program works with and creates missing ones on request. System paths
 * arrive as bytes and become Pascal strings ending in a separator. The temporary and desktop paths
 * are looked up on first use and cached, while the program folder is rebuilt on each call. Both
 * routes that create folders share one recursive helper and one record of the path that failed.
 */
#include "foundation/files/AppFolders.h"

#include <string>

#include "foundation/CFail.h"
#include "foundation/FailureCode.h"
#include "foundation/SourceUnits.h"
#include "foundation/files/FolderCreation.h"
#include "foundation/files/ItemPath.h"
#include "foundation/files/Paths.h"
#include "platform/files/FileName.h"
#include "platform/files/Folders.h"

namespace {

// Far more levels than any real folder has; it only bounds the walk up a strange path.
constexpr int kMaximumFolderDepth = 128;

PascalWString temporaryFolderPath{};
bool temporaryFolderReady = false;
PascalWString desktopPath{};
bool desktopReady = false;
PascalWString failedFolderPath{};
PascalWString appFolderText{};

// A folder the system names in bytes, as a PascalWString ending in the separator.
std::int16_t folderFromSystem(const std::string& bytes, PascalWString& out) {
    // The separator is added before the length check because it counts towards the limit.
    std::u16string text = platform::fileNameFromBytes(bytes);
    if (text.empty() || text.back() != pathSeparator) text += pathSeparator;
    if (!fitsInPascal(static_cast<std::int32_t>(text.size()))) return result::kNameTooLong;
    out = makePascal(text);
    return result::kSuccess;
}

// Makes the folder that folderPath names, and the missing folders above it. A file in the way is
// never removed: its place is answered with 20 and remembered for the message.
std::int16_t makeFolderChain(const PascalWString& folderPath, int depth) {
    // Tries the deepest folder first and climbs only when its parent is missing. With just C:\A
    // present, C:\A\B\C fails, C:\A\B is made, and then C:\A\B\C is tried again.
    PascalWString itemName;
    PascalWString parent;
    splitPath(folderPath, itemName, parent, 1);
    const auto createItem = [&] { return failureCode([&] { return createFolderAt(nativeItemPath(itemName, parent)); }); };
    std::int16_t code = createItem();
    const bool parentMissing = code == platform::error::kFileNotFound || code == platform::error::kPathNotFound;
    if (parentMissing && itemName.length() > 0 && depth < kMaximumFolderDepth) {
        code = makeFolderChain(parent, depth + 1);
        if (code == result::kSuccess) code = createItem();
    }
    // The innermost call returns first and the outer ones keep its entry, so the path recorded is
    // the highest folder that failed. Callers must clear it before they start.
    if (code != result::kSuccess && failedFolderPath.length() == 0) copyPString(failedFolderPath, folderPath);
    return code;
}

// Takes the line as a parameter because __LINE__ used here would be the same for all callers.
void throwIfFailed(std::int16_t code, std::int32_t line) {
    throwIfError(code, line, unit::kTirma);
}

}  // namespace

void setUpTemporaryFilesFolder() {
    failedFolderPath = PascalWString{};
    PascalWString cacheFolder;
    throwIfFailed(folderFromSystem(platform::temporaryFilesFolder(), cacheFolder), __LINE__);
    PascalWString folderPath;
    throwIfFailed(joinPath(makePascal(kTemporaryFilesFolderName), cacheFolder, folderPath), __LINE__);
    throwIfFailed(appendSeparator(folderPath), __LINE__);
    throwIfFailed(makeFolderChain(folderPath, 0), __LINE__);
    // Stored only after every step has succeeded, so a throw leaves the earlier path and flag as
    // they were, and the next request tries again.
    temporaryFolderPath = folderPath;
    temporaryFolderReady = true;
}

const PascalWString& temporaryFilesFolder() {
    if (!temporaryFolderReady) setUpTemporaryFilesFolder();
    return temporaryFolderPath;
}

// Answers the code instead of throwing, so the caller can fetch the failed path for its message.
std::int16_t setUpFolder(const PascalWString& folderPath) {
    failedFolderPath = PascalWString{};
    return makeFolderChain(folderPath, 0);
}

// Empty after a successful set-up. Setting up the temporary folder clears it too, so read it
// before any call that may do that.
const PascalWString& folderSetUpFailurePath() {
    return failedFolderPath;
}

// Only builds the path and creates nothing. The answer points to one shared string that the next
// call overwrites.
const PascalWString* appFolder(const char16_t* subFolderName) {
    PascalWString folderPath;
    throwIfFailed(folderFromSystem(platform::programFolder(), folderPath), __LINE__);
    if (subFolderName) {
        const std::u16string_view subName(subFolderName);
        if (!fitsInPascal(static_cast<std::int32_t>(subName.size()))) throwFail(result::kNameTooLong, __LINE__, unit::kTirma);
        PascalWString subFolder = makePascal(subName);
        // folderPath is both the base and the result here, so joinPath has to allow the two to be
        // the same object.
        throwIfFailed(joinPath(subFolder, folderPath, folderPath), __LINE__);
        throwIfFailed(appendSeparator(folderPath), __LINE__);
    }
    appFolderText = folderPath;
    return &appFolderText;
}

void setUpDesktopFolder() {
    PascalWString folderPath;
    throwIfFailed(folderFromSystem(platform::desktopFolder(), folderPath), __LINE__);
    desktopPath = folderPath;
    desktopReady = true;
}

// The reference is to the cached string itself, so a later set-up changes what its holder sees.
const PascalWString& desktopFolder() {
    if (!desktopReady) setUpDesktopFolder();
    return desktopPath;
}
