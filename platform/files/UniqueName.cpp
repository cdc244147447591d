#include "platform/files/UniqueName.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <string_view>

#include "platform/files/ReachedParent.h"

namespace platform {
namespace {

constexpr std::string_view kUniqueNameTail = "XXXXXX";
constexpr std::string_view kUniqueNameLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
// A name taken by another item is tried again under new characters; so many names taken in a row
// mean something else is wrong.
constexpr int kUniqueNameTries = 1000;

// Bits for one name. They need to differ, not to be secret: the item is made only where nothing stands
// (mkdir, O_EXCL), and a taken name is tried again. So they come without a system call (the clock is read
// without one): the clock, where this process's stack lies (its own for each process) and a count, mixed.
std::uint64_t randomBits() {
    static std::atomic<std::uint64_t> count{0};
    struct timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    std::uint64_t bits = static_cast<std::uint64_t>(now.tv_nsec) ^ (static_cast<std::uint64_t>(now.tv_sec) << 30) ^
                         reinterpret_cast<std::uintptr_t>(&now);
    bits += 0x9E3779B97F4A7C15u * count.fetch_add(1, std::memory_order_relaxed);
    bits = (bits ^ (bits >> 30)) * 0xBF58476D1CE4E5B9u;
    bits = (bits ^ (bits >> 27)) * 0x94D049BB133111EBu;
    return bits ^ (bits >> 31);
}

void fillTail(char* tail) {
    std::uint64_t bits = randomBits();
    for (std::size_t i = 0; i < kUniqueNameTail.size(); ++i) {
        tail[i] = kUniqueNameLetters[bits % kUniqueNameLetters.size()];
        bits /= kUniqueNameLetters.size();
    }
}

// Tries `make` on new names until one is free: 0, or the errno of the failure that is no taken name.
// `named` ends in the tail; `name` is what `make` is given inside `folder`, and points into `named`.
template <typename Make>
int makeUnderNewNameIn(int folder, const char* name, std::string& named, Make make) {
    // Filling the tail renames what the next try makes.
    char* tail = named.data() + named.size() - kUniqueNameTail.size();
    for (int tries = 0; tries < kUniqueNameTries; ++tries) {
        fillTail(tail);
        if (make(folder, name)) return 0;
        if (errno != EEXIST) return errno;
    }
    return EEXIST;
}

template <typename Make>
int makeUnderNewName(std::string& path, Make make) {
    if (!std::string_view(path).ends_with(kUniqueNameTail)) return EINVAL;
    const ReachedParent at(path);
    if (at.error() != 0) return at.error();
    return makeUnderNewNameIn(at.folder(), at.name(), path, make);
}

}  // namespace

int makeUniqueFolder(std::string& path) {
    return makeUnderNewName(path, [](int folder, const char* name) { return ::mkdirat(folder, name, 0700) == 0; });
}

int makeUniqueFile(std::string& path, int& descriptor) {
    descriptor = -1;
    return makeUnderNewName(path, [&descriptor](int folder, const char* name) {
        descriptor = ::openat(folder, name, O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        return descriptor >= 0;
    });
}

int linkUnderNewName(int folder, std::string& name, const std::string& source) {
    if (!std::string_view(name).ends_with(kUniqueNameTail)) return EINVAL;
    return makeUnderNewNameIn(folder, name.c_str(), name, [&source](int at, const char* newName) {
        return ::linkat(AT_FDCWD, source.c_str(), at, newName, AT_SYMLINK_FOLLOW) == 0;
    });
}

}  // namespace platform
