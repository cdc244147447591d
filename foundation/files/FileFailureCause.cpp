#include "foundation/files/FileFailureCause.h"

#include <cerrno>

#include "foundation/CFail.h"
#include "foundation/language/UIStrings.h"
#include "foundation/text/TextFormat.h"
#include "platform/files/FileName.h"
#include "platform/files/InstalledLayout.h"
#include "platform/process/SystemError.h"
#include "resources/UIStringIds.h"

namespace {
struct CauseText {
    int errnoValue;
    std::uint16_t text;
};
// By the errno behind the code, which tells apart what the code joins.
constexpr CauseText kCausesByErrno[] = {
    {ENOSPC, uistring::kDiskFullCause},
    {EDQUOT, uistring::kDiskQuotaUsedUpCause},
    {EROFS, uistring::kDiskReadOnlyCause},
    {EACCES, uistring::kNotWritableByUserCause},
    {EPERM, uistring::kNotWritableByUserCause},
    {EISDIR, uistring::kFolderInPlaceCause},
    {ENAMETOOLONG, uistring::kPathTooLongCause},
    {ENOENT, uistring::kDoesNotExist},
    {ENOTDIR, uistring::kPathPartNotAFolderCause},
    {ENOMEM, uistring::kNotEnoughMemoryCause},
    {EFBIG, uistring::kLargerThanSystemAllowsCause},
};
struct CauseByCode {
    std::int16_t code;
    std::uint16_t text;
};
// When no errno was kept (the code was answered without a system call behind it).
constexpr CauseByCode kCausesByCode[] = {
    {platform::error::kDiskFull, uistring::kDiskFullCause},
    {platform::error::kAccessDenied, uistring::kNotWritableByUserCause},
    {platform::error::kNameTooLong, uistring::kPathTooLongCause},
    {platform::error::kFileNotFound, uistring::kDoesNotExist},
    {platform::error::kPathNotFound, uistring::kPathPartNotAFolderCause},
    {result::kOutOfMemory, uistring::kNotEnoughMemoryCause},
    {result::kFileBlocksFolder, uistring::kFileInPlaceCause},
};

std::u16string textOf(std::uint16_t id) {
    char16_t text[kLoadStringSize];
    return loadUniText(text, id);
}

// A refused permission is told by what was refused.
bool isRefusedPermission(std::int16_t code, int errnoValue) {
    return errnoValue == EACCES || errnoValue == EPERM || (errnoValue == 0 && code == platform::error::kAccessDenied);
}
}  // namespace

bool isFileSystemFailure(std::int16_t code) {
    switch (code) {
    case platform::error::kFileNotFound:
    case platform::error::kPathNotFound:
    case platform::error::kTooManyOpenFiles:
    case platform::error::kAccessDenied:
    case platform::error::kDiskFull:
    case platform::error::kNameTooLong:
    case result::kFileBlocksFolder:
        return true;
    default:
        // Errors without a number of their own (an input/output error) are offset into 20000 to 24095.
        return code >= 20000 && code < 20000 + 0x1000;
    }
}

std::u16string fileFailureCause(std::int16_t code, FileAccess access) {
    // Told by what changed, not by the errno the refusal was made of (a link met where a folder was).
    if (code == platform::error::kKindChanged) return textOf(uistring::kChangedSinceListedCause);
    const int errnoValue = platform::systemErrorBehind(code);
    if (access == FileAccess::reading && isRefusedPermission(code, errnoValue))
        return textOf(uistring::kNotOpenToUserReason);
    for (const CauseText& cause : kCausesByErrno) {
        if (errnoValue != 0 && cause.errnoValue == errnoValue) return textOf(cause.text);
    }
    for (const CauseByCode& cause : kCausesByCode) {
        if (cause.code == code) return textOf(cause.text);
    }
    return formatUniToString(textOf(uistring::kSystemErrorCause).c_str(), static_cast<int>(code));
}

namespace {
// The sentence textId ("... cannot be written in the folder '%h': %u") with the folder and the cause.
std::u16string notWrittenReason(std::uint16_t textId, std::int16_t code, const PascalWString& folder) {
    const std::u16string cause = fileFailureCause(code, FileAccess::writing);
    return formatUniToString(textOf(textId).c_str(), folder, cause.c_str());
}
}  // namespace

std::u16string convertedFileNotWrittenReason(std::int16_t code, const PascalWString& folder) {
    return notWrittenReason(uistring::kNotWrittenInFolderReason, code, folder);
}

std::u16string convertedFileNotWrittenEitherReason(const std::u16string& cause, const PascalWString& folder,
                                                   const std::u16string& fallbackCause,
                                                   const PascalWString& fallbackFolder) {
    return formatUniToString(textOf(uistring::kNotWrittenInEitherFolderReason).c_str(), folder, cause.c_str(),
                             fallbackFolder, fallbackCause.c_str());
}

bool isFailureOfTheDisk(std::int16_t code) {
    switch (platform::systemErrorBehind(code)) {
    case ENOSPC: case EDQUOT: case EIO: return true;
    case 0: return code == platform::error::kDiskFull;
    default: return false;
    }
}

bool isRefusedByTheDisk(std::int16_t code) {
    switch (platform::systemErrorBehind(code)) {
    case ENOSPC: case EDQUOT: case EROFS: case EACCES: case EPERM: return true;
    case 0: return code == platform::error::kDiskFull || code == platform::error::kAccessDenied;
    default: return false;
    }
}

std::u16string storageFileNotWrittenReason(std::int16_t code, const PascalWString& folder) {
    return notWrittenReason(uistring::kStorageNotWrittenReason, code, folder);
}

std::u16string programFileNotReadReason(std::int16_t code, const std::u16string& path) {
    const std::u16string cause = fileFailureCause(code, FileAccess::reading);
    std::u16string reason =
        formatUniToString(textOf(uistring::kProgramFileNotReadReason).c_str(), path.c_str(), cause.c_str());
    // A program whose data folder is nowhere it looked says where it looked, so a person can tell a
    // moved program from a damaged file.
    if (const std::string note = platform::dataFolderSearchNote(); !note.empty())
        reason += u"; " + platform::fileNameFromBytes(note);
    return reason;
}
