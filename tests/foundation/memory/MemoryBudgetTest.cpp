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
    // A budget is set for the conversions to come: the one in force is another's.
    static void startConversionWithBudget(std::uint64_t bytes) {
        setMemoryBudget(bytes);
        startConversionBudget();
    }
    void TearDown() override {
        setMemoryBudget(kDefaultMemoryBudgetBytes);
        startConversionBudget();
    }
};

struct VariableCase {
    const char* text;
    std::uint64_t bytes;
    MemoryBudgetProblem problem;
};

// 2^40 MiB is the most the counters are given room for.
TEST(MemoryBudgetVariable, APositiveWholeNumberOfMebibytesIsTheBudgetAndAnythingElseTheDefaultWithWhy) {
    constexpr MemoryBudgetProblem kNone = MemoryBudgetProblem::none;
    constexpr MemoryBudgetProblem kNotANumber = MemoryBudgetProblem::notAWholeNumber;
    constexpr MemoryBudgetProblem kTooLarge = MemoryBudgetProblem::tooLarge;
    const VariableCase cases[] = {
        {nullptr, kDefaultMemoryBudgetBytes, kNone},
        {"", kDefaultMemoryBudgetBytes, kNone},
        {"200", 200 * kMebibyte, kNone},
        {" 512\n", 512 * kMebibyte, kNone},
        {"1", kMebibyte, kNone},
        {"4096", 4096 * kMebibyte, kNone},
        {"0005", 5 * kMebibyte, kNone},
        {"1099511627776", (std::uint64_t{1} << 40) * kMebibyte, kNone},
        {"0", kDefaultMemoryBudgetBytes, kNotANumber},
        {"000", kDefaultMemoryBudgetBytes, kNotANumber},
        {"-5", kDefaultMemoryBudgetBytes, kNotANumber},
        {"+5", kDefaultMemoryBudgetBytes, kNotANumber},
        {"1.5", kDefaultMemoryBudgetBytes, kNotANumber},
        {"200MB", kDefaultMemoryBudgetBytes, kNotANumber},
        {"2 GB", kDefaultMemoryBudgetBytes, kNotANumber},
        {"lots", kDefaultMemoryBudgetBytes, kNotANumber},
        {" ", kDefaultMemoryBudgetBytes, kNotANumber},
        {"1099511627777", kDefaultMemoryBudgetBytes, kTooLarge},
        {"99999999999999999999999", kDefaultMemoryBudgetBytes, kTooLarge},
        {" 99999999999999999999999999999999999999999999 ", kDefaultMemoryBudgetBytes, kTooLarge},
        // Past the most, a text that is no number is still no number, however long its digits.
        {"99999999999999999999999x", kDefaultMemoryBudgetBytes, kNotANumber},
        {"99999999999999999999999 5", kDefaultMemoryBudgetBytes, kNotANumber},
        {"-99999999999999999999999", kDefaultMemoryBudgetBytes, kNotANumber},
    };
    for (const VariableCase& c : cases) {
        const MemoryBudgetSetting setting = memoryBudgetFromText(c.text);
        EXPECT_EQ(setting.bytes, c.bytes) << (c.text ? c.text : "(unset)");
        EXPECT_EQ(setting.problem, c.problem) << (c.text ? c.text : "(unset)");
        EXPECT_EQ(setting.valid(), c.problem == kNone) << (c.text ? c.text : "(unset)");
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
// growth stays as it was, and nothing more is taken. The next conversion starts unmarked, and what an earlier one left held is not its.
TEST_F(MemoryBudget, AnAllocationPastTheBudgetIsRefusedAndTheNextConversionStartsAfresh) {
    startConversionWithBudget(kMebibyte);
    void* half = allocMemory(512 * 1024);
    ASSERT_NE(half, nullptr);
    EXPECT_FALSE(conversionPassedBudget());
    EXPECT_EQ(allocMemory(600 * 1024), nullptr);
    EXPECT_TRUE(conversionPassedBudget());
    std::memcpy(half, "kept", 5);
    EXPECT_EQ(resizeMemory(half, 2 * 1024 * 1024), nullptr);
    EXPECT_EQ(memorySize(half), 512 * 1024);
    EXPECT_STREQ(static_cast<char*>(half), "kept");
    // Once passed, nothing more is taken, however little; a block can still shrink.
    EXPECT_EQ(allocMemory(16), nullptr);
    half = resizeMemory(half, 256 * 1024);
    ASSERT_NE(half, nullptr);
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

// The XML library frees and resizes without a size: its blocks are carved from chunks, which are what is
// counted, from a block's first to its last (its thread's carving ended). Whatever the sizes, a small
// block, a lone one or one the heap maps on its own, and whatever they are resized to, the count covers what
// is held and goes back whole; past the budget nothing new is taken and a block refused growth keeps its count.
TEST_F(MemoryBudget, CountedBlocksAreCountedByTheirChunksAndUncountedWithoutTheirSizeBeingTold) {
    const std::size_t sizes[] = {0, 1, 23, 100, 4095, 4096, 4097, 65536, 40 * kMebibyte};
    const std::int64_t before = countedMemoryBytes();
    for (const std::size_t size : sizes) {
        std::thread([size, before] {
            void* block = countedMalloc(size);
            ASSERT_NE(block, nullptr) << size;
            EXPECT_GE(countedMemoryBytes() - before, static_cast<std::int64_t>(size)) << size;
            EXPECT_GE(countedBlockBytes(block), size);
            for (const std::size_t resizedTo : {std::size_t{8}, 40 * kMebibyte + 1, std::size_t{300}}) {
                block = countedRealloc(block, resizedTo);
                ASSERT_NE(block, nullptr) << size << " to " << resizedTo;
                EXPECT_GE(countedMemoryBytes() - before, static_cast<std::int64_t>(resizedTo)) << size << " to " << resizedTo;
            }
            char* text = countedStrdup("twelve bytes");
            ASSERT_NE(text, nullptr);
            EXPECT_STREQ(text, "twelve bytes");
            EXPECT_EQ(countedStrdup(nullptr), nullptr);
            countedFree(text);
            countedFree(block);
            countedFree(nullptr);
        }).join();
        EXPECT_EQ(countedMemoryBytes(), before) << size;
    }

    std::thread([before] {
        startConversionWithBudget(kMebibyte);
        void* kept = countedMalloc(16);
        ASSERT_NE(kept, nullptr);
        const std::int64_t keptBytes = countedMemoryBytes() - before;
        EXPECT_EQ(countedMalloc(2 * kMebibyte), nullptr);
        EXPECT_EQ(countedRealloc(kept, 2 * kMebibyte), nullptr);
        EXPECT_EQ(countedMemoryBytes() - before, keptBytes);
        countedFree(kept);
        setMemoryBudget(kDefaultMemoryBudgetBytes);
    }).join();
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

        startConversionWithBudget(kMebibyte);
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
