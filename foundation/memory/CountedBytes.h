#pragma once
// A block of raw bytes from the heap that counts against the memory budget (MemoryBudget.h) while it
// lives, for pools that hand out a document's data in pieces of large blocks (the storage's packed
// attributes, say).
#include <cstddef>
#include <memory>

// Uncounts the block's bytes as it frees it.
class CountedBytesRelease {
public:
    CountedBytesRelease() noexcept = default;
    explicit CountedBytesRelease(std::size_t blockBytes) noexcept : bytes(blockBytes) {}
    void operator()(std::byte* block) const noexcept;

private:
    std::size_t bytes = 0;
};

using CountedBytes = std::unique_ptr<std::byte[], CountedBytesRelease>;

// A new block of `bytes` bytes, left uninitialised. Raises std::bad_alloc when the budget or the heap
// refuses (the budget then remembers it was passed).
CountedBytes newCountedBytes(std::size_t bytes);
