#include "foundation/memory/CountedBlocks.h"

#include <cstring>

#include "foundation/memory/BlockPool.h"
#include "foundation/memory/CountedPlainBlocks.h"

void* countedMalloc(std::size_t bytes) {
    return poolAllocate(bytes);
}

void* countedRealloc(void* block, std::size_t bytes) {
    return poolReallocate(block, bytes);
}

void countedFree(void* block) {
    poolFree(block);
}

char* countedStrdup(const char* text) {
    if (!text) return nullptr;
    const std::size_t bytes = std::strlen(text) + 1;
    auto* copy = static_cast<char*>(poolAllocate(bytes));
    if (copy) std::memcpy(copy, text, bytes);
    return copy;
}

std::size_t countedBlockBytes(const void* block) {
    return poolBlockBytes(block);
}

// Every refusal is the counted heap's: of a chunk, or of a lone block.
std::uint64_t countedAllocationsRefused() {
    return plainBlocksRefusedOnThisThread();
}
