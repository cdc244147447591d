// The heap's growth for small blocks is resident before its pages are first touched; a growth made for one
// large block is left to fault page by page as its owner fills it.
#include <gtest/gtest.h>

#include <sys/mman.h>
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

// A room the heap would not carve at its end is not grown: a few pages are left to fault, and a block
// mapped on its own is unmapped when given back, so that populating it would touch memory no longer held.
TEST(FreshHeapPages, NoRoomIsGrownWhereItWouldNotServeTheHeap) {
    const struct {
        const char* title;
        std::size_t bytes;
    } cases[] = {
        {"a few pages", std::size_t{16} << 10},
        {"a block mapped on its own", std::size_t{64} << 20},
    };
    for (const auto& each : cases) {
        const std::uintptr_t end = heapEnd();
        const platform::HeapRoom room = platform::growHeapRoom(each.bytes);
        EXPECT_TRUE(room.empty()) << each.title;
        EXPECT_EQ(heapEnd(), end) << each.title;
    }
}

// The room grown lies inside the heap, where the next blocks are carved.
TEST(FreshHeapPages, ARoomGrownIsHeapTheNextBlocksAreCarvedFrom) {
    if (platform::kMemoryPoisoned) GTEST_SKIP() << "the sanitizer's allocator holds freed room back, and has no heap to grow";
    constexpr std::size_t kRoom = std::size_t{4} << 20;
    const platform::HeapRoom room = platform::growHeapRoom(kRoom);
    ASSERT_FALSE(room.empty());
    EXPECT_EQ(room.end - room.from, kRoom);
    EXPECT_LE(room.end, heapEnd());
    // A block nearly the room's size, which no hole elsewhere in the heap serves.
    void* block = std::malloc(kRoom - (std::size_t{64} << 10));
    const auto at = reinterpret_cast<std::uintptr_t>(block);
    std::free(block);
    EXPECT_TRUE(at >= room.from && at < room.end) << "the block taken next lies outside the room";
}

}  // namespace
