#pragma once
// The pool the XML library's blocks are carved from (CountedBlocks.h hands them to the library). A parsed
// document is hundreds of thousands of small blocks, taken one after another as its text is read and freed
// in the same order as the walk passes them; the C library's heap spends a search, a size word rounded up
// to 16 bytes and a count against the memory budget on each of them. Here:
//
//   a chunk: 64 KiB taken from the counted heap (CountedPlainBlocks.h)
//   +-------------+--------+---------+--------+---------+-------------------+
//   | live blocks | header | block   | header | block   | not yet carved    |
//   +-------------+--------+---------+--------+---------+-------------------+
//   a header: the bytes asked for (32 bits), how far back its chunk starts (32 bits; 0 for a lone block)
//
// - A thread carves its blocks one after another from a chunk of its own: no search, no lock, and 8 bytes
//   of header a block.
// - The memory budget counts chunks, charged when one is taken and uncounted when it goes back; the
//   blocks carved from them are not counted one by one.
// - A chunk goes back to the heap when its last block is freed, whichever thread frees it: its count of
//   live blocks is atomic. While a thread carves from it, the count holds a share for that thread larger
//   than any number of blocks, so it cannot reach nothing before the thread has moved on to another chunk
//   (or ended) and given its share back. A tree freed in the order it was read empties its chunks in that
//   order, so they go back as the walk passes them.
// - A block of more than kLargestPooledBlock bytes is a lone block, taken from the counted heap on its own
//   behind the same header.
// - Freeing the block carved last gives its room back to the chunk, a realloc of it grows or shrinks it
//   where it stands, and a chunk found empty on the thread carving it is carved again from its start: the
//   library's short-lived copies and its growing buffers take no fresh room.
//
// Blocks are aligned to 8 bytes, not to the heap's 16: the library allocates nodes, attributes, names and
// texts, of pointers, longs, ints and doubles, none of which needs more than 8 on the machines we build
// for (16 is for long double, which it never allocates), and the 8 bytes saved a block are a tenth of a
// small node.
//
// Under AddressSanitizer, room not carved and blocks freed are poisoned (platform/process/MemoryPoison.h)
// and no freed room is carved again, so that a use after free is reported as the heap's would be.
#include <cstddef>

namespace blockpool {
constexpr std::size_t kChunkBytes = std::size_t{64} << 10;
// Larger blocks are lone: carved, they would leave much of a chunk's end unused.
constexpr std::size_t kLargestPooledBlock = kChunkBytes / 16;
constexpr std::size_t kBlockAlignment = 8;
// The header in front of every block (the bytes asked for, and how far back its chunk starts).
constexpr std::size_t kBlockHeaderBytes = 8;
}  // namespace blockpool

// Null when the budget or the heap refuses.
void* poolAllocate(std::size_t bytes);
// Null block: a fresh allocation. On failure the old block stays valid and unchanged. Any thread may
// resize a block, whichever took it.
void* poolReallocate(void* block, std::size_t bytes);
// Any thread may free a block, whichever took it. Null is nothing.
void poolFree(void* block);
// The bytes the block may be used for: those asked for, or more for a lone block.
std::size_t poolBlockBytes(const void* block);
