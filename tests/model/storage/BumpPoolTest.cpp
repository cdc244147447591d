// A pool's blocks freed at the end of a storage's life: all of them, or, once Stop is heard, the rest left
// in place for the pool's destructor; nothing is raised either way.
#include <gtest/gtest.h>

#include <cstddef>

#include "foundation/StopPoll.h"
#include "model/storage/BumpPool.h"
#include "tests/support/EveryPollAsks.h"

namespace {

// Pieces of a block each: 10,000 blocks, more than a free passes between two asks.
void fill(BumpPool& pool) {
    for (int piece = 0; piece < 10000; ++piece) pool.take(1024, alignof(std::max_align_t));
}

TEST(BumpPool, FreesEveryBlockOrStopsAtStopLeavingTheRest) {
    BumpPool whole;
    fill(whole);
    EXPECT_TRUE(whole.freeBlocksUnlessStopped());

    for (const bool stop : {false, true}) {
        SCOPED_TRACE(stop ? "Stop answered" : "no Stop");
        int asked = 0;
        const testsupport::EveryPollAsks everyPollAsks;
        const StopPollScope scope([&] {
            ++asked;
            return stop;
        });
        BumpPool pool;
        fill(pool);
        EXPECT_EQ(pool.freeBlocksUnlessStopped(), !stop);
        EXPECT_EQ(asked, stop ? 1 : 2);
    }
}

}  // namespace
