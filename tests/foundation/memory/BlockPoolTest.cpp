// The block pool the XML library allocates from: blocks keep their bytes through every resize, on any
// thread; chunks are counted against the budget and go back when emptied, whoever frees their last block;
// under AddressSanitizer a freed block stays unusable.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

#include "foundation/memory/BlockPool.h"
#include "foundation/memory/CountedBlocks.h"
#include "foundation/memory/MemoryBudget.h"
#include "platform/process/MemoryPoison.h"

namespace {

using blockpool::kChunkBytes;
using blockpool::kLargestPooledBlock;

// What a chunk is counted at: its bytes and what the heap keeps beside them.
constexpr std::int64_t kChunkCount = static_cast<std::int64_t>(kChunkBytes) + 64;

// Runs work on a thread of its own and waits for it to end: a fresh thread starts with no chunk, and its
// ending gives its chunk up.
template <typename Work>
void onFreshThread(Work work) {
    std::thread thread(work);
    thread.join();
}

unsigned char patternByte(std::size_t index, unsigned seed) {
    return static_cast<unsigned char>(index * 7 + seed);
}

void fill(void* block, std::size_t bytes, unsigned seed) {
    auto* const bytePointer = static_cast<unsigned char*>(block);
    for (std::size_t i = 0; i < bytes; ++i) bytePointer[i] = patternByte(i, seed);
}

// The index of the first byte that is not the pattern's; bytes when all are.
std::size_t firstWrongByte(const void* block, std::size_t bytes, unsigned seed) {
    const auto* const bytePointer = static_cast<const unsigned char*>(block);
    for (std::size_t i = 0; i < bytes; ++i) {
        if (bytePointer[i] != patternByte(i, seed)) return i;
    }
    return bytes;
}

// Sizes on both sides of the pool's edges: nothing, the alignment, the largest carved block, a block
// larger than a chunk and one the heap maps on its own.
const std::size_t kSizes[] = {0, 1, 7, 8, 9, 120, kLargestPooledBlock - 1, kLargestPooledBlock, kLargestPooledBlock + 1,
                              kChunkBytes + 3, std::size_t{40} << 20};

// Every size resized to every other keeps the bytes both hold, is aligned for the library's nodes, and
// leaves the block carved after it untouched; the block resized may be the one carved last or not.
TEST(BlockPool, BlocksKeepTheirBytesAlignedThroughEveryResize) {
    const std::size_t resizes[] = {1, 17, 300, kLargestPooledBlock, kLargestPooledBlock + 1, 100000, 40};
    for (const bool followed : {false, true}) {
        for (const std::size_t from : kSizes) {
            for (const std::size_t to : resizes) {
                SCOPED_TRACE(testing::Message() << from << " to " << to << (followed ? ", followed" : ""));
                void* block = poolAllocate(from);
                ASSERT_NE(block, nullptr);
                EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % blockpool::kBlockAlignment, 0u);
                EXPECT_GE(poolBlockBytes(block), from);
                fill(block, from, 3);
                void* const after = followed ? poolAllocate(24) : nullptr;
                if (after != nullptr) fill(after, 24, 9);

                block = poolReallocate(block, to);
                ASSERT_NE(block, nullptr);
                EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % blockpool::kBlockAlignment, 0u);
                EXPECT_GE(poolBlockBytes(block), to);
                const std::size_t kept = std::min(from, to);
                EXPECT_EQ(firstWrongByte(block, kept, 3), kept);
                fill(block, to, 5);
                if (after != nullptr) {
                    EXPECT_EQ(firstWrongByte(after, 24, 9), 24u);
                }
                poolFree(after);
                poolFree(block);
            }
        }
    }
    poolFree(nullptr);
    EXPECT_EQ(poolBlockBytes(nullptr), 0u);
}

// The block carved last grows and shrinks where it stands; one carved before another moves, and the other
// keeps its bytes. (Under the sanitizer every growth moves, as its heap's does.)
TEST(BlockPool, TheBlockCarvedLastGrowsWhereItStandsAndAnEarlierOneMoves) {
    if (platform::kMemoryPoisoned) GTEST_SKIP() << "the sanitizer's build moves every block it resizes";
    onFreshThread([] {
        void* const first = poolAllocate(100);
        fill(first, 100, 1);
        EXPECT_EQ(poolReallocate(first, 1000), first);
        EXPECT_EQ(poolReallocate(first, 16), first);
        EXPECT_EQ(poolReallocate(first, 2000), first);
        EXPECT_EQ(firstWrongByte(first, 16, 1), 16u);

        void* const second = poolAllocate(40);
        fill(second, 40, 2);
        void* const moved = poolReallocate(first, 3000);
        EXPECT_NE(moved, first);
        EXPECT_EQ(firstWrongByte(moved, 16, 1), 16u);
        EXPECT_EQ(firstWrongByte(second, 40, 2), 40u);
        poolFree(second);
        poolFree(moved);
    });
}

