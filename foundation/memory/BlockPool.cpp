#include "foundation/memory/BlockPool.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <new>

#include "foundation/memory/CountedPlainBlocks.h"
#include "platform/process/Heap.h"
#include "platform/process/MemoryPoison.h"

// In the pool's own namespace: a unity build puts other files' helpers beside these.
namespace blockpool {
namespace {

static_assert(alignof(void*) <= kBlockAlignment && alignof(long) <= kBlockAlignment &&
                  alignof(long long) <= kBlockAlignment && alignof(double) <= kBlockAlignment,
              "the XML library's nodes need their pointers, longs and doubles aligned");

struct BlockHeader {
    std::uint32_t bytes;        // asked for; unused in a lone block
    std::uint32_t chunkOffset;  // from the start of its chunk to this header; kLoneBlock for a lone block
};
static_assert(sizeof(BlockHeader) == kBlockAlignment, "a header keeps the block after it aligned");
static_assert(sizeof(BlockHeader) == kBlockHeaderBytes, "the header is as long as the pool says");
constexpr std::uint32_t kLoneBlock = 0;

struct Chunk {
    // The blocks carved from the chunk and not yet freed, plus kCarverShare while a thread carves from it.
    std::atomic<std::int64_t> live;
};
constexpr std::size_t kFirstHeaderOffset = (sizeof(Chunk) + kBlockAlignment - 1) & ~(kBlockAlignment - 1);
static_assert(kFirstHeaderOffset != kLoneBlock && kChunkBytes <= UINT32_MAX);
// More than the blocks a chunk could ever hold.
constexpr std::int64_t kCarverShare = std::int64_t{1} << 40;

// The chunk this thread carves from; all null before its first and after it ended.
struct Carving {
    Chunk* chunk = nullptr;
    char* next = nullptr;  // where the next header goes
    char* end = nullptr;
    // Blocks carved from the chunk less those this thread freed of them (the others' frees are in the
    // chunk's count).
    std::int64_t carved = 0;
};
// constinit: reached without a call that sets it up first, on every allocation.
thread_local constinit Carving carving;
// Set once the thread has given up its chunk as it ends: what it allocates after that (in the destructors
// of other thread-locals) is lone, since nothing would give a chunk taken then back.
thread_local constinit bool carvingEnded = false;

std::size_t roomOf(std::size_t bytes) {
    const std::size_t rounded = (bytes + kBlockAlignment - 1) & ~(kBlockAlignment - 1);
    return sizeof(BlockHeader) + std::max(rounded, kBlockAlignment);
}

BlockHeader* headerOf(const void* block) {
    return const_cast<BlockHeader*>(static_cast<const BlockHeader*>(block) - 1);
}

Chunk* chunkOf(BlockHeader* header) {
    return reinterpret_cast<Chunk*>(reinterpret_cast<char*>(header) - header->chunkOffset);
}

char* firstHeaderOf(Chunk* chunk) {
    return reinterpret_cast<char*>(chunk) + kFirstHeaderOffset;
}

void giveBackChunk(Chunk* chunk) {
    // Back to the heap whole, as the heap handed it out.
    platform::unpoisonMemory(chunk, kChunkBytes);
    chunk->~Chunk();
    giveBackCountedPlainBlock(chunk);
}

// A block freed on a thread that does not carve from its chunk.
void releaseBlockOf(Chunk* chunk) {
    // The freeing thread that empties the chunk must see every other thread's use of it done.
    if (chunk->live.fetch_sub(1, std::memory_order_acq_rel) == 1) giveBackChunk(chunk);
}

// The thread carves no more from its chunk: the chunk's count takes the thread's share back, leaving the
// blocks still live, and the chunk goes back if none is.
void stopCarving() {
    Chunk* const chunk = carving.chunk;
    if (chunk == nullptr) return;
    const std::int64_t returnedShare = kCarverShare - carving.carved;
    carving = {};
    if (chunk->live.fetch_sub(returnedShare, std::memory_order_acq_rel) == returnedShare) giveBackChunk(chunk);
}

// Gives the thread's chunk up when the thread ends; touched when the thread takes its first chunk, which
// is what makes the thread run the destructor.
struct CarvingEnd {
    bool armed = false;
    ~CarvingEnd() {
        stopCarving();
        carvingEnded = true;
    }
};
thread_local CarvingEnd carvingEnd;

// The thread's next chunk, charged to its budget. False, with the chunk it had kept, when refused.
bool takeChunk() {
    void* const memory = takeCountedPlainBlock(kChunkBytes);
    if (memory == nullptr) return false;
    stopCarving();
    auto* const chunk = new (memory) Chunk{kCarverShare};
    carving = {chunk, firstHeaderOf(chunk), static_cast<char*>(memory) + kChunkBytes, 0};
    platform::poisonMemory(carving.next, static_cast<std::size_t>(carving.end - carving.next));
    carvingEnd.armed = true;
    return true;
}

void* carve(std::size_t bytes, std::size_t room) {
    auto* const header = reinterpret_cast<BlockHeader*>(carving.next);
    platform::unpoisonMemory(header, sizeof(BlockHeader) + bytes);
    header->bytes = static_cast<std::uint32_t>(bytes);
    header->chunkOffset = static_cast<std::uint32_t>(carving.next - reinterpret_cast<char*>(carving.chunk));
    carving.next += room;
    ++carving.carved;
    return header + 1;
}

void* takeLoneBlock(std::size_t bytes) {
    // A size no block could have is left for the budget to refuse.
    const std::size_t whole = bytes > SIZE_MAX - sizeof(BlockHeader) ? SIZE_MAX : sizeof(BlockHeader) + bytes;
    auto* const header = static_cast<BlockHeader*>(takeCountedPlainBlock(whole));
    if (header == nullptr) return nullptr;
    *header = {0, kLoneBlock};
    return header + 1;
}

void* resizeLoneBlock(BlockHeader* header, std::size_t bytes) {
    const std::size_t whole = bytes > SIZE_MAX - sizeof(BlockHeader) ? SIZE_MAX : sizeof(BlockHeader) + bytes;
    auto* const resized = static_cast<BlockHeader*>(resizeCountedPlainBlock(header, whole));
    return resized != nullptr ? resized + 1 : nullptr;
}

void* carveFromNextChunk(std::size_t bytes, std::size_t room) {
    if (carvingEnded) return takeLoneBlock(bytes);
    if (!takeChunk()) return nullptr;
    return carve(bytes, room);
}

// A block of the chunk this thread carves from, freed by it: the room of the block carved last is carved
// again, and so is the whole chunk once none of its blocks is live.
void freeCarvedHere(char* header, std::size_t room) {
    --carving.carved;
    if constexpr (platform::kMemoryPoisoned) return;
    if (header + room == carving.next) carving.next = header;
    // Other threads' frees are in the count: acquire their use of the chunk before carving it again.
    const std::int64_t freedElsewhere = kCarverShare - carving.chunk->live.load(std::memory_order_acquire);
    if (carving.carved != freedElsewhere) return;
    carving.chunk->live.store(kCarverShare, std::memory_order_relaxed);
    carving.carved = 0;
    carving.next = firstHeaderOf(carving.chunk);
}

// Grows or shrinks a carved block where it stands, when it can: within the room it has, or into the
// chunk's room not yet carved when it is the block this thread carved last.
bool resizeWhereItStands(BlockHeader* header, std::size_t bytes) {
    if constexpr (platform::kMemoryPoisoned) return false;  // moved, as the sanitizer's heap moves a block
    char* const start = reinterpret_cast<char*>(header);
    const std::size_t held = roomOf(header->bytes);
    const std::size_t wanted = roomOf(bytes);
    const bool carvedLast = chunkOf(header) == carving.chunk && start + held == carving.next;
    if (wanted > held && !(carvedLast && wanted <= static_cast<std::size_t>(carving.end - start))) return false;
    if (carvedLast) carving.next = start + wanted;
    header->bytes = static_cast<std::uint32_t>(bytes);
    return true;
}

}  // namespace
}  // namespace blockpool

