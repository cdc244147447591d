#pragma once
// Allocation functions in the C library's shape (malloc, realloc, free, strdup) whose blocks count against
// the memory budget (MemoryBudget.h), for a library that takes its allocator as such functions (the XML
// library, package/xml/CountedXmlMemory.h). The library frees and resizes without telling the size: a
// block is counted at the bytes the heap tells it holds, read again when it is freed, so no header is added
// to the library's many small blocks (a header would make each node of a tree take a larger heap chunk).
#include <cstddef>
#include <cstdint>

// Null when the budget or the heap refuses.
void* countedMalloc(std::size_t bytes);
// Null block: a fresh allocation. On failure the old block stays valid, unchanged and counted.
void* countedRealloc(void* block, std::size_t bytes);
void countedFree(void* block);
// A counted copy of the text; null for null or when refused.
char* countedStrdup(const char* text);
// How many allocations these functions refused on this thread so far (the budget's or the heap's
// refusal): a library's read that failed while the count grew failed for want of memory, not for what
// it read.
std::uint64_t countedAllocationsRefused();
