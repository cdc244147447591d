#include <gtest/gtest.h>

#include <cstdint>
#include <new>
#include <stdexcept>
#include <vector>

#include "foundation/CFail.h"
#include "foundation/FailureCode.h"
#include "foundation/ReadProgress.h"

namespace {

constexpr std::uint64_t kLong = 10 * kShownReadBytes;

TEST(ReadProgress, WithoutAScopeNothingIsShownAndTheReadGoesOn) {
    EXPECT_TRUE(reportReadProgress(kLong / 2, kLong));
    EXPECT_EQ(failureCode([] { raiseIfReadProgressFailed(); }), 0);
}

// A long read shows each whole percentage once as it grows; short reads, a total of 0 and a count past
// its total (a caller's slip) never show a percentage below what stands or above 100.
TEST(ReadProgress, ShowsEachNewPercentageOfALongReadOnceAndNeverBack) {
    std::vector<std::int32_t> shown;
    const ReadProgressScope scope([&](std::int32_t percent) { shown.push_back(percent); });
    EXPECT_TRUE(reportReadProgress(0, kShownReadBytes - 1));
    EXPECT_TRUE(reportReadProgress(kShownReadBytes - 1, kShownReadBytes - 1));
    EXPECT_TRUE(reportReadProgress(0, 0));
    EXPECT_FALSE(scope.showed()) << "a short read ran the bar";
    for (std::uint64_t done = 0; done <= kLong; done += 4096) EXPECT_TRUE(reportReadProgress(done, kLong));
    EXPECT_TRUE(reportReadProgress(kLong, kLong));
    // A second long read (a large part after the main one) leaves the bar where it stands.
    EXPECT_TRUE(reportReadProgress(kLong / 2, kLong));
    EXPECT_TRUE(reportReadProgress(2 * kLong, kLong));
    EXPECT_TRUE(reportReadProgress(UINT64_MAX / 2, UINT64_MAX));

    std::vector<std::int32_t> expected;
    for (std::int32_t percent = 0; percent <= 100; ++percent) expected.push_back(percent);
    EXPECT_EQ(shown, expected);
    EXPECT_TRUE(scope.showed());
}

// Showing cannot unwind through the library that reads: the read is told to end, stays told, and its
// caller raises the failure for its own reason; an allocation that fails is memory running short.
TEST(ReadProgress, AShowingThatFailsEndsTheReadAndIsRaisedByTheCaller) {
    struct Case {
        const char* what;
        void (*shows)(std::int32_t);
        std::int16_t raised;  // 0: not a CFail
    };
    const Case cases[] = {
        {"a CFail", [](std::int32_t) { throwFail(result::kNullObject, __LINE__, "Test"); }, result::kNullObject},
        {"a failed allocation", [](std::int32_t) { throw std::bad_alloc(); }, result::kOutOfMemory},
        {"another exception", [](std::int32_t) { throw std::runtime_error("gone"); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ReadProgressScope scope(c.shows);
        EXPECT_FALSE(reportReadProgress(0, kLong));
        EXPECT_FALSE(reportReadProgress(kLong, kLong));
        EXPECT_FALSE(reportReadProgress(0, 0)) << "a short read after the failure went on";
        if (c.raised != 0) {
            EXPECT_EQ(failureCode([] { raiseIfReadProgressFailed(); }), c.raised);
        } else {
            EXPECT_THROW(raiseIfReadProgressFailed(), std::runtime_error);
        }
    }
    EXPECT_TRUE(reportReadProgress(0, kLong)) << "the scope outlived itself";
}

}  // namespace
