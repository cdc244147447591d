#include "platform/files/UnfollowedFolder.h"

#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>

namespace platform {
namespace {

std::atomic<bool> openat2RefusedForTesting{false};
// Set once openat2 answered ENOSYS: the kernel will not gain it while the process runs, and every open
// after that goes to openat without asking again.
std::atomic<bool> openat2Missing{false};

// The kernel alone decides, so a link anywhere and a way out of `parent` are refused whatever the name.
constexpr unsigned long long kStayBeneath = RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS;

// openat2 has no wrapper in this C library: it is called by its number.
int openBeneathWithOpenat2(int parent, const char* name, int flags) {
    if (openat2RefusedForTesting.load(std::memory_order_relaxed) || openat2Missing.load(std::memory_order_relaxed)) {
        errno = ENOSYS;
        return -1;
    }
    open_how how{};
    how.flags = static_cast<unsigned long long>(flags);
    how.resolve = kStayBeneath;
    const long opened = ::syscall(SYS_openat2, parent, name, &how, sizeof how);
    if (opened < 0 && errno == ENOSYS) openat2Missing.store(true, std::memory_order_relaxed);
    return static_cast<int>(opened);
}

bool openat2Unavailable(int errnoValue) {
    return errnoValue == ENOSYS || errnoValue == EPERM;
}

// Why `name` in `parent` could not be opened as a folder, with a link told apart from a file: the entry is
// asked only once the open has failed, so the common case costs no call more.
int folderRefusal(int parent, const char* name, int failure) {
    if (failure != ELOOP && failure != ENOTDIR) return failure;
    struct stat status {};
    if (::fstatat(parent, name, &status, AT_SYMLINK_NOFOLLOW) != 0) return failure;
    if (S_ISLNK(status.st_mode)) return ELOOP;
    return S_ISDIR(status.st_mode) ? failure : ENOTDIR;
}

// The name without its trailing separators, copied into `copy`; an errno when it is no single name.
int singleName(std::string_view name, char (&copy)[NAME_MAX + 1]) {
    while (name.size() > 1 && name.back() == '/') name.remove_suffix(1);
    if (name.find('/') != std::string_view::npos) return EINVAL;
    if (name == "..") return EXDEV;
    if (name.size() > NAME_MAX) return ENAMETOOLONG;
    std::memcpy(copy, name.data(), name.size());
    copy[name.size()] = '\0';
    return 0;
}

}  // namespace

int openUnfollowedFolder(int parent, std::string_view name, int access) {
    char copy[NAME_MAX + 1];
    if (const int refused = singleName(name, copy); refused != 0) {
        errno = refused;
        return -1;
    }
    const int flags = access | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
    int opened = openBeneathWithOpenat2(parent, copy, flags);
    if (opened < 0 && openat2Unavailable(errno)) opened = ::openat(parent, copy, flags);
    if (opened < 0) errno = folderRefusal(parent, copy, errno);
    return opened;
}

void refuseOpenat2ForTesting(bool refuse) {
    openat2RefusedForTesting.store(refuse, std::memory_order_relaxed);
}

}  // namespace platform
