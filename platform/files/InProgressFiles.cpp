#include "platform/files/InProgressFiles.h"

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>

#include "platform/files/ReachedParent.h"

namespace platform {
namespace {

// A conversion has a few files in progress at once (its storage, a compound file's streams, the outputs
// of a workbook's sheets); far fewer than this.
constexpr int kCapacity = 1024;

// Each slot holds a path copied with malloc, or null. Whoever exchanges a path out of its slot owns it:
// the owner's forget frees it, the last resort deletes its file and keeps it.
std::atomic<char*> slots[kCapacity];

// The paths the last resort took out of their slots. They are not freed: the program ends right after,
// and free could wait for the heap's lock, which the stuck thread may hold. Kept here, they stay reachable.
std::atomic<char*> removed[kCapacity];

char* copyOf(const std::string& path) {
    auto* copy = static_cast<char*>(std::malloc(path.size() + 1));
    if (copy != nullptr) std::memcpy(copy, path.c_str(), path.size() + 1);
    return copy;
}

}  // namespace

InProgressFile::InProgressFile(const NativePath& path) {
    char* copy = copyOf(path.bytes());
    if (copy == nullptr) return;
    for (int i = 0; i < kCapacity; ++i) {
        char* empty = nullptr;
        if (slots[i].compare_exchange_strong(empty, copy)) {
            slot = i;
            return;
        }
    }
    std::free(copy);
}

InProgressFile& InProgressFile::operator=(InProgressFile&& other) noexcept {
    if (this != &other) {
        forget();
        slot = other.slot;
        other.slot = kNone;
    }
    return *this;
}

void InProgressFile::forget() {
    if (slot == kNone) return;
    std::free(slots[slot].exchange(nullptr));
    slot = kNone;
}

void removeInProgressFiles() {
    for (int i = 0; i < kCapacity; ++i) {
        char* path = slots[i].exchange(nullptr);
        if (path == nullptr) continue;
        const ReachedParent at(path, std::strlen(path));
        if (at.error() == 0) ::unlinkat(at.folder(), at.name(), 0);
        removed[i].store(path);
    }
}

}  // namespace platform
