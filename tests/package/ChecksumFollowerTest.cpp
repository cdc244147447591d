#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "package/ChecksumFollower.h"

namespace {

std::vector<std::uint8_t> noise(std::size_t size) {
    std::vector<std::uint8_t> bytes(size);
    std::uint32_t state = 2024;
    for (std::uint8_t& byte : bytes) {
        state = state * 1103515245u + 12345u;
        byte = static_cast<std::uint8_t>(state >> 24);
    }
    return bytes;
}

std::size_t pageBytes() {
    return static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

// The resident pages of [from, end), both page-aligned; -1 when the system does not tell.
long residentPages(std::uint8_t* from, std::uint8_t* end) {
    std::vector<unsigned char> states(static_cast<std::size_t>(end - from) / pageBytes());
    if (mincore(from, static_cast<std::size_t>(end - from), states.data()) != 0) return -1;
    return static_cast<long>(std::count_if(states.begin(), states.end(), [](unsigned char state) { return (state & 1) != 0; }));
}

std::uint32_t checksumOf(const std::vector<std::uint8_t>& bytes, std::size_t length) {
    return static_cast<std::uint32_t>(crc32(0, bytes.data(), static_cast<uInt>(length)));
}

// The block is written piece by piece while the follower reads behind: the checksum it finishes with is
// that of every byte published, however the pieces fell.
TEST(ChecksumFollower, FinishesWithTheChecksumOfEveryBytePublished) {
    const std::vector<std::uint8_t> source = noise(3 << 20);
    struct Case {
        const char* name;
        std::size_t length;
        std::size_t step;
        std::size_t populatedStep;  // 0: none populated ahead
    };
    const Case cases[] = {{"nothing published", 0, 1, 0},
                          {"one piece", 3 << 20, 3 << 20, 0},
                          {"many small pieces", 1 << 20, 4099, 0},
                          {"pieces the size of a read", 3 << 20, 256 << 10, 0},
                          {"a last piece shorter", (3 << 20) - 17, 1 << 20, 0},
                          {"pieces populated ahead", 3 << 20, 256 << 10, 256 << 10},
                          {"a last piece shorter, populated ahead", (3 << 20) - 17, 1 << 20, 1 << 20}};
    for (const Case& test : cases) {
        // The block is filled as it is published, so the follower can only see bytes already written.
        std::vector<std::uint8_t> block(test.length);
        ChecksumFollower follower(block.data(), block.size(), test.populatedStep);
        std::size_t written = 0;
        while (written < test.length) {
            const std::size_t piece = std::min(test.step, test.length - written);
            std::memcpy(block.data() + written, source.data() + written, piece);
            written += piece;
            follower.advanceTo(written);
        }
        EXPECT_EQ(follower.finish(), checksumOf(source, test.length)) << test.name;
    }
}

// A read that fails or is stopped drops its follower without finishing it: the thread ends with it.
TEST(ChecksumFollower, ADroppedFollowerEndsItsThread) {
    std::vector<std::uint8_t> block = noise(8 << 20);
    for (int round = 0; round < 20; ++round) {
        ChecksumFollower follower(block.data(), block.size(), round % 2 == 0 ? 0 : 256 << 10);
        follower.advanceTo(block.size() / static_cast<std::size_t>(round + 1));
    }
}

// Before the reader has published anything it unpacks the first piece, which it populates itself: the
// follower makes the second resident, and nothing past it, since a member may state a size far past what
// its data gives. The block is fresh memory of its own, no page of it resident before.
TEST(ChecksumFollower, PopulatesThePieceAfterTheOneBeingUnpackedAndNoFurther) {
    constexpr std::size_t kStep = 256 << 10;
    constexpr std::size_t kBlock = 16 << 20;
    void* mapped = mmap(nullptr, kBlock, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(mapped, MAP_FAILED);
    auto* block = static_cast<std::uint8_t*>(mapped);
    madvise(block, kBlock, MADV_NOHUGEPAGE);
    {
        ChecksumFollower follower(block, kBlock, kStep);
        EXPECT_EQ(follower.finish(), 0u);
    }
    const long first = residentPages(block, block + kStep);
    const long second = residentPages(block + kStep, block + 2 * kStep);
    const long rest = residentPages(block + 2 * kStep, block + kBlock);
    munmap(mapped, kBlock);
    if (first < 0 || second < 0 || rest < 0) GTEST_SKIP() << "the system does not tell which pages are resident";
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, static_cast<long>(kStep / pageBytes()));
    EXPECT_EQ(rest, 0);
}

}  // namespace
