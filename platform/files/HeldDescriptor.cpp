#include "platform/files/HeldDescriptor.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <string>

namespace platform {
namespace {

// The descriptor number that is the whole of `text`; -1 when text is no plain decimal number that fits.
int descriptorNumber(std::string_view text) {
    // Digits only: no sign, no spaces; nine of them fit an int.
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string_view::npos) return -1;
    int number = -1;
    const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (failure != std::errc{} || end != text.data() + text.size()) return -1;
    return number;
}

// The rest of `path` after `prefix`, or nothing when path does not start with it.
bool afterPrefix(std::string_view path, std::string_view prefix, std::string_view& rest) {
    if (!path.starts_with(prefix)) return false;
    rest = path.substr(prefix.size());
    return true;
}

}  // namespace

int heldDescriptorNamedBy(std::string_view path) {
    std::string_view rest;
    if (afterPrefix(path, "/proc/self/fd/", rest) || afterPrefix(path, "/dev/fd/", rest)) return descriptorNumber(rest);
    const std::string ownTable = "/proc/" + std::to_string(::getpid()) + "/fd/";
    if (afterPrefix(path, ownTable, rest)) return descriptorNumber(rest);
    return -1;
}

std::int16_t openHeldDescriptor(int descriptor, bool forWriting, FileHandle& handle, OpenedFile& opened) {
    handle = kNoFile;
    opened = OpenedFile{};
    const int flags = ::fcntl(descriptor, F_GETFL);
    if (flags < 0) return errno == EBADF ? errorWithCause(error::kFileNotFound, EBADF) : errorFromErrno(errno);
    // Without writing asked the file is read (as openFile reads it).
    const int mode = flags & O_ACCMODE;
    if ((forWriting && mode == O_RDONLY) || (!forWriting && mode == O_WRONLY))
        return errorWithCause(error::kAccessDenied, EBADF);
    struct stat status {};
    if (::fstat(descriptor, &status) != 0) return errorFromErrno(errno);
    if (S_ISDIR(status.st_mode)) return errorWithCause(error::kAccessDenied, EISDIR);
    const int duplicate = ::fcntl(descriptor, F_DUPFD_CLOEXEC, 0);
    if (duplicate < 0) return errorFromErrno(errno);
    // An appending file puts every write at its end, wherever the position stands: a stream as a pipe is.
    if (S_ISREG(status.st_mode) && (flags & O_APPEND) == 0) {
        const off_t position = ::lseek(duplicate, 0, SEEK_CUR);
        opened.seekable = position >= 0;
        if (position >= 0) opened.position = position;
    } else {
        opened.seekable = false;
    }
    handle = duplicate;
    return 0;
}

}  // namespace platform
