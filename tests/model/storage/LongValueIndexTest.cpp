// The index of a storage's long attribute values: every value added is found under its number as its
// shards grow, by its whole text (a prefix, a longer text or one differing in its last byte is another
// value), and a value never added is not found.
#include <gtest/gtest.h>

#include <deque>
#include <string>

#include "model/storage/LongValueIndex.h"

namespace {

TEST(LongValueIndex, FindsEveryValueUnderItsNumberAsItGrows) {
    LongValueIndex index;
    std::deque<std::string> kept;  // the texts stay where they are, as the storage's pool keeps them
    EXPECT_FALSE(index.find("absent value").has_value());
    constexpr std::uint32_t kValues = 200000;
    for (std::uint32_t number = 0; number < kValues; ++number) {
        kept.push_back("value number " + std::to_string(number));
        index.add(kept.back(), number);
    }
    const std::string withNul("value\0with NUL", 14);
    kept.push_back(withNul);
    index.add(kept.back(), kValues);

    for (std::uint32_t number = 0; number < kValues; number += 997) {
        SCOPED_TRACE(number);
        const std::string value = "value number " + std::to_string(number);
        ASSERT_EQ(index.find(value), number);
        EXPECT_FALSE(index.find(value + "x").has_value());
        EXPECT_FALSE(index.find(value.substr(0, value.size() - 1) + "x").has_value());
    }
    EXPECT_EQ(index.find(withNul), kValues);
    EXPECT_FALSE(index.find(std::string("value\0with NUL!", 15)).has_value());
    EXPECT_FALSE(index.find("value").has_value());
    EXPECT_FALSE(index.find("").has_value());
}

}  // namespace
