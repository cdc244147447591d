#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <stdexcept>
#include <thread>

#include "foundation/CFail.h"
#include "foundation/memory/ReleaseAfterStop.h"

namespace {

// Counts its frees and tells which thread made the last.
struct Freed {
    std::atomic<int> count{0};
    std::atomic<bool> onOtherThread{false};
};

std::shared_ptr<void> heldBy(Freed& freed) {
    const std::thread::id here = std::this_thread::get_id();
    return {new int(1), [&freed, here](void* held) {
                delete static_cast<int*>(held);
                freed.onOtherThread = std::this_thread::get_id() != here;
                ++freed.count;
            }};
}

// Nothing stopped: freed at once, as ever. Stopped while the program goes on: freed on a thread of its
// own, and gone once the frees are waited for.
TEST(ReleaseAfterStop, FreesAtOnceUnlessStoppedThenApart) {
    Freed now;
    releaseAfterStop(heldBy(now), false);
    EXPECT_EQ(now.count, 1);
    EXPECT_FALSE(now.onOtherThread);

    Freed apart;
    releaseAfterStop(heldBy(apart), true);
    waitForBackgroundReleases();
    EXPECT_EQ(apart.count, 1);
    EXPECT_TRUE(apart.onOtherThread);

    releaseAfterStop(nullptr, true);
}

TEST(ReleaseAfterStop, OnlyStopHandledInACatchBlockCountsAsStop) {
    EXPECT_FALSE(failureBeingHandledIsStop());
    const auto handled = [](auto raise) {
        try {
            raise();
        } catch (...) {
            return failureBeingHandledIsStop();
        }
        return false;
    };
    EXPECT_TRUE(handled([] { throwFail(result::kStopQuietly, __LINE__, "Test"); }));
    EXPECT_FALSE(handled([] { throwFail(result::kOutOfMemory, __LINE__, "Test"); }));
    EXPECT_FALSE(handled([] { throw std::runtime_error("other"); }));
}

}  // namespace
