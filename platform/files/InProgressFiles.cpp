#include "platform/files/InProgressFiles.h"

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>

namespace platform {
namespace {

// A conversion has a few files in progress at once (its storage, a compound file's streams, the outputs
// of a workbook's sheets); far fewer than this.
constexpr int kCapacity = 1024;

// Each slot holds a path copied with malloc, or null. Whoever exchanges a path out of its slot owns it:
// the owner's forget frees it, the last resort deletes its file and keeps it.
std::atomic<char*> slots[kCapacity];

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
    for (std::atomic<char*>& registered : slots) {
        if (char* path = registered.exchange(nullptr)) ::unlink(path);
    }
}

}  // namespace platform
