/*
 * Checks that workTickCount counts only working time: a fake millisecond clock is set, read, moved
 * on, and any person's wait added before the second reading.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "foundation/Clock.h"
#include "platform/process/Clock.h"

namespace {

// The work clock's difference over a stretch of the 32-bit millisecond clock, a person's waits between.
TEST(WorkClock, ADifferenceIsTheWorkBetweenTheReadingsAcrossAWrap) {
    struct Case {
        const char* what;
        std::uint32_t start;
        std::uint32_t end;
        std::uint32_t personWait;  // added between the two readings
        double work;
    };
    const Case cases[] = {
        {"no wrap", 1000u, 3500u, 0u, 2500.0},
        {"the clock wraps between the readings", 0xFFFFFF00u, 0x100u, 0u, 512.0},
        {"the clock ends at its last value", 0xFFFFFFF0u, 0xFFFFFFFFu, 0u, 15.0},
        {"a person's wait is left out", 0xFFFFFF00u, 0x2100u, 0x2000u, 512.0},
        {"a person's wait across the wrap", 0xFFFFF000u, 0x2000u, 0x1000u, 8192.0},
    };
    for (const Case& c : cases) {
        std::uint32_t now = c.start;
        // The clock reads `now` by reference, so assigning it moves time on. With 0xFFFFFF00 to
        // 0x2100, 8704 ms pass, and a wait of 8192 leaves 512.
        platform::setMillisecondClockForTesting([&now] { return now; });
        const double first = workTickCount();
        now = c.end;
        platform::addPersonWait(c.personWait);
        EXPECT_EQ(workTickCount() - first, c.work) << c.what;
        // Taken out before `now` goes out of scope, since the lambda refers to it.
        platform::setMillisecondClockForTesting({});
    }
}

}  // namespace
