// The memory budget: read from the variable's text, kept per conversion by the memory layer and by the
// counted allocator the XML library is given, and thread-safe.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <new>
#include <thread>
#include <vector>

#include "foundation/memory/CountedAllocator.h"
#include "foundation/memory/CountedBlocks.h"
#include "foundation/memory/CountedBytes.h"
#include "foundation/memory/Memory.h"
#include "foundation/memory/MemoryBudget.h"

namespace {

constexpr std::uint64_t kMebibyte = std::uint64_t{1} << 20;

class MemoryBudget : public ::testing::Test {
protected:
    void SetUp() override { startConversionBudget(); }
    void TearDown() override {
        setMemoryBudget(kDefaultMemoryBudgetBytes);
        startConversionBudget();
    }
};

struct VariableCase {
    const char* text;
    std::uint64_t bytes;
    bool valid;
};

TEST(MemoryBudgetVariable, APositiveWholeNumberOfMebibytesIsTheBudgetAndAnythingElseTheDefault) {
    const VariableCase cases[] = {
        {nullptr, kDefaultMemoryBudgetBytes, true},
        {"", kDefaultMemoryBudgetBytes, true},
        {"200", 200 * kMebibyte, true},
        {" 512\n", 512 * kMebibyte, true},
        {"1", kMebibyte, true},
        {"4096", 4096 * kMebibyte, true},
        {"0", kDefaultMemoryBudgetBytes, false},
        {"-5", kDefaultMemoryBudgetBytes, false},
        {"+5", kDefaultMemoryBudgetBytes, false},
        {"1.5", kDefaultMemoryBudgetBytes, false},
        {"200MB", kDefaultMemoryBudgetBytes, false},
        {"2 GB", kDefaultMemoryBudgetBytes, false},
        {"lots", kDefaultMemoryBudgetBytes, false},
        {" ", kDefaultMemoryBudgetBytes, false},
        {"99999999999999999999999", kDefaultMemoryBudgetBytes, false},
    };
    for (const VariableCase& c : cases) {
        const MemoryBudgetSetting setting = memoryBudgetFromText(c.text);
        EXPECT_EQ(setting.bytes, c.bytes) << (c.text ? c.text : "(unset)");
        EXPECT_EQ(setting.valid, c.valid) << (c.text ? c.text : "(unset)");
    }
    EXPECT_EQ(kDefaultMemoryBudgetBytes, 2048 * kMebibyte);
}

TEST_F(MemoryBudget, IsToldInGigabytesWhenWholeElseInMebibytes) {
    const std::pair<std::uint64_t, const char*> cases[] = {
        {2048, "2 GB"}, {200, "200 MiB"}, {3072, "3 GB"}, {1536, "1536 MiB"}, {1, "1 MiB"}};
    for (const auto& [mebibytes, told] : cases) {
        setMemoryBudget(mebibytes * kMebibyte);
        EXPECT_EQ(memoryBudgetText(), told);
    }
}

// Blocks are counted while held, at the size asked for, and uncounted when resized down or freed.
TEST_F(MemoryBudget, TheMemoryLayerCountsWhatIsHeld) {
    const std::int64_t before = countedMemoryBytes();
    void* block = allocMemory(1000);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(countedMemoryBytes() - before, 1000);
    block = resizeMemory(block, 3000);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(countedMemoryBytes() - before, 3000);
    block = resizeMemory(block, 10);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(countedMemoryBytes() - before, 10);
    char* copy = duplicateCString("counted");
    EXPECT_EQ(countedMemoryBytes() - before, 18);
    freeMemory(copy);
    freeMemory(block);
    EXPECT_EQ(countedMemoryBytes(), before);
}

// The allocation that would pass the budget is refused, and the conversion is marked; a block refused
// growth stays as it was. The next conversion starts unmarked, and what an earlier one left held is not its.
TEST_F(MemoryBudget, AnAllocationPastTheBudgetIsRefusedAndTheNextConversionStartsAfresh) {
    setMemoryBudget(kMebibyte);
    void* half = allocMemory(512 * 1024);
    ASSERT_NE(half, nullptr);
    EXPECT_FALSE(conversionPassedBudget());
    EXPECT_EQ(allocMemory(600 * 1024), nullptr);
    EXPECT_TRUE(conversionPassedBudget());
    std::memcpy(half, "kept", 5);
    EXPECT_EQ(resizeMemory(half, 2 * 1024 * 1024), nullptr);
    EXPECT_EQ(memorySize(half), 512 * 1024);
    EXPECT_STREQ(static_cast<char*>(half), "kept");

    startConversionBudget();
    EXPECT_FALSE(conversionPassedBudget());
    EXPECT_EQ(conversionMemoryBytes(), 0);
    void* next = allocMemory(900 * 1024);
    EXPECT_NE(next, nullptr);
    EXPECT_FALSE(conversionPassedBudget());
    freeMemory(next);
    freeMemory(half);
    EXPECT_FALSE(conversionCouldHold(2 * kMebibyte));
    EXPECT_TRUE(conversionPassedBudget());
}

// The XML library frees and resizes without a size: a counted block is counted at the bytes it holds (at
// least those asked for) and uncounted at the same.
TEST_F(MemoryBudget, CountedBlocksAreCountedAndUncountedWithoutTheirSizeBeingTold) {
    const std::int64_t before = countedMemoryBytes();
    void* block = countedMalloc(100);
    ASSERT_NE(block, nullptr);
    EXPECT_GE(countedMemoryBytes() - before, 100);
    EXPECT_LT(countedMemoryBytes() - before, 100 + 64);
    block = countedRealloc(block, 5000);
    ASSERT_NE(block, nullptr);
    EXPECT_GE(countedMemoryBytes() - before, 5000);
    char* text = countedStrdup("twelve bytes");
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text, "twelve bytes");
    EXPECT_GE(countedMemoryBytes() - before, 5013);
    countedFree(text);
    block = countedRealloc(block, 40);
    ASSERT_NE(block, nullptr);
    countedFree(block);
    countedFree(nullptr);
    EXPECT_EQ(countedMemoryBytes(), before);

