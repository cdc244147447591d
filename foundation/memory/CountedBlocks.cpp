#include "foundation/memory/CountedBlocks.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "foundation/memory/MemoryBudget.h"

namespace {

// Keeps the size the block was asked for, and the payload aligned for any scalar type.
struct alignas(std::max_align_t) CountedHeader {
    std::size_t size;
};

CountedHeader* headerOf(void* block) {
    return static_cast<CountedHeader*>(block) - 1;
}

bool tooLarge(std::size_t bytes) {
    return bytes > SIZE_MAX - sizeof(CountedHeader);
}

}  // namespace

void* countedMalloc(std::size_t bytes) {
    if (tooLarge(bytes) || !chargeMemory(bytes)) return nullptr;
    auto* header = static_cast<CountedHeader*>(std::malloc(sizeof(CountedHeader) + bytes));
    if (!header) {
        releaseMemory(bytes);
        return nullptr;
    }
    header->size = bytes;
    return header + 1;
}

void* countedRealloc(void* block, std::size_t bytes) {
    if (!block) return countedMalloc(bytes);
    if (tooLarge(bytes)) return nullptr;
    const std::size_t oldSize = headerOf(block)->size;
    // Growth is counted before it is taken, so the budget is never passed even for a moment.
    const std::size_t growth = bytes > oldSize ? bytes - oldSize : 0;
    if (!chargeMemory(growth)) return nullptr;
    auto* header = static_cast<CountedHeader*>(std::realloc(headerOf(block), sizeof(CountedHeader) + bytes));
    if (!header) {
        releaseMemory(growth);
        return nullptr;
    }
    header->size = bytes;
    if (oldSize > bytes) releaseMemory(oldSize - bytes);
    return header + 1;
}

void countedFree(void* block) {
    if (!block) return;
    CountedHeader* header = headerOf(block);
    releaseMemory(header->size);
    std::free(header);
}

char* countedStrdup(const char* text) {
    if (!text) return nullptr;
    const std::size_t bytes = std::strlen(text) + 1;
    auto* copy = static_cast<char*>(countedMalloc(bytes));
    if (copy) std::memcpy(copy, text, bytes);
    return copy;
}
