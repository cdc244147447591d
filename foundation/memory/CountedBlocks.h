#pragma once
// Allocation functions in the C library's shape (malloc, realloc, free, strdup) whose blocks count against
// the memory budget (MemoryBudget.h), for a library that takes its allocator as such functions (the XML
// library, package/xml/CountedXmlMemory.h). The library frees and resizes without telling the size, and
// any thread may free what another took. The blocks are carved from the block pool (BlockPool.h), whose
// chunks are what the budget counts.
#include <cstddef>
#include <cstdint>

// Null when the budget or the heap refuses.
void* countedMalloc(std::size_t bytes);
// Null block: a fresh allocation. On failure the old block stays valid, unchanged and counted.
void* countedRealloc(void* block, std::size_t bytes);
void countedFree(void* block);
// A counted copy of the text; null for null or when refused.
char* countedStrdup(const char* text);
// The bytes a block of these functions may be used for (at least those asked for); 0 for null.
std::size_t countedBlockBytes(const void* block);
// How many allocations these functions refused on this thread so far (the budget's or the heap's
// refusal): a library's read that failed while the count grew failed for want of memory, not for what
// it read.
std::uint64_t countedAllocationsRefused();
