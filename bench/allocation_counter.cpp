// Counts a process's calls to allocate memory, for bench/speed_vs_physical_limit.sh; loaded with LD_PRELOAD,
// never linked into the program:
//   ALLOCATION_COUNT_FILE=counts.txt LD_PRELOAD=./liballocation_counter.so PROGRAM ARGS...
// At exit it appends one line to the file: "PID MALLOC CALLOC REALLOC ALIGNED NEW", the calls of each kind
// (REALLOC: realloc and reallocarray; ALIGNED: posix_memalign, aligned_alloc, memalign, valloc, pvalloc;
// NEW: every form of operator new and new[]). Each call is counted once: operator new takes its memory from
// glibc's own entry points, not through the malloc counted here. The memory comes from glibc's allocator
// either way, so the default deletes and free release it. A process that ends without running its exit
// handlers (_exit, a signal) writes no line.
#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include <fcntl.h>
#include <unistd.h>

// glibc's allocator under its own names, which interposing malloc does not replace.
extern "C" {
void* __libc_malloc(std::size_t size) noexcept;
void* __libc_calloc(std::size_t count, std::size_t size) noexcept;
void* __libc_realloc(void* block, std::size_t size) noexcept;
void* __libc_memalign(std::size_t alignment, std::size_t size) noexcept;
void* __libc_valloc(std::size_t size) noexcept;
void* __libc_pvalloc(std::size_t size) noexcept;
}

// Hidden: nothing here may stand in for a name of the process it is loaded into.
namespace allocation_counter __attribute__((visibility("hidden"))) {

enum Kind { kMalloc, kCalloc, kRealloc, kAligned, kNew, kKinds };

// Threads allocate at once; only the totals matter, so relaxed order suffices.
std::atomic<unsigned long long> callsOfKind[kKinds];

// The report's path, copied when the library loads, so that the exit handler neither allocates nor
// depends on an environment the program may have changed.
char reportPath[4096];

void count(Kind kind) {
    callsOfKind[kind].fetch_add(1, std::memory_order_relaxed);
}

// operator new's contract: retry through the new-handler while one is installed, else throw.
void* newBlock(std::size_t size, std::size_t alignment) {
    count(kNew);
    if (size == 0) size = 1;
    for (;;) {
        void* block = alignment == 0 ? __libc_malloc(size) : __libc_memalign(alignment, size);
        if (block != nullptr) return block;
        std::new_handler handler = std::get_new_handler();
        if (handler == nullptr) throw std::bad_alloc();
        handler();
    }
}

void* newBlockOrNull(std::size_t size, std::size_t alignment) noexcept {
    try {
        return newBlock(size, alignment);
    } catch (...) {
        return nullptr;
    }
}

__attribute__((constructor)) void rememberReportPath() {
    const char* path = std::getenv("ALLOCATION_COUNT_FILE");
    if (path != nullptr && std::strlen(path) < sizeof reportPath) std::strcpy(reportPath, path);
}

__attribute__((destructor)) void writeReport() {
    if (reportPath[0] == '\0') return;
    char line[160];
    const int length = std::snprintf(line, sizeof line, "%ld %llu %llu %llu %llu %llu\n", static_cast<long>(getpid()),
                                     callsOfKind[kMalloc].load(), callsOfKind[kCalloc].load(),
                                     callsOfKind[kRealloc].load(), callsOfKind[kAligned].load(),
                                     callsOfKind[kNew].load());
    // Processes of one run may share the file: one append each, whole lines.
    const int file = open(reportPath, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (file < 0) return;
    if (length > 0 && write(file, line, static_cast<std::size_t>(length)) != length) {
        // Nothing to tell at exit: the benchmark reports the line as missing.
    }
    close(file);
}

}  // namespace allocation_counter

using allocation_counter::count;

extern "C" {

void* malloc(std::size_t size) noexcept {
    count(allocation_counter::kMalloc);
    return __libc_malloc(size);
}

void* calloc(std::size_t countOfItems, std::size_t size) noexcept {
    count(allocation_counter::kCalloc);
    return __libc_calloc(countOfItems, size);
}

void* realloc(void* block, std::size_t size) noexcept {
    count(allocation_counter::kRealloc);
    return __libc_realloc(block, size);
}

void* reallocarray(void* block, std::size_t countOfItems, std::size_t size) noexcept {
    count(allocation_counter::kRealloc);
    std::size_t bytes = 0;
    if (__builtin_mul_overflow(countOfItems, size, &bytes)) {
        errno = ENOMEM;
        return nullptr;
    }
    return __libc_realloc(block, bytes);
}

int posix_memalign(void** block, std::size_t alignment, std::size_t size) noexcept {
    count(allocation_counter::kAligned);
    // glibc's own checks: a power of two that is a multiple of a pointer's size.
    if (alignment % sizeof(void*) != 0 || (alignment & (alignment - 1)) != 0 || alignment == 0) return EINVAL;
    void* aligned = __libc_memalign(alignment, size);
    if (aligned == nullptr) return ENOMEM;
    *block = aligned;
    return 0;
}

void* aligned_alloc(std::size_t alignment, std::size_t size) noexcept {
    count(allocation_counter::kAligned);
    return __libc_memalign(alignment, size);
}

void* memalign(std::size_t alignment, std::size_t size) noexcept {
    count(allocation_counter::kAligned);
    return __libc_memalign(alignment, size);
}

void* valloc(std::size_t size) noexcept {
    count(allocation_counter::kAligned);
    return __libc_valloc(size);
}

void* pvalloc(std::size_t size) noexcept {
    count(allocation_counter::kAligned);
    return __libc_pvalloc(size);
}

}  // extern "C"

void* operator new(std::size_t size) {
    return allocation_counter::newBlock(size, 0);
}

void* operator new[](std::size_t size) {
    return allocation_counter::newBlock(size, 0);
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return allocation_counter::newBlockOrNull(size, 0);
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return allocation_counter::newBlockOrNull(size, 0);
}

void* operator new(std::size_t size, std::align_val_t alignment) {
    return allocation_counter::newBlock(size, static_cast<std::size_t>(alignment));
}

void* operator new[](std::size_t size, std::align_val_t alignment) {
    return allocation_counter::newBlock(size, static_cast<std::size_t>(alignment));
}

void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return allocation_counter::newBlockOrNull(size, static_cast<std::size_t>(alignment));
}

void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return allocation_counter::newBlockOrNull(size, static_cast<std::size_t>(alignment));
}