void* poolAllocate(std::size_t bytes) {
    using namespace blockpool;
    if (bytes > kLargestPooledBlock) return takeLoneBlock(bytes);
    const std::size_t room = roomOf(bytes);
    // A thread that has ended its carving has no room left: its blocks are lone.
    if (static_cast<std::size_t>(carving.end - carving.next) < room) return carveFromNextChunk(bytes, room);
    return carve(bytes, room);
}

void* poolReallocate(void* block, std::size_t bytes) {
    using namespace blockpool;
    if (block == nullptr) return poolAllocate(bytes);
    BlockHeader* const header = headerOf(block);
    if (header->chunkOffset == kLoneBlock) return resizeLoneBlock(header, bytes);
    if (bytes <= kLargestPooledBlock && resizeWhereItStands(header, bytes)) {
        platform::unpoisonMemory(block, bytes);
        return block;
    }
    void* const moved = poolAllocate(bytes);
    if (moved == nullptr) return nullptr;
    std::memcpy(moved, block, std::min<std::size_t>(bytes, header->bytes));
    poolFree(block);
    return moved;
}

void poolFree(void* block) {
    using namespace blockpool;
    if (block == nullptr) return;
    BlockHeader* const header = headerOf(block);
    if (header->chunkOffset == kLoneBlock) {
        giveBackCountedPlainBlock(header);
        return;
    }
    Chunk* const chunk = chunkOf(header);
    const std::size_t room = roomOf(header->bytes);
    platform::poisonMemory(header, room);
    if (chunk == carving.chunk) freeCarvedHere(reinterpret_cast<char*>(header), room);
    else releaseBlockOf(chunk);
}

std::size_t poolBlockBytes(const void* block) {
    using namespace blockpool;
    if (block == nullptr) return 0;
    BlockHeader* const header = headerOf(block);
    if (header->chunkOffset != kLoneBlock) return header->bytes;
    return platform::plainBlockBytes(header) - sizeof(BlockHeader);
}
