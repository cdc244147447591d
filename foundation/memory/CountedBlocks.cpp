#include "foundation/memory/CountedBlocks.h"

#include <cstdlib>
#include <cstring>

#include "foundation/memory/MemoryBudget.h"
#include "platform/process/Heap.h"

// The size asked for is counted before the block is taken, so the budget is never passed even for a
// moment; once taken, the count is made the bytes the block holds (never fewer than asked for).
void* countedMalloc(std::size_t bytes) {
    if (!chargeMemory(bytes)) return nullptr;
    void* block = std::malloc(bytes);
    if (!block) {
        releaseMemory(bytes);
        return nullptr;
    }
    chargeHeldMemory(platform::plainBlockBytes(block) - bytes);
    return block;
}

void* countedRealloc(void* block, std::size_t bytes) {
    if (!block) return countedMalloc(bytes);
    // realloc frees a block resized to nothing and answers null, which the caller would take for a failure.
    if (bytes == 0) bytes = 1;
    const std::size_t held = platform::plainBlockBytes(block);
    const std::size_t growth = bytes > held ? bytes - held : 0;
    if (!chargeMemory(growth)) return nullptr;
    void* resized = std::realloc(block, bytes);
    if (!resized) {
        releaseMemory(growth);
        return nullptr;
    }
    chargeHeldMemory(platform::plainBlockBytes(resized));
    releaseMemory(held + growth);
    return resized;
}

void countedFree(void* block) {
    if (!block) return;
    releaseMemory(platform::plainBlockBytes(block));
    std::free(block);
}

char* countedStrdup(const char* text) {
    if (!text) return nullptr;
    const std::size_t bytes = std::strlen(text) + 1;
    auto* copy = static_cast<char*>(countedMalloc(bytes));
    if (copy) std::memcpy(copy, text, bytes);
    return copy;
}
