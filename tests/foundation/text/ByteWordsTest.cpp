#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "foundation/text/ByteWords.h"

namespace {

std::uint64_t wordOf(const std::uint8_t (&bytes)[8]) {
    return bytewords::load(bytes);
}

// Every byte value at every place of a word of plain bytes, with the bytes after it of the kind as well
// (so that borrows run through them): a test flags the word exactly when the value is of its kind, and
// then the first flagged place is the value's.
TEST(ByteWords, TheFirstFlaggedByteIsTheFirstOfItsKind) {
    if (!bytewords::wordsReadable) GTEST_SKIP() << "words are read on little-endian machines only";
    struct Test {
        const char* name;
        std::uint64_t (*flags)(std::uint64_t);
        bool (*isOfKind)(std::uint8_t);
        std::uint8_t sample;  // a byte of the kind
    };
    const Test tests[] = {
        {"below 28", [](std::uint64_t w) { return bytewords::below(w, 28); },
         [](std::uint8_t b) { return b < 28; }, 0},
        {"below 1", [](std::uint64_t w) { return bytewords::below(w, 1); }, [](std::uint8_t b) { return b == 0; },
         0},
        {"equal '%'", [](std::uint64_t w) { return bytewords::equal(w, '%'); },
         [](std::uint8_t b) { return b == '%'; }, '%'},
        {"beyond ASCII", [](std::uint64_t w) { return bytewords::beyondAscii(w); },
         [](std::uint8_t b) { return b >= 0x80; }, 0xFF},
    };
    for (const Test& test : tests) {
        for (std::size_t place = 0; place < 8; ++place) {
            for (int value = 0; value < 256; ++value) {
                std::uint8_t bytes[8];
                std::memset(bytes, 'x', sizeof bytes);
                bytes[place] = static_cast<std::uint8_t>(value);
                for (std::size_t after = place + 1; after < 8; ++after) bytes[after] = test.sample;
                const std::uint64_t flags = test.flags(wordOf(bytes));
                const bool expected = test.isOfKind(static_cast<std::uint8_t>(value));
                if (!expected && place == 7) {
                    EXPECT_EQ(flags, 0u) << test.name << " value " << value;
                    continue;
                }
                ASSERT_NE(flags, 0u) << test.name << " value " << value << " at " << place;
                EXPECT_EQ(bytewords::firstFlagged(flags), expected ? place : place + 1)
                    << test.name << " value " << value << " at " << place;
            }
        }
    }
}

// Every byte value at every place comes out as its own unit.
TEST(ByteWords, WideningGivesEachByteAsAUnit) {
    if (!bytewords::wordsReadable) GTEST_SKIP() << "words are read on little-endian machines only";
    for (int value = 0; value < 256; ++value) {
        for (std::size_t place = 0; place < 8; ++place) {
            std::uint8_t bytes[8] = {1, 0x80, 0x7F, 0xFF, 2, 3, 0xFE, 0x41};
            bytes[place] = static_cast<std::uint8_t>(value);
            char16_t units[8];
            bytewords::widen(wordOf(bytes), units);
            for (std::size_t i = 0; i < 8; ++i) EXPECT_EQ(units[i], bytes[i]) << value << " at " << place;
        }
    }
}

}  // namespace
