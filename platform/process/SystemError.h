#pragma once
// The error numbers the program's callers test for, made from POSIX errno values.
#include <cstdint>

namespace platform {

namespace error {
constexpr std::int16_t kFileNotFound = 2;
constexpr std::int16_t kPathNotFound = 3;
constexpr std::int16_t kTooManyOpenFiles = 4;
constexpr std::int16_t kAccessDenied = 5;
constexpr std::int16_t kNotOpen = 6;
constexpr std::int16_t kNotEnoughMemory = 8;
constexpr std::int16_t kFileExists = 80;
constexpr std::int16_t kDiskFull = 112;
constexpr std::int16_t kAlreadyExists = 183;  // a folder that exists already
constexpr std::int16_t kNameTooLong = 206;
// An entry of a held folder that stands as another kind of item than it is opened as (FolderHandle.h): a
// listed plain file that is a folder, a FIFO or a link to a folder by the time it is opened, a listed
// folder become a symbolic link or a file. The errno behind it tells which where the system told one
// (EISDIR, ENXIO, ELOOP, ENOTDIR). No errno maps to it: a caller tells the change from a plain failure.
constexpr std::int16_t kKindChanged = 1006;
// A read or write asked at a place a pipe, a FIFO or a terminal cannot move to: the number every other
// unlisted errno gets, here for ESPIPE (29), named since callers test for it.
constexpr std::int16_t kCannotSeek = 20029;
}  // namespace error

// Maps an errno value to the error number above; unknown values keep a distinct non-zero code.
std::int16_t errorFromErrno(int errnoValue);
// As above, for a failed folder creation (an existing entry answers 183 there).
std::int16_t folderErrorFromErrno(int errnoValue);

// Several errno values share one number above (a read-only disk and a refused permission are both 5; a
// full disk and a used-up quota both 112), yet the person converting must be told which. Each mapping
// of a failure remembers, for the thread that made it, the errno behind its number: this answers the
// errno of this thread's latest failure mapped to `code`, or 0 when there was none. Successes and
// failures mapped to other numbers do not overwrite it, so clean-up after a failure keeps its cause.
int systemErrorBehind(std::int16_t code);
// For a failure the layer finds itself (a folder opened as a file): answers code and remembers
// errnoValue behind it (0: no system error), so that an older failure's cause is not told for it.
std::int16_t errorWithCause(std::int16_t code, int errnoValue);

}  // namespace platform
