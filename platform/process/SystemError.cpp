#include "platform/process/SystemError.h"

#include <array>
#include <cerrno>

namespace platform {
namespace {

// The errno behind each recently answered number: a few slots, since a failure's report comes soon
// after it and only a handful of numbers share errno values.
struct RememberedCause {
    std::int16_t code = 0;
    int errnoValue = 0;
};
thread_local std::array<RememberedCause, 8> rememberedCauses{};
thread_local std::size_t nextSlot = 0;

void rememberCause(std::int16_t code, int errnoValue) {
    for (RememberedCause& cause : rememberedCauses) {
        if (cause.code == code) {
            cause.errnoValue = errnoValue;
            return;
        }
    }
    rememberedCauses[nextSlot] = {code, errnoValue};
    nextSlot = (nextSlot + 1) % rememberedCauses.size();
}

std::int16_t mappedNumber(int errnoValue) {
    switch (errnoValue) {
        case 0: return 0;
        case ENOENT: return error::kFileNotFound;
        case ENOTDIR: return error::kPathNotFound;
        case EMFILE:
        case ENFILE: return error::kTooManyOpenFiles;
        case EACCES:
        case EPERM:
        case EROFS:
        case EISDIR: return error::kAccessDenied;
        case EEXIST: return error::kFileExists;
        case ENOSPC:
        case EDQUOT: return error::kDiskFull;
        case ENAMETOOLONG: return error::kNameTooLong;
        // Anything else still fails: offset into a range no caller tests for.
        default: return static_cast<std::int16_t>(20000 + (errnoValue & 0xFFF));
    }
}
static_assert(error::kCannotSeek == 20000 + (ESPIPE & 0xFFF), "kCannotSeek is ESPIPE's number");

}  // namespace

std::int16_t errorFromErrno(int errnoValue) {
    const std::int16_t code = mappedNumber(errnoValue);
    if (code != 0) rememberCause(code, errnoValue);
    return code;
}

std::int16_t folderErrorFromErrno(int errnoValue) {
    return errnoValue == EEXIST ? error::kAlreadyExists : errorFromErrno(errnoValue);
}

std::int16_t errorWithCause(std::int16_t code, int errnoValue) {
    if (code != 0) rememberCause(code, errnoValue);
    return code;
}

int systemErrorBehind(std::int16_t code) {
    for (const RememberedCause& cause : rememberedCauses) {
        if (cause.code == code && code != 0) return cause.errnoValue;
    }
    return 0;
}

}  // namespace platform
