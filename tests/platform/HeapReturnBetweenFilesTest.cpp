// Between a batch's files the freed heap is given back only when the process holds more than a little
// above what it held after the last giving back (or at the batch's start): a file's budget is then
// measured from about what the program itself holds, and a batch of small files does not pay for a
// giving back after each.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/process/HeapReturnBetweenFiles.h"
#include "platform/process/ProcessMemory.h"

namespace {

constexpr std::uint64_t kMebibyte = std::uint64_t{1} << 20;
constexpr std::uint64_t kDefaultBudget = std::uint64_t{2048} * kMebibyte;

// What the process holds, as a test says; giving back brings it down to what the test says is left then.
struct StandInProcess {
    std::uint64_t held = 0;
    std::uint64_t heldOnceGivenBack = 0;
    int givenBack = 0;

    platform::HeapReturnBetweenFiles heapReturn(std::uint64_t budget) {
        return platform::HeapReturnBetweenFiles(
            budget, [this] { return held; },
            [this] {
                ++givenBack;
                held = heldOnceGivenBack;
            });
    }
};

struct BetweenFilesCase {
    const char* what;
    std::uint64_t budget;
    std::uint64_t heldAtStart;
    std::uint64_t heldAfterFile;
    bool givesBack;
};

TEST(HeapReturnBetweenFiles, GivesBackOnlyWhenTheProcessHoldsMoreThanALittleAboveItsStart) {
    const BetweenFilesCase cases[] = {
        {"a small file", kDefaultBudget, 30 * kMebibyte, 40 * kMebibyte, false},
        {"64 MiB above", kDefaultBudget, 30 * kMebibyte, 94 * kMebibyte, false},
        {"past 64 MiB above", kDefaultBudget, 30 * kMebibyte, 94 * kMebibyte + 1, true},
        {"a large file", kDefaultBudget, 30 * kMebibyte, 900 * kMebibyte, true},
        {"a sixteenth of a small budget", 160 * kMebibyte, 30 * kMebibyte, 40 * kMebibyte + 1, true},
        {"within a sixteenth of a small budget", 160 * kMebibyte, 30 * kMebibyte, 40 * kMebibyte, false},
        {"less held than at the start", kDefaultBudget, 30 * kMebibyte, 20 * kMebibyte, false},
        {"a system that does not tell", kDefaultBudget, 0, 0, false},
    };
    for (const BetweenFilesCase& c : cases) {
        StandInProcess process;
        process.held = c.heldAtStart;
        process.heldOnceGivenBack = c.heldAtStart;
        platform::HeapReturnBetweenFiles heapReturn = process.heapReturn(c.budget);
        process.held = c.heldAfterFile;
        EXPECT_EQ(heapReturn.fileEnded(), c.givesBack) << c.what;
        EXPECT_EQ(process.givenBack, c.givesBack ? 1 : 0) << c.what;
    }
}

// What is still held after giving back (what lives on, libraries' pages) is where the next files are
// measured from: neither given back again for it alone, nor let grow another 64 MiB above the batch's start
// unseen.
TEST(HeapReturnBetweenFiles, FilesAfterAGivingBackAreMeasuredFromWhatWasStillHeld) {
    StandInProcess process;
    process.held = 30 * kMebibyte;
    platform::HeapReturnBetweenFiles heapReturn = process.heapReturn(kDefaultBudget);

    process.held = 800 * kMebibyte;
    process.heldOnceGivenBack = 60 * kMebibyte;
    EXPECT_TRUE(heapReturn.fileEnded());
    EXPECT_EQ(process.held, 60 * kMebibyte);

    process.held = 110 * kMebibyte;  // 80 MiB above the start, 50 above what was still held
    EXPECT_FALSE(heapReturn.fileEnded());
    process.held = 125 * kMebibyte;
    EXPECT_TRUE(heapReturn.fileEnded());
    EXPECT_EQ(process.givenBack, 2);
}

// The real giving back returns freed blocks inside the heap, not only its free end, to the system.
TEST(HeapReturnBetweenFiles, TheFreedHeapOfALargeFileLeavesTheProcess) {
    // A budget of 256 MiB allows 16 MiB above the start; the file frees three times that.
    platform::HeapReturnBetweenFiles heapReturn(256 * kMebibyte);
    const std::uint64_t heldAtStart = platform::heldMemoryBytes();
    constexpr std::size_t kBlock = 64 * 1024;
    constexpr std::size_t kBlocks = (48 * kMebibyte) / kBlock;
    std::vector<void*> blocks(kBlocks);
    for (void*& block : blocks) {
        block = std::malloc(kBlock);
        ASSERT_NE(block, nullptr);
        std::memset(block, 1, kBlock);
    }
    // The last block stays: the free ones lie inside the heap, which gives back only its free end itself.
    void* const kept = blocks.back();
    blocks.pop_back();
    for (void* block : blocks) std::free(block);
    const std::uint64_t heldFreed = platform::heldMemoryBytes();
    if (heldFreed < heldAtStart + 32 * kMebibyte) {
        std::free(kept);
        GTEST_SKIP() << "freed blocks are not held here (a sanitizer's allocator, or a system that does not tell)";
    }

    EXPECT_TRUE(heapReturn.fileEnded());
    EXPECT_LT(platform::heldMemoryBytes() + 32 * kMebibyte, heldFreed);
    std::free(kept);
}

}  // namespace
