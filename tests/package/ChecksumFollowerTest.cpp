#include <gtest/gtest.h>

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
    };
    const Case cases[] = {{"nothing published", 0, 1},
                          {"one piece", 3 << 20, 3 << 20},
                          {"many small pieces", 1 << 20, 4099},
                          {"pieces the size of a read", 3 << 20, 256 << 10},
                          {"a last piece shorter", (3 << 20) - 17, 1 << 20}};
    for (const Case& test : cases) {
        // The block is filled as it is published, so the follower can only see bytes already written.
        std::vector<std::uint8_t> block(test.length);
        ChecksumFollower follower(block.data());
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
    const std::vector<std::uint8_t> block = noise(8 << 20);
    for (int round = 0; round < 20; ++round) {
        ChecksumFollower follower(block.data());
        follower.advanceTo(block.size() / static_cast<std::size_t>(round + 1));
    }
}

}  // namespace
