#include "foundation/memory/CountedBytes.h"

#include <new>

#include "foundation/memory/MemoryBudget.h"

void CountedBytesRelease::operator()(std::byte* block) const noexcept {
    delete[] block;
    releaseMemory(bytes);
}

CountedBytes newCountedBytes(std::size_t bytes) {
    if (!chargeMemory(bytes)) throw std::bad_alloc();
    std::byte* block = new (std::nothrow) std::byte[bytes];
    if (block == nullptr) {
        releaseMemory(bytes);
        throw std::bad_alloc();
    }
    return CountedBytes(block, CountedBytesRelease(bytes));
}