// Short-lived blocks taken and freed between long-lived ones (the library's temporary copies while it
// builds a tree) take no fresh room: the chunks counted are those the long-lived blocks fill.
TEST(BlockPool, ShortLivedBlocksBetweenLongLivedOnesTakeNoFreshRoom) {
    if (platform::kMemoryPoisoned) GTEST_SKIP() << "the sanitizer's build carves no freed room again";
    const std::int64_t before = countedMemoryBytes();
    onFreshThread([before] {
        std::vector<void*> kept;
        for (int i = 0; i < 20000; ++i) {
            kept.push_back(poolAllocate(24));
            void* const temporary = poolAllocate(300);
            fill(temporary, 300, 4);
            void* const longer = poolReallocate(temporary, 600);
            poolFree(longer);
        }
        // 20,000 blocks of 32 bytes with their headers fill 10 chunks; the temporaries would fill 180.
        EXPECT_LE(countedMemoryBytes() - before, 12 * kChunkCount);
        for (void* const block : kept) poolFree(block);
    });
    EXPECT_EQ(countedMemoryBytes(), before);
}

// A tree freed in the order it was taken gives its chunks back as it goes: the count falls with the
// frees, not at the end. A chunk is counted whole from its first block on.
TEST(BlockPool, ChunksGoBackAsTheBlocksTakenInOrderAreFreedInOrder) {
    const std::int64_t before = countedMemoryBytes();
    onFreshThread([before] {
        void* const first = poolAllocate(40);
        EXPECT_GE(countedMemoryBytes() - before, static_cast<std::int64_t>(kChunkBytes));
        EXPECT_LE(countedMemoryBytes() - before, kChunkCount);
        std::vector<void*> blocks{first};
        for (int i = 1; i < 50000; ++i) blocks.push_back(poolAllocate(40));
        const std::int64_t whole = countedMemoryBytes() - before;
        EXPECT_GE(whole, 50000 * 48);
        EXPECT_LE(whole, 50000 * 48 + 2 * kChunkCount);

        for (std::size_t i = 0; i < blocks.size() / 2; ++i) poolFree(blocks[i]);
        EXPECT_LE(countedMemoryBytes() - before, whole / 2 + 2 * kChunkCount);
        for (std::size_t i = blocks.size() / 2; i < blocks.size(); ++i) poolFree(blocks[i]);
        // The chunk the thread carves from stays with it until it ends.
        EXPECT_LE(countedMemoryBytes() - before, kChunkCount);
    });
    EXPECT_EQ(countedMemoryBytes(), before);
}

