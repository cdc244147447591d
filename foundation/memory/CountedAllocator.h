#pragma once
// An allocator for the standard containers that hold a document's data (a workbook's shared strings, a
// worksheet's gathered cells, a package's relationships): their blocks count against the memory budget
// (MemoryBudget.h) like the memory layer's and the XML library's, so a document whose memory lies mostly
// in such containers is refused at the allocation that would pass the budget, not after it. A refusal
// raises std::bad_alloc, as a refusal of the heap does; the budget remembers that it was passed, which
// gives the failure its reason.
//
//     std::vector<const xmlNode*, CountedAllocator<const xmlNode*>> items;
#include <cstddef>
#include <new>

// The blocks of the allocator: a block of `bytes` bytes (raises std::bad_alloc when the budget or the heap
// refuses), and its return.
void* takeCountedBlock(std::size_t bytes);
void giveBackCountedBlock(void* block, std::size_t bytes) noexcept;

template <typename T>
class CountedAllocator {
public:
    using value_type = T;

    CountedAllocator() noexcept = default;
    template <typename U>
    CountedAllocator(const CountedAllocator<U>&) noexcept {}  // NOLINT: converting, as allocators are

    T* allocate(std::size_t count) {
        if (count > static_cast<std::size_t>(-1) / sizeof(T)) throw std::bad_alloc();
        return static_cast<T*>(takeCountedBlock(count * sizeof(T)));
    }

    void deallocate(T* block, std::size_t count) noexcept { giveBackCountedBlock(block, count * sizeof(T)); }

    template <typename U>
    bool operator==(const CountedAllocator<U>&) const noexcept {
        return true;
    }
};
