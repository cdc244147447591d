#include "foundation/memory/CountedPlainBlocks.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "foundation/memory/ConversionMemoryBudget.h"
#include "foundation/memory/ThreadMemoryBudget.h"
#include "platform/process/FreshHeapPages.h"
#include "platform/process/Heap.h"

namespace {

// The bytes the C library's heap makes a block of for a request of the given size: the request and the
// chunk's size word (8 bytes) rounded up to 16, at least 32, less the size word. Counted at these bytes
// before each is taken, the count seldom needs correcting afterwards, and each correction is another count
// on every budget. A heap that makes blocks otherwise (a mapped large block, the end of a free area handed
// out whole) is corrected.
std::size_t likelyHeldBytes(std::size_t bytes) {
    constexpr std::size_t kSizeWord = sizeof(std::size_t);
    constexpr std::size_t kChunkAlignment = 2 * kSizeWord;
    constexpr std::size_t kLeastChunk = 4 * kSizeWord;
    if (bytes > SIZE_MAX - kLeastChunk) return bytes;
    const std::size_t chunk = (bytes + kSizeWord + kChunkAlignment - 1) & ~(kChunkAlignment - 1);
    return (chunk < kLeastChunk ? kLeastChunk : chunk) - kSizeWord;
}

// The allocations refused on this thread: a read that fails without memory is told by it.
thread_local std::uint64_t refusedOnThisThread = 0;

void* refused() {
    ++refusedOnThisThread;
    return nullptr;
}

// Makes the count of a block taken after counted bytes were charged for it the bytes the block holds.
void settleHeldBytes(ConversionMemoryBudget& budget, std::size_t counted, std::size_t held) {
    if (held > counted) budget.chargeHeld(held - counted);
    else if (held < counted) budget.release(counted - held);
}

}  // namespace

// The bytes the block will hold are counted before it is taken (never fewer than asked for), so the budget
// is never passed even for a moment; once taken, the count is made the bytes it does hold. The thread's
// budget is looked up once: the one charged is the one settled and, on failure, given back.
void* takeCountedPlainBlock(std::size_t bytes) {
    ConversionMemoryBudget& budget = memoryBudgetOfThisThread();
    const std::size_t counted = likelyHeldBytes(bytes);
    if (!budget.charge(counted)) return refused();
    void* block = std::malloc(bytes);
    if (!block) {
        budget.release(counted);
        return refused();
    }
    platform::populateHeapGrowth();
    settleHeldBytes(budget, counted, platform::plainBlockBytes(block));
    return block;
}

void* resizeCountedPlainBlock(void* block, std::size_t bytes) {
    ConversionMemoryBudget& budget = memoryBudgetOfThisThread();
    // realloc frees a block resized to nothing and answers null, which the caller would take for a failure.
    if (bytes == 0) bytes = 1;
    const std::size_t held = platform::plainBlockBytes(block);
    const std::size_t growth = bytes > held ? bytes - held : 0;
    if (growth != 0 && !budget.charge(growth)) return refused();
    void* resized = std::realloc(block, bytes);
    if (!resized) {
        if (growth != 0) budget.release(growth);
        return refused();
    }
    platform::populateHeapGrowth();
    settleHeldBytes(budget, held + growth, platform::plainBlockBytes(resized));
    return resized;
}

std::uint64_t plainBlocksRefusedOnThisThread() {
    return refusedOnThisThread;
}

void giveBackCountedPlainBlock(void* block) {
    memoryBudgetOfThisThread().release(platform::plainBlockBytes(block));
    std::free(block);
}
