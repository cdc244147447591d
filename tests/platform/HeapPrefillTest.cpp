// Room prefilled on a thread is resident for the blocks that fill it, and a prefill dropped before its
// thread is done leaves no thread behind: a run converts file after file in one process.
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/process/HeapPrefill.h"
#include "platform/process/MemoryPoison.h"

namespace {

long minorFaultsOfThisThread() {
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_minflt;
}

// The threads of this process, or -1 when the system does not tell.
long threadsOfThisProcess() {
    DIR* tasks = opendir("/proc/self/task");
    if (tasks == nullptr) return -1;
    long count = 0;
    while (const dirent* entry = readdir(tasks)) count += entry->d_name[0] != '.' ? 1 : 0;
    closedir(tasks);
    return count;
}

// The blocks taken after the prefill fault next to nothing, where the same blocks in fresh heap fault
// once a page.
TEST(HeapPrefill, PrefilledRoomIsResidentForTheBlocksThatFillIt) {
    if (platform::kMemoryPoisoned) GTEST_SKIP() << "the sanitizer's allocator holds freed room back, and has no heap to prefill";
    constexpr std::size_t kRoom = std::size_t{4} << 20;
    platform::HeapPrefill prefill(kRoom);
    prefill.start();
    prefill.finish();
    std::vector<void*> blocks;
    blocks.reserve(kRoom / 2 / 128);
    const long faultsBefore = minorFaultsOfThisThread();
    // Blocks of a tree's sizes, taken with the C library's own malloc, which looks at nothing.
    for (std::size_t taken = 0; taken < kRoom / 2; taken += 128) blocks.push_back(std::malloc(120));
    const long faults = minorFaultsOfThisThread() - faultsBefore;
    const auto first = reinterpret_cast<std::uintptr_t>(blocks.front());
    const auto last = reinterpret_cast<std::uintptr_t>(blocks.back());
    for (void* block : blocks) std::free(block);
    if (last < first || last - first > 2 * kRoom)
        GTEST_SKIP() << "the blocks did not come from one stretch of the heap (a sanitizer's allocator)";
    const long pages = static_cast<long>((kRoom / 2) / static_cast<std::size_t>(sysconf(_SC_PAGESIZE)));
    EXPECT_LT(faults, pages / 8) << "faults for blocks over " << pages << " pages";
}

// Dropped at once, started or not, as a failure or Stop drops it: its thread ends with it, and the room
// still serves blocks (a page it did not reach faults when first written).
TEST(HeapPrefill, ADroppedPrefillLeavesNoThreadBehind) {
    const long threadsBefore = threadsOfThisProcess();
    for (const bool started : {true, false, true}) {
        platform::HeapPrefill prefill(std::size_t{16} << 20);
        if (started) prefill.start();
    }
    void* block = std::malloc(std::size_t{8} << 20);
    ASSERT_NE(block, nullptr);
    static_cast<volatile char*>(block)[(std::size_t{8} << 20) - 1] = 1;
    std::free(block);
    if (threadsBefore < 0) GTEST_SKIP() << "the system does not tell the process's threads";
    EXPECT_EQ(threadsOfThisProcess(), threadsBefore);
}

}  // namespace
