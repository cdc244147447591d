#include "platform/process/ProcessMemory.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>

#if defined(__SANITIZE_ADDRESS__)
#define VDK_ADDRESS_SANITIZER_BUILD 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VDK_ADDRESS_SANITIZER_BUILD 1
#endif
#endif

#ifdef VDK_ADDRESS_SANITIZER_BUILD
// The sanitizer runtime's count of bytes in live blocks (its allocator_interface.h, which not every
// compiler ships).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace platform {
namespace {

// statm is seven numbers of pages on one line; 128 bytes hold it for any size of process.
constexpr std::size_t kStatmBytes = 128;

// The whole of /proc/self/statm into text, null-terminated; false when it cannot be read. The file is
// opened for each read rather than kept: a descriptor kept across fork would go on telling the parent's.
bool readStatm(char (&text)[kStatmBytes]) {
    int statm = -1;
    do {
        statm = ::open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
    } while (statm < 0 && errno == EINTR);
    if (statm < 0) return false;
    ssize_t count = -1;
    do {
        count = ::read(statm, text, kStatmBytes - 1);
    } while (count < 0 && errno == EINTR);
    ::close(statm);
    if (count <= 0) return false;
    text[count] = '\0';
    return true;
}

// The second number of statm, the resident pages; 0 when the text does not hold one.
std::uint64_t residentPagesIn(const char* text) {
    const char* cursor = text;
    while (*cursor >= '0' && *cursor <= '9') ++cursor;
    if (cursor == text || *cursor != ' ') return 0;
    ++cursor;
    std::uint64_t pages = 0;
    // 2^44 pages is more memory than any machine holds, and keeps pages times the page size in range.
    constexpr std::uint64_t kMostPages = std::uint64_t{1} << 44;
    for (; *cursor >= '0' && *cursor <= '9'; ++cursor) {
        pages = pages * 10 + static_cast<std::uint64_t>(*cursor - '0');
        if (pages > kMostPages) return 0;
    }
    return pages;
}

}  // namespace

std::uint64_t residentBytes() {
    static const long pageSize = ::sysconf(_SC_PAGESIZE);
    if (pageSize <= 0) return 0;
    // Asked from inside other work (a Stop poll in a library's callback): errno stays as that work left it.
    const int errnoBefore = errno;
    char text[kStatmBytes];
    const bool read = readStatm(text);
    errno = errnoBefore;
    return read ? residentPagesIn(text) * static_cast<std::uint64_t>(pageSize) : 0;
}

std::uint64_t heldMemoryBytes() {
#ifdef VDK_ADDRESS_SANITIZER_BUILD
    return __sanitizer_get_current_allocated_bytes();
#else
    return residentBytes();
#endif
}

#undef VDK_ADDRESS_SANITIZER_BUILD

std::uint64_t peakResidentBytes() {
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (status == nullptr) return 0;
    std::uint64_t kilobytes = 0;
    char line[256];
    while (std::fgets(line, sizeof line, status) != nullptr) {
        unsigned long long value = 0;
        if (std::strncmp(line, "VmHWM:", 6) == 0 && std::sscanf(line + 6, "%llu", &value) == 1) {
            kilobytes = value;
            break;
        }
    }
    std::fclose(status);
    return kilobytes * 1024;
}

bool resetPeakResident() {
    std::FILE* control = std::fopen("/proc/self/clear_refs", "w");
    if (control == nullptr) return false;
    const bool written = std::fputs("5", control) >= 0;
    return std::fclose(control) == 0 && written;
}

}  // namespace platform
