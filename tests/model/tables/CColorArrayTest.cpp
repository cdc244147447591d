#include <gtest/gtest.h>

#include "foundation/CFail.h"
#include "foundation/memory/Memory.h"
#include "model/tables/CColorArray.h"
#include "platform/process/AllocationFailure.h"

namespace {

const RGBColor kRed{65535, 0, 0};
const RGBColor kBlue{0, 0, 65535};

TEST(CColorArray, TheAutomaticColourAnswersOneWithoutBeingStored) {
    CColorArray colors;
    EXPECT_EQ(colors.add(kAutoColor), 1);
    EXPECT_EQ(colors.getCount(), 0);
    EXPECT_EQ(colors.find(kAutoColor), -1);
    // Also once real colours are in: it is not compared with them either.
    colors.add(kBlue);
    EXPECT_EQ(colors.add(kAutoColor), 1);
    EXPECT_EQ(colors.getCount(), 1);
}

TEST(CColorArray, ColoursKeepTheOrderOfFirstRegistrationWithoutRepeats) {
    CColorArray colors;
    EXPECT_EQ(colors.add(kRed), 1);
    EXPECT_EQ(colors.add(kBlue), 2);
    EXPECT_EQ(colors.add(kRed), 1);
    EXPECT_EQ(colors.add(RGBColor{65535, 0, 1}), 3);  // one channel apart is another colour
    EXPECT_EQ(colors.getCount(), 3);
    EXPECT_EQ(colors.find(kBlue), 2);
    EXPECT_EQ(colors.find(RGBColor{1, 2, 3}), -1);
    ASSERT_NE(colors.get(2), nullptr);
    EXPECT_TRUE(equalRGBColor(*colors.get(2), kBlue));
    EXPECT_EQ(colors.get(4), nullptr);
}

// The colour found last is answered again without the look-up; a change to the items makes it be
// looked up afresh, so it never answers an index the colour left.
TEST(CColorArray, AColourFoundAgainAfterTheTableChangedAnswersItsIndexThen) {
    CColorArray colors;
    colors.add(kRed);
    colors.add(kBlue);
    EXPECT_EQ(colors.add(kBlue), 2);
    EXPECT_EQ(colors.find(kBlue), 2);
    auto* red = const_cast<RGBColor*>(colors.get(1));
    colors.removeAt(1, 1);
    freeMemory(red);  // a removal hands the block back to the caller
    EXPECT_EQ(colors.find(kBlue), 1);
    EXPECT_EQ(colors.add(kRed), 2);
    EXPECT_EQ(colors.find(kBlue), 1);
}

// A change that takes a colour out of the table hands its block back to the caller.
void freeColor(const CColorArray& colors, std::int32_t index) {
    auto* color = const_cast<RGBColor*>(colors.get(index));
    freeMemory(color);
}

// The answer without a look-up (what the record writers skip add for) never stands for a colour that a
// change took out of the table: after it, add stores the colour again, at the end.
TEST(CColorArray, AColourAnsweredAtOnceIsOneTheTableStillHolds) {
    struct Case {
        const char* change;
        void (*apply)(CColorArray&);
        std::int32_t redAddedAt;
    };
    const Case cases[] = {
        {"red removed", [](CColorArray& colors) {
             freeColor(colors, 1);
             colors.removeAt(1, 1);
         }, 2},
        {"all removed", [](CColorArray& colors) {
             freeColor(colors, 1);
             freeColor(colors, 2);
             colors.removeAll();
         }, 1},
        {"red replaced", [](CColorArray& colors) {
             freeColor(colors, 1);
             auto* green = static_cast<RGBColor*>(allocMemory(sizeof(RGBColor)));
             *green = RGBColor{0, 65535, 0};
             colors.storeItems(1, &green, 1);
         }, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        CColorArray colors;
        colors.add(kRed);
        colors.add(kBlue);
        ASSERT_EQ(colors.add(kRed), 1);
        EXPECT_TRUE(colors.answersAtOnce(kRed));
        EXPECT_TRUE(colors.answersAtOnce(kAutoColor));
        EXPECT_FALSE(colors.answersAtOnce(kBlue));
        c.apply(colors);
        EXPECT_FALSE(colors.answersAtOnce(kRed));
        EXPECT_EQ(colors.add(kRed), c.redAddedAt);
    }
}

// Every allocation of an add, failed in turn, raises 12 and leaves the table as it was (the sanitizer
// build checks that nothing leaks). The table is full, so the add needs the colour and a larger array.
TEST(CColorArray, LackOfMemoryLeavesTheTableAsItWas) {
    constexpr std::int32_t kFull = 24;
    for (std::int64_t n = 1;; ++n) {
        CColorArray colors;
        for (std::uint16_t i = 0; i < kFull; ++i) colors.add(RGBColor{i, 7, 7});
        ASSERT_EQ(colors.getCount(), kFull);
        platform::failNthAllocation(n);
        try {
            colors.add(kBlue);
        } catch (const CFail& failure) {
            platform::disarmAllocationFailure();
            EXPECT_EQ(failure.error, 12);
            EXPECT_EQ(colors.getCount(), kFull);
            EXPECT_EQ(colors.find(kBlue), -1);
            continue;
        }
        platform::disarmAllocationFailure();
        EXPECT_EQ(colors.find(kBlue), kFull + 1);
        EXPECT_GE(n, 3);
        break;
    }
}

}  // namespace
