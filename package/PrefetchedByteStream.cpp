#include "package/PrefetchedByteStream.h"

#include <algorithm>
#include <cstring>
#include <system_error>
#include <utility>

#include "foundation/memory/ThreadMemoryBudget.h"

PrefetchedByteStream::PrefetchedByteStream(std::unique_ptr<PartByteStream> source) : source(std::move(source)) {
    // Left uncleared: the producer fills each block before the reader sees it.
    for (Block& block : blocks) block.bytes.reset(new char[kBlockBytes]);
    try {
        // What the producer takes (the inflater's blocks) is the conversion's, as if it were read in place.
        producer = std::thread([this, budget = conversionBudgetOfThisThread()]() mutable {
            const AdoptedMemoryBudget adopted(std::move(budget));
            produce();
        });
    } catch (const std::system_error&) {
        // No thread to be had: read() reads the source itself.
    }
}

PrefetchedByteStream::~PrefetchedByteStream() {
    if (!producer.joinable()) return;
    ring.stop();
    producer.join();
}

// Fills the block from the source: a short block only at the source's end.
void PrefetchedByteStream::fill(Block& block) {
    block.size = 0;
    while (block.size < kBlockBytes) {
        const std::int32_t read = source->read(block.bytes.get() + block.size, kBlockBytes - block.size);
        if (read <= 0) break;
        block.size += read;
    }
}

void PrefetchedByteStream::produce() {
    for (;;) {
        const int slot = ring.slotToFill();
        if (slot < 0) return;
        std::exception_ptr failed;
        try {
            fill(blocks[slot]);
        } catch (...) {
            failed = std::current_exception();
        }
        const bool ended = failed != nullptr || blocks[slot].size < kBlockBytes;
        ring.handOver(blocks[slot].size > 0, ended, failed);
        if (ended) return;
    }
}

std::int32_t PrefetchedByteStream::read(char* into, std::int32_t room) {
    if (room <= 0) return 0;
    if (!producer.joinable()) return source->read(into, room);
    const int slot = ring.slotToTake();
    if (slot < 0) return 0;
    // A filled block is the reader's until it hands it back.
    const Block& block = blocks[slot];
    const std::int32_t count = std::min(room, block.size - headOffset);
    std::memcpy(into, block.bytes.get() + headOffset, static_cast<std::size_t>(count));
    headOffset += count;
    if (headOffset == block.size) {
        headOffset = 0;
        ring.giveBack();
    }
    return count;
}