// Blocks carved on several threads are read, resized and freed on others, some while their carving
// threads still carve from the same chunks, others after those threads ended: every block keeps its
// bytes, and every chunk goes back.
TEST(BlockPool, BlocksTakenOnSomeThreadsAreFreedOnOthers) {
    constexpr int kThreads = 4;
    constexpr int kBlocksEach = 20000;
    const std::int64_t before = countedMemoryBytes();
    std::vector<std::vector<void*>> taken(kThreads);
    auto blockBytes = [](int thread, int index) {
        return index % 1000 == 0 ? kLargestPooledBlock + 900 : static_cast<std::size_t>((index * 13 + thread) % 200);
    };
    auto takeBlocks = [&](int thread) {
        for (int i = 0; i < kBlocksEach; ++i) {
            void* const block = poolAllocate(blockBytes(thread, i));
            fill(block, blockBytes(thread, i), static_cast<unsigned>(thread + i));
            taken[thread].push_back(block);
        }
    };
    // Each freeing thread takes every kThreads-th block of every carving thread, so each chunk loses
    // blocks to all of them at once.
    std::atomic<int> wrongBlocks{0};
    auto freeBlocks = [&](int freeing) {
        for (int thread = 0; thread < kThreads; ++thread) {
            for (int i = freeing; i < kBlocksEach; i += kThreads) {
                const std::size_t bytes = blockBytes(thread, i);
                void* block = taken[thread][i];
                if (firstWrongByte(block, bytes, static_cast<unsigned>(thread + i)) != bytes) ++wrongBlocks;
                if (i % 3 == 0) block = poolReallocate(block, bytes + 50);
                if (firstWrongByte(block, bytes, static_cast<unsigned>(thread + i)) != bytes) ++wrongBlocks;
                poolFree(block);
            }
        }
    };

    // The carving threads end before the frees.
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) threads.emplace_back(takeBlocks, t);
    for (std::thread& thread : threads) thread.join();
    threads.clear();
    for (int t = 0; t < kThreads; ++t) threads.emplace_back(freeBlocks, t);
    for (std::thread& thread : threads) thread.join();
    threads.clear();
    EXPECT_EQ(wrongBlocks.load(), 0);
    EXPECT_EQ(countedMemoryBytes(), before);

    // The carving threads go on carving, and freeing what they carve, while the others free their first
    // blocks.
    for (std::vector<void*>& blocks : taken) blocks.clear();
    std::atomic<int> ready{0};
    std::atomic<bool> freed{false};
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            takeBlocks(t);
            ++ready;
            while (!freed.load()) {
                void* const own = poolAllocate(static_cast<std::size_t>(t * 40 + 8));
                fill(own, static_cast<std::size_t>(t * 40 + 8), 1);
                if (firstWrongByte(own, static_cast<std::size_t>(t * 40 + 8), 1) != static_cast<std::size_t>(t * 40 + 8))
                    ++wrongBlocks;
                poolFree(own);
            }
        });
    }
    while (ready.load() < kThreads) std::this_thread::yield();
    std::vector<std::thread> freeing;
    for (int t = 0; t < kThreads; ++t) freeing.emplace_back(freeBlocks, t);
    for (std::thread& thread : freeing) thread.join();
    freed = true;
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(wrongBlocks.load(), 0);
    EXPECT_EQ(countedMemoryBytes(), before);
}

// Chunks are charged to the budget of the thread that takes them: past it, the chunk is refused, and so
// is a lone block; the blocks already carved keep their bytes, a block refused growth stays as it was,
// and the refusals are told.
TEST(BlockPool, ChunksAreHeldToTheConversionsBudget) {
    onFreshThread([] {
        // Made before the budget: only the pool's chunks grow the process under it.
        std::vector<void*> blocks(100000, nullptr);
        std::size_t carved = 0;
        setMemoryBudget(std::uint64_t{1} << 20);
        startConversionBudget();
        const std::uint64_t refusedBefore = countedAllocationsRefused();
        while (carved < blocks.size() && (blocks[carved] = poolAllocate(64)) != nullptr) fill(blocks[carved++], 64, 2);
        ASSERT_LT(carved, blocks.size()) << "the budget was never reached";
        EXPECT_TRUE(conversionPassedBudget());
        EXPECT_EQ(countedAllocationsRefused(), refusedBefore + 1);
        EXPECT_LE(conversionMemoryBytes(), std::int64_t{1} << 20);
        // All but the last chunk or two, and the heap's words around them, were carved.
        EXPECT_GE(carved * 72, (std::size_t{1} << 20) - 3 * kChunkBytes);

        EXPECT_EQ(countedMalloc(kLargestPooledBlock + 1), nullptr);
        EXPECT_EQ(poolReallocate(blocks[carved - 1], kLargestPooledBlock + 1), nullptr);
        EXPECT_EQ(countedAllocationsRefused(), refusedBefore + 3);
        for (std::size_t i = 0; i < carved; ++i) EXPECT_EQ(firstWrongByte(blocks[i], 64, 2), 64u);
        for (std::size_t i = 0; i < carved; ++i) poolFree(blocks[i]);
        EXPECT_LE(conversionMemoryBytes(), kChunkCount);
        setMemoryBudget(kDefaultMemoryBudgetBytes);
    });
}

// Under AddressSanitizer a freed block, and the room a chunk has not carved yet, is reported when touched,
// and a block freed twice is reported at its second free.
TEST(BlockPoolDeathTest, TouchingAFreedBlockIsReportedUnderTheSanitizer) {
    if (!platform::kMemoryPoisoned) GTEST_SKIP() << "only the sanitizer's build watches freed blocks";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            auto* const block = static_cast<volatile char*>(poolAllocate(32));
            poolFree(const_cast<char*>(block));
            block[3] = 'x';
        },
        "use-after-poison");
    EXPECT_DEATH(
        {
            auto* const block = static_cast<volatile char*>(poolAllocate(32));
            block[40] = 'x';
        },
        "use-after-poison|heap-buffer-overflow");
    EXPECT_DEATH(
        {
            void* const block = poolAllocate(32);
            poolFree(block);
            poolFree(block);
        },
        "use-after-poison");
}

}  // namespace