    setMemoryBudget(kMebibyte);
    EXPECT_EQ(countedMalloc(2 * kMebibyte), nullptr);
    void* kept = countedMalloc(16);
    ASSERT_NE(kept, nullptr);
    const std::int64_t keptBytes = countedMemoryBytes() - before;
    EXPECT_EQ(countedRealloc(kept, 2 * kMebibyte), nullptr);
    EXPECT_EQ(countedMemoryBytes() - before, keptBytes);
    countedFree(kept);
    EXPECT_EQ(countedMemoryBytes(), before);
}

// The containers and pools that hold a document's data count like the memory layer: held while they
// live, refused past the budget with std::bad_alloc and the conversion marked, and a container refused
// growth keeps what it held.
TEST_F(MemoryBudget, CountedContainersAndByteBlocksAreCountedAndRefusedPastTheBudget) {
    const std::int64_t before = countedMemoryBytes();
    {
        std::vector<std::int64_t, CountedAllocator<std::int64_t>> items(1000, 7);
        CountedBytes block = newCountedBytes(4096);
        EXPECT_EQ(countedMemoryBytes() - before, 8000 + 4096);

        setMemoryBudget(kMebibyte);
        EXPECT_THROW(items.resize(200000), std::bad_alloc);
        EXPECT_TRUE(conversionPassedBudget());
        EXPECT_EQ(items.size(), 1000u);
        EXPECT_EQ(items.back(), 7);
        EXPECT_THROW(newCountedBytes(2 * kMebibyte), std::bad_alloc);
        EXPECT_EQ(countedMemoryBytes() - before, 8000 + 4096);
    }
    EXPECT_EQ(countedMemoryBytes(), before);
}

// Parts are read on several threads at once: every block counted is uncounted, whichever thread frees it.
TEST_F(MemoryBudget, CountingHoldsAcrossThreads) {
    const std::int64_t before = countedMemoryBytes();
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([] {
            for (int i = 0; i < 20000; ++i) {
                void* block = allocMemory(i % 97 + 1);
                void* counted = countedMalloc(static_cast<std::size_t>(i % 89 + 1));
                block = resizeMemory(block, i % 61 + 8);
                freeMemory(block);
                countedFree(counted);
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(countedMemoryBytes(), before);
}

}  // namespace
