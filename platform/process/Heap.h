#pragma once
// The process heap of this build: malloc-backed blocks that remember the size they were asked for,
// so that the foundation's memory layer can answer a block's exact size (callers count records by it).
#include <malloc.h>

#include <cstddef>

namespace platform {

// Null when the allocation fails (or an injected failure is due, see AllocationFailure.h).
void* heapAllocate(std::size_t bytes);
// Null block: a fresh allocation. On failure the old block stays valid and unchanged.
void* heapReallocate(void* block, std::size_t bytes);
void heapFree(void* block);
// The size asked for when the block was made or last resized; 0 for null (there is no header to read).
std::size_t heapBlockSize(const void* block);

// The bytes a block of the C library's own malloc or realloc holds, as the library tells (at least the
// size asked for); 0 for null. For blocks counted without a header of their own: inline, since the
// XML library's every block is counted by it when taken and again when freed.
inline std::size_t plainBlockBytes(void* block) {
    return block != nullptr ? malloc_usable_size(block) : 0;
}

}  // namespace platform
