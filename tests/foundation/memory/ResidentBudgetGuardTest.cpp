// The second guard of the memory budget: memory no counted layer sees (taken here with plain malloc, as a
// library takes its own) still ends a conversion that holds more than its budget, at its next Stop poll,
// as the budget's failure rather than as a Stop.
#include <gtest/gtest.h>
#include <malloc.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "foundation/CFail.h"
#include "foundation/FailureCode.h"
#include "foundation/StopPoll.h"
#include "foundation/memory/MemoryBudget.h"
#include "tests/support/EveryPollAsks.h"

namespace {

// Small enough to pass quickly, large enough that what a test does besides (and a sanitizer's own
// bookkeeping) stays far below it.
constexpr std::uint64_t kResidentGuardBudget = std::uint64_t{8} << 20;

// Memory from the C library's malloc, uncounted, written to page by page so that it is resident while it
// lives. The writes are volatile so that no optimiser drops a block nobody reads.
class UncountedResidentBlock {
public:
    explicit UncountedResidentBlock(std::size_t bytes) : bytes(bytes) {
        if (bytes == 0) return;
        block = static_cast<char*>(std::malloc(bytes));
        if (block == nullptr) return;
        constexpr std::size_t kTouchStep = 4096;
        volatile char* pages = block;
        for (std::size_t offset = 0; offset < bytes; offset += kTouchStep) pages[offset] = 1;
    }
    ~UncountedResidentBlock() { std::free(block); }
    UncountedResidentBlock(const UncountedResidentBlock&) = delete;
    UncountedResidentBlock& operator=(const UncountedResidentBlock&) = delete;

    bool held() const { return bytes == 0 || block != nullptr; }

private:
    std::size_t bytes;
    char* block = nullptr;
};

class ResidentBudgetGuard : public ::testing::Test {
protected:
    // As the batch does between files: the heap gives back what earlier tests freed, so that the blocks a
    // test takes are fresh pages that make the process grow, not free ones it already holds.
    static void startConversionWithBudget(std::uint64_t bytes) {
        setMemoryBudget(bytes);
        malloc_trim(0);
        startConversionBudget();
    }
    void TearDown() override {
        setMemoryBudget(kDefaultMemoryBudgetBytes);
        startConversionBudget();
    }
};

struct ResidentGuardCase {
    const char* what;
    std::uint64_t heldBeforeStart;   // the program's own, or what an earlier file left
    std::uint64_t takenByConversion;
    bool passesBudget;
};

// Every size is measured from the resident size at the conversion's start, so the case holds whatever
// the process held before it (a sanitizer's shadow memory included).
TEST_F(ResidentBudgetGuard, APollEndsAConversionWhoseResidentMemoryPassedItsBudget) {
    const testsupport::EveryPollAsks everyPollChecks;
    const ResidentGuardCase cases[] = {
        {"a quarter of the budget taken", 0, kResidentGuardBudget / 4, false},
        {"twice the budget taken", 0, 2 * kResidentGuardBudget, true},
        {"twice the budget held before the start", 2 * kResidentGuardBudget, 0, false},
    };
    for (const ResidentGuardCase& c : cases) {
        SCOPED_TRACE(c.what);
        const UncountedResidentBlock before(c.heldBeforeStart);
        ASSERT_TRUE(before.held());
        startConversionWithBudget(kResidentGuardBudget);
        int asked = 0;
        const StopPollScope conversion([&] {
            ++asked;
            return false;
        });
        EXPECT_FALSE(stopPollRequested());
        const UncountedResidentBlock taken(c.takenByConversion);
        ASSERT_TRUE(taken.held());
        const int askedBeforePoll = asked;

        EXPECT_EQ(stopPollRequested(), c.passesBudget);
        EXPECT_EQ(conversion.stopped(), c.passesBudget);
        EXPECT_EQ(conversionPassedBudget(), c.passesBudget);
        // Past the budget the poll answers without asking the window: the Stop is the budget's.
        EXPECT_EQ(asked, askedBeforePoll + (c.passesBudget ? 0 : 1));
        EXPECT_EQ(failureCode([] { raiseIfStopHeard(__LINE__, "Test"); }),
                  c.passesBudget ? result::kOutOfMemory : result::kSuccess);
    }
}

// A guard tripped in an inner scope (a part read inside the conversion) reaches the conversion's scope,
// and the library's caller raises the budget's failure, not Stop.
TEST_F(ResidentBudgetGuard, TheFailureOfAnInnerScopeReachesTheConversion) {
    const testsupport::EveryPollAsks everyPollChecks;
    startConversionWithBudget(kResidentGuardBudget);
    const StopPollScope conversion([] { return false; });
    {
        const StopPollScope partRead([] { return false; });
        const UncountedResidentBlock taken(2 * kResidentGuardBudget);
        ASSERT_TRUE(taken.held());
        EXPECT_TRUE(stopPollRequested());
        EXPECT_EQ(failureCode([] { raiseStopOrPollFailure(__LINE__, "Test"); }), result::kOutOfMemory);
    }
    EXPECT_TRUE(conversion.stopped());
    EXPECT_TRUE(conversionPassedBudget());
    EXPECT_EQ(failureCode([] { raiseIfStopRequested(__LINE__, "Test"); }), result::kOutOfMemory);
}

}  // namespace
