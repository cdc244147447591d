#pragma once
// Memory handed out in pieces from blocks and freed all at once with the pool, for many small things
// that live exactly as long as their owner (a storage's packed attributes): no allocation and no
// bookkeeping per piece. The blocks are small (BumpPool.cpp says why), so that a pool that holds little
// costs little and the blocks fit where freed memory lies. The last piece handed out can grow where it
// stands while its block has room.
#include <cstddef>
#include <vector>

#include "foundation/memory/CountedBytes.h"

class BumpPool {
public:
    // A piece of `bytes` bytes at a multiple of `alignment` (a power of two, at most that of
    // std::max_align_t). Raises std::bad_alloc when memory is lacking.
    void* take(std::size_t bytes, std::size_t alignment);
    // Grows the piece from `bytes` to `wanted` bytes where it stands: true when it was the last piece
    // taken and its block had the room; otherwise nothing changes.
    bool growLast(const void* piece, std::size_t bytes, std::size_t wanted);
    // Takes back the piece of `bytes` bytes when it was the last taken (false otherwise): the next
    // pieces are taken from its bytes.
    bool giveBackLast(void* piece, std::size_t bytes);

    // Frees the blocks, the newest first, asking for Stop (foundation/StopPoll.h) every few thousand of
    // them: a long document's pools hold hundreds of thousands. Answers false once Stop is heard, the
    // blocks not yet freed left in place. Either way the pool is then good only to be destroyed. Never
    // raises.
    bool freeBlocksUnlessStopped();

private:
    // Makes a block of that many bytes the newest, the one pieces are taken from.
    void startBlock(std::size_t bytes);

    std::vector<CountedBytes> blocks;
    std::byte* free = nullptr;  // the first byte not handed out in the newest block
    std::size_t room = 0;       // bytes left after it
};
