#include "foundation/memory/CountedAllocator.h"

#include "foundation/memory/MemoryBudget.h"

void* takeCountedBlock(std::size_t bytes) {
    if (!chargeMemory(bytes)) throw std::bad_alloc();
    void* block = ::operator new(bytes, std::nothrow);
    if (block == nullptr) {
        releaseMemory(bytes);
        throw std::bad_alloc();
    }
    return block;
}

void giveBackCountedBlock(void* block, std::size_t bytes) noexcept {
    ::operator delete(block);
    releaseMemory(bytes);
}
