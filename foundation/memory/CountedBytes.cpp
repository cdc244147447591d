#include "foundation/memory/CountedBytes.h"

#include <new>

#include "foundation/memory/MemoryBudget.h"

void CountedBytesRelease::operator()(std::byte* block) const noexcept {
    delete[] block;
    releaseMemory(bytes);
}

CountedBytes newCountedBytes(std::size_t bytes) {
    if (!chargeMemory(bytes)) throw std::bad_alloc();
    // The throwing new, as a container's storage would be: the block is a container's kind of memory,
    // not one of the program's objects.
    try {
        return CountedBytes(new std::byte[bytes], CountedBytesRelease(bytes));
    } catch (const std::bad_alloc&) {
        releaseMemory(bytes);
        throw;
    }
}
