#include "foundation/files/FileFailureCause.h"

#include <cerrno>

#include "foundation/CFail.h"
#include "foundation/language/UIStrings.h"
#include "foundation/text/TextFormat.h"
#include "platform/files/FileName.h"
#include "platform/files/InstalledLayout.h"
#include "platform/process/SystemError.h"

namespace {
constexpr std::uint16_t kNotWrittenReason = 30412;  // "the converted file cannot be written in the folder '%h': %u"
constexpr std::uint16_t kOtherCause = 30410;        // "the system answers error %d"
constexpr std::uint16_t kNotWrittenEitherReason = 30808;  // "... in the folder '%h': %u, nor in the folder '%h': %u"
constexpr std::uint16_t kStorageNotWritten = 30444;  // "the program's temporary file cannot be written in ..."
constexpr std::uint16_t kNotOpenToUser = 30442;     // "it is not open to this user"
constexpr std::uint16_t kProgramFileNotRead = 30441;  // "its file '%h' cannot be read: %u"

struct CauseText {
    int errnoValue;
    std::uint16_t text;
};
// By the errno behind the code, which tells apart what the code joins.
constexpr CauseText kCausesByErrno[] = {
    {ENOSPC, 30403},        // "the disk is full"
    {EDQUOT, 30409},        // "the disk quota of this user is used up"
    {EROFS, 30408},         // "the disk is read-only"
    {EACCES, 30402},        // "it may not be written by this user"
    {EPERM, 30402},
    {EISDIR, 30411},        // "a folder stands in its place"
    {ENAMETOOLONG, 30404},  // "its path is too long"
    {ENOENT, 30000},        // "it does not exist"
    {ENOTDIR, 30443},       // "a part of its path is not a folder"
    {ENOMEM, 30405},        // "there is not enough memory"
    {EFBIG, 30445},         // "it would be larger than this system allows a file to be"
};
struct CauseByCode {
    std::int16_t code;
    std::uint16_t text;
};
// When no errno was kept (the code was answered without a system call behind it).
constexpr CauseByCode kCausesByCode[] = {
    {platform::error::kDiskFull, 30403},
    {platform::error::kAccessDenied, 30402},
    {platform::error::kNameTooLong, 30404},
    {platform::error::kFileNotFound, 30000},
    {platform::error::kPathNotFound, 30443},
    {result::kOutOfMemory, 30405},
    {result::kFileBlocksFolder, 30401},  // "a file stands in its place"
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
    const int errnoValue = platform::systemErrorBehind(code);
    if (access == FileAccess::reading && isRefusedPermission(code, errnoValue)) return textOf(kNotOpenToUser);
    for (const CauseText& cause : kCausesByErrno) {
        if (errnoValue != 0 && cause.errnoValue == errnoValue) return textOf(cause.text);
    }
    for (const CauseByCode& cause : kCausesByCode) {
        if (cause.code == code) return textOf(cause.text);
    }
    return formatUniToString(textOf(kOtherCause).c_str(), static_cast<int>(code));
}

namespace {
// The sentence textId ("... cannot be written in the folder '%h': %u") with the folder and the cause.
std::u16string notWrittenReason(std::uint16_t textId, std::int16_t code, const PascalWString& folder) {
    const std::u16string cause = fileFailureCause(code, FileAccess::writing);
    return formatUniToString(textOf(textId).c_str(), folder, cause.c_str());
}
}  // namespace

std::u16string convertedFileNotWrittenReason(std::int16_t code, const PascalWString& folder) {
    return notWrittenReason(kNotWrittenReason, code, folder);
}

std::u16string convertedFileNotWrittenEitherReason(const std::u16string& cause, const PascalWString& folder,
                                                   const std::u16string& fallbackCause,
                                                   const PascalWString& fallbackFolder) {
    return formatUniToString(textOf(kNotWrittenEitherReason).c_str(), folder, cause.c_str(), fallbackFolder,
                             fallbackCause.c_str());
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
    return notWrittenReason(kStorageNotWritten, code, folder);
}

std::u16string programFileNotReadReason(std::int16_t code, const std::u16string& path) {
    const std::u16string cause = fileFailureCause(code, FileAccess::reading);
    std::u16string reason = formatUniToString(textOf(kProgramFileNotRead).c_str(), path.c_str(), cause.c_str());
    // A program whose data folder is nowhere it looked says where it looked, so a person can tell a
    // moved program from a damaged file.
    if (const std::string note = platform::dataFolderSearchNote(); !note.empty())
        reason += u"; " + platform::fileNameFromBytes(note);
    return reason;
}
