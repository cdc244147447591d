#include "platform/files/FolderHandle.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <string_view>

#include "platform/files/OpenWithRaisedLimit.h"
#include "platform/process/SystemError.h"

namespace platform {

namespace {
// How many folders all handles hold open now, so that a walk of a wide tree can leave room for the rest.
std::atomic<long> openHandles{0};
}  // namespace

class FolderHandle::Descriptor {
public:
    explicit Descriptor(int descriptor) : value(descriptor) { openHandles.fetch_add(1, std::memory_order_relaxed); }
    ~Descriptor() {
        ::close(value);
        openHandles.fetch_sub(1, std::memory_order_relaxed);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return value; }

private:
    int value;
};

namespace {

EntryKind kindOfMode(mode_t mode) {
    if (S_ISREG(mode)) return EntryKind::file;
    if (S_ISDIR(mode)) return EntryKind::folder;
    if (S_ISLNK(mode)) return EntryKind::symbolicLink;
    if (S_ISFIFO(mode)) return EntryKind::fifo;
    return EntryKind::other;
}

// The kind the listing tells, asked of the entry itself where the file system does not tell it. An entry
// removed in between answers false: it is no longer there to be listed.
bool kindOfEntry(int folder, const dirent& entry, EntryKind& kind) {
    switch (entry.d_type) {
        case DT_REG: kind = EntryKind::file; return true;
        case DT_DIR: kind = EntryKind::folder; return true;
        case DT_LNK: kind = EntryKind::symbolicLink; return true;
        case DT_FIFO: kind = EntryKind::fifo; return true;
        case DT_UNKNOWN: break;
        default: kind = EntryKind::other; return true;
    }
    struct stat status {};
    if (::fstatat(folder, entry.d_name, &status, AT_SYMLINK_NOFOLLOW) != 0) {
        kind = EntryKind::other;
        return errno != ENOENT;
    }
    kind = kindOfMode(status.st_mode);
    return true;
}

std::int16_t readEntries(DIR* stream, std::vector<FolderEntry>& entries) {
    errno = 0;
    while (const dirent* entry = ::readdir(stream)) {
        const std::string_view name = entry->d_name;
        EntryKind kind = EntryKind::other;
        if (name != "." && name != ".." && kindOfEntry(::dirfd(stream), *entry, kind)) {
            entries.push_back({std::string(name), kind});
        }
        errno = 0;
    }
    return errorFromErrno(errno);
}

// A stream of its own for each listing: the held descriptor is O_PATH, and a duplicate of a readable one
// would share its position with every other listing of the folder.
DIR* listingStream(int folder) {
    const int opened = openWithRaisedLimit(
        [folder] { return ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC); });
    if (opened < 0) return nullptr;
    DIR* stream = ::fdopendir(opened);
    if (stream == nullptr) {
        const int failure = errno;
        ::close(opened);
        errno = failure;
    }
    return stream;
}

}  // namespace

FolderHandle::FolderHandle(int descriptor) : held(std::make_shared<const Descriptor>(descriptor)) {}

int FolderHandle::descriptor() const {
    return held != nullptr ? held->get() : -1;
}

std::int16_t FolderHandle::identity(ItemIdentity& identity) const {
    if (held == nullptr) return error::kNotOpen;
    struct stat status {};
    if (::fstat(held->get(), &status) != 0) return errorFromErrno(errno);
    identity = {static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino)};
    return 0;
}

std::int16_t FolderHandle::list(std::vector<FolderEntry>& entries) const {
    entries.clear();
    if (held == nullptr) return error::kNotOpen;
    DIR* stream = listingStream(held->get());
    if (stream == nullptr) return errorFromErrno(errno);
    std::int16_t result = 0;
    try {
        result = readEntries(stream, entries);
        std::sort(entries.begin(), entries.end(),
                  [](const FolderEntry& a, const FolderEntry& b) { return a.name < b.name; });
    } catch (const std::bad_alloc&) {
        result = error::kNotEnoughMemory;
    }
    ::closedir(stream);
    if (result != 0) entries.clear();
    return result;
}

long openFolderHandles() {
    return openHandles.load(std::memory_order_relaxed);
}

}  // namespace platform
