#include "model/storage/BumpPool.h"

#include <algorithm>
#include <cstdint>
#include <new>

#include "foundation/StopPoll.h"

namespace {

// Every block is a kilobyte; a piece larger than that gets a block of its own size.
// The storage grows while a document's parsed tree is freed element by element beside it: the holes the
// tree leaves are a few kilobytes each, between elements that stay. Blocks of a kilobyte fit them; blocks
// of 64 KB never did, and every one of them took new memory from the system while the freed tree's pages
// stayed idle (a document of many bookmarks peaked 4 MB higher for it).
constexpr std::size_t kBlockBytes = 1024;

}  // namespace

void* BumpPool::take(std::size_t bytes, std::size_t alignment) {
    const std::size_t misalignment = reinterpret_cast<std::uintptr_t>(free) & (alignment - 1);
    const std::size_t padding = misalignment == 0 ? 0 : alignment - misalignment;
    if (free == nullptr || padding + bytes > room) {
        startBlock(std::max(bytes, kBlockBytes));
    } else {
        free += padding;
        room -= padding;
    }
    void* piece = free;
    free += bytes;
    room -= bytes;
    return piece;
}

void BumpPool::startBlock(std::size_t bytes) {
    // The blocks hold a document's data, so they count against the memory budget; like new[], they are
    // aligned for any fundamental type and left uninitialised.
    blocks.push_back(newCountedBytes(bytes));
    free = blocks.back().get();
    room = bytes;
}

bool BumpPool::growLast(const void* piece, std::size_t bytes, std::size_t wanted) {
    if (wanted < bytes || static_cast<const std::byte*>(piece) + bytes != free || wanted - bytes > room) return false;
    free += wanted - bytes;
    room -= wanted - bytes;
    return true;
}

bool BumpPool::freeBlocksUnlessStopped() {
    constexpr std::size_t kBlocksBetweenStopPolls = 4096;
    free = nullptr;
    room = 0;
    for (std::size_t freed = 1; !blocks.empty(); ++freed) {
        blocks.pop_back();
        if (freed % kBlocksBetweenStopPolls == 0 && stopPollRequested()) return false;
    }
    return true;
}

bool BumpPool::giveBackLast(void* piece, std::size_t bytes) {
    if (static_cast<std::byte*>(piece) + bytes != free) return false;
    free = static_cast<std::byte*>(piece);
    room += bytes;
    return true;
}
