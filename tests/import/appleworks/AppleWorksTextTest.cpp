// Document text to UTF-16 and pattern coverage.
#include <gtest/gtest.h>

#include <bit>
#include <vector>

#include "import/appleworks/AppleWorksDocument.h"
#include "import/appleworks/AppleWorksText.h"

namespace appleworks {
namespace {

TEST(AppleWorksText, EncodingsAndSymbolFonts) {
    const std::uint8_t bytes[] = {0x41, 0xA5, 0xB7};
    EXPECT_EQ(symbolBytesToUnicode(bytes, 3), (std::vector<char16_t>{0xF041, 0xF0A5, 0xF0B7}));
    EXPECT_EQ(textToUnicode(kSymbolTextEncoding, bytes, 3), symbolBytesToUnicode(bytes, 3));
    // Mac Roman: 0xA5 is the bullet, 0x8A a with diaeresis.
    const std::uint8_t roman[] = {'A', 0xA5, 0x8A};
    EXPECT_EQ(textToUnicode(0, roman, 3), (std::vector<char16_t>{u'A', 0x2022, 0x00E4}));
    EXPECT_TRUE(textToUnicode(0, roman, 0).empty());
}

// The coverage rounds the exact share to a step of 25, halves away from zero: 4 of 64 bits cover 62.5
// tenths of a percent, which is 75.
TEST(AppleWorksText, PatternDensityInStepsOf25) {
    const struct {
        std::uint8_t rows[8];
        std::int32_t density;
    } cases[] = {
        {{}, 0},
        {{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, 1000},
        {{0x01}, 25},
        {{0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0}, 500},
        {{0x0F}, 75},                        // 62.5
        {{0x03}, 25},                        // 31.25
        {{0x07}, 50},                        // 46.875
        {{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x0F}, 950},  // 937.5
    };
    for (const auto& c : cases) {
        int bits = 0;
        for (const std::uint8_t row : c.rows) bits += std::popcount(row);
        EXPECT_EQ(patternDensity(c.rows), c.density) << bits << " bits";
    }
}

}  // namespace
}  // namespace appleworks
