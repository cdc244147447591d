// The heap's growth for small blocks is resident before its pages are first touched; a growth made for one
// large block is left to fault page by page as its owner fills it.
#include <gtest/gtest.h>

#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/process/FreshHeapPages.h"
#include "platform/process/MemoryPoison.h"

namespace {

std::uintptr_t heapEnd() {
    return reinterpret_cast<std::uintptr_t>(sbrk(0));
}

std::uintptr_t pageSize() {
    return static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
}

// The pages of [from, to) that are not resident, or -1 when the system cannot tell.
long pagesNotResident(std::uintptr_t from, std::uintptr_t to) {
    const std::uintptr_t page = pageSize();
    from &= ~(page - 1);
    to &= ~(page - 1);
    if (to <= from) return 0;
    std::vector<unsigned char> resident((to - from) / page);
    if (mincore(reinterpret_cast<void*>(from), to - from, resident.data()) != 0) return -1;
    long missing = 0;
    for (const unsigned char state : resident) missing += (state & 1) == 0 ? 1 : 0;
    return missing;
}

// Enough looks that one of them sees the heap as it stands now, whatever count earlier allocations left.
void lookAtTheHeap() {
    for (int i = 0; i < 16; ++i) platform::populateHeapGrowth();
}

TEST(FreshHeapPages, TheGrowthOfSmallBlocksIsResidentBeforeItIsTouched) {
    lookAtTheHeap();
    const std::uintptr_t start = heapEnd();
    static std::array<void*, 8192> blocks{};
    std::size_t taken = 0;
    // Blocks taken with the C library's own malloc, which looks at nothing, until the heap grows.
    while (heapEnd() == start && taken < blocks.size()) blocks[taken++] = std::malloc(1024);
    const std::uintptr_t grown = heapEnd();
    if (grown == start) {
        for (std::size_t i = 0; i < taken; ++i) std::free(blocks[i]);
        GTEST_SKIP() << "this heap does not grow at the end of the data segment (a sanitizer's allocator)";
    }
    lookAtTheHeap();
    // The blocks touched only the first pages of the growth; the pad past them is resident by the look.
    const long notResident = pagesNotResident(start + pageSize() - 1, grown);
    for (std::size_t i = 0; i < taken; ++i) std::free(blocks[i]);
    if (notResident < 0) GTEST_SKIP() << "the system does not tell which pages are resident";
    EXPECT_EQ(notResident, 0) << "of " << (grown - start) / pageSize() << " pages grown";
}

TEST(FreshHeapPages, AGrowthForOneLargeBlockIsLeftToFaultAsItIsFilled) {
    lookAtTheHeap();
    const std::uintptr_t start = heapEnd();
    constexpr std::size_t kLargeBlock = std::size_t{8} << 20;  // below the 32 MB from which blocks are mapped
    void* large = std::malloc(kLargeBlock);
    ASSERT_NE(large, nullptr);
    if (heapEnd() == start) {
        std::free(large);
        GTEST_SKIP() << "the block did not grow the heap at the end of the data segment";
    }
    lookAtTheHeap();
    const auto first = reinterpret_cast<std::uintptr_t>(large);
    const long notResident = pagesNotResident(first + pageSize(), first + kLargeBlock);
    std::free(large);
    if (notResident < 0) GTEST_SKIP() << "the system does not tell which pages are resident";
    // Untouched, most of it stays out of memory (a system that backs it with huge pages still leaves most).
    EXPECT_GT(notResident, static_cast<long>(kLargeBlock / pageSize() / 2));
}

// A piece about to be written whole is resident at once, and only that piece.
TEST(FreshHeapPages, APieceAboutToBeWrittenIsResidentAndNoMore) {
    constexpr std::size_t kBlock = std::size_t{8} << 20;
    constexpr std::size_t kPiece = std::size_t{1} << 20;
    void* block = std::malloc(kBlock);
    ASSERT_NE(block, nullptr);
    const auto first = reinterpret_cast<std::uintptr_t>(block);
    const std::uintptr_t piece = first + kBlock / 2;
    const long before = pagesNotResident(piece, piece + kPiece);
    platform::populateForWriting(reinterpret_cast<void*>(piece), kPiece);
    const long inPiece = pagesNotResident(piece, piece + kPiece);
    const long afterPiece = pagesNotResident(piece + kPiece + pageSize(), first + kBlock);
    std::free(block);
    if (before <= 0 || inPiece < 0) GTEST_SKIP() << "the block came resident already, or the system does not tell";
    EXPECT_EQ(inPiece, 0);
    EXPECT_GT(afterPiece, 0);
}

// Room prefilled is resident when the blocks that fill it come: the blocks taken after it fault next to
// nothing, where the same blocks in fresh heap fault once a page.
TEST(FreshHeapPages, PrefilledRoomIsResidentForTheBlocksThatFillIt) {
    if (platform::kMemoryPoisoned) GTEST_SKIP() << "the sanitizer's allocator holds freed room back, and has no heap to prefill";
    constexpr std::size_t kRoom = std::size_t{4} << 20;
    lookAtTheHeap();
    platform::prefillHeap(kRoom);
    std::vector<void*> blocks;
    blocks.reserve(kRoom / 2 / 128);
    rusage before{};
    getrusage(RUSAGE_SELF, &before);
    // Blocks of a tree's sizes, taken with the C library's own malloc, which looks at nothing.
    for (std::size_t taken = 0; taken < kRoom / 2; taken += 128) blocks.push_back(std::malloc(120));
    rusage after{};
    getrusage(RUSAGE_SELF, &after);
    const std::uintptr_t first = reinterpret_cast<std::uintptr_t>(blocks.front());
    const std::uintptr_t last = reinterpret_cast<std::uintptr_t>(blocks.back());
    for (void* block : blocks) std::free(block);
    if (last < first || last - first > 2 * kRoom)
        GTEST_SKIP() << "the blocks did not come from one stretch of the heap (a sanitizer's allocator)";
    const long pages = static_cast<long>((kRoom / 2) / pageSize());
    EXPECT_LT(after.ru_minflt - before.ru_minflt, pages / 8) << "faults for blocks over " << pages << " pages";
}

}  // namespace
