#pragma once
// Blocks of the C library's heap counted against the memory budget (MemoryBudget.h) at the bytes the heap
// tells each holds, read again when it is freed, so no header of ours is needed to know what to uncount.
// The block pool (BlockPool.h) takes its chunks and its large blocks here.
#include <cstddef>
#include <cstdint>

// Null when the budget or the heap refuses.
void* takeCountedPlainBlock(std::size_t bytes);
// block is not null. On failure the old block stays valid, unchanged and counted.
void* resizeCountedPlainBlock(void* block, std::size_t bytes);
void giveBackCountedPlainBlock(void* block);
// How many blocks the budget or the heap refused on this thread so far.
std::uint64_t plainBlocksRefusedOnThisThread();
