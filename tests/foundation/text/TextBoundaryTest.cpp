// Where a text may be cut without splitting a character, and the halves of surrogate pairs: the helpers
// every component's cut and every surrogate test rely on.
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "foundation/text/TextBoundary.h"
#include "tests/support/SurrogateCases.h"

namespace {

using testsupport::SurrogateShape;

TEST(TextBoundary, CutsNeverSplitACharacter) {
    const std::string text = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80z";  // a é € 😀 z
    const std::size_t expected[] = {0, 1, 1, 3, 3, 3, 6, 6, 6, 6, 10, 11, 11};
    for (std::size_t limit = 0; limit < std::size(expected); ++limit) {
        EXPECT_EQ(utf8CutPoint(text, limit), expected[limit]) << limit;
    }
    EXPECT_EQ(utf8CutPoint("\xE9t\xE9", 1), 1u);  // WINDOWS-1252 bytes cut like characters
}

// Each unit of every shape read as a high half, a low half or neither ('h', 'l', '-'), and the cut the
// shape's own cut point becomes: only a cut between the halves of a pair moves back before the pair.
TEST(TextBoundary, TellsTheHalvesOfEverySurrogateShape) {
    for (const testsupport::SurrogateCase& c : testsupport::kSurrogateCases) {
        std::string halves;
        std::size_t cut = c.cut;
        switch (c.shape) {
        case SurrogateShape::pair: halves = "-hl-"; break;
        case SurrogateShape::loneHigh: halves = "-h-"; break;
        case SurrogateShape::loneLow: halves = "-l-"; break;
        case SurrogateShape::reversedHalves: halves = "-lh-"; break;
        case SurrogateShape::highAtTheEnd: halves = "-h"; break;
        case SurrogateShape::pairAcrossACut:
            halves = "-hl-";
            cut = 1;
            break;
        }
        std::string found;
        for (const char16_t unit : c.text) found += isHighSurrogate(unit) ? 'h' : isLowSurrogate(unit) ? 'l' : '-';
        EXPECT_EQ(found, halves) << c.what;
        EXPECT_EQ(utf16CutPoint(c.text, c.cut), cut) << c.what;
    }
    // A code point above U+FFFF is no half, whatever its low 16 bits.
    EXPECT_FALSE(isHighSurrogate(char32_t{0x1D800}));
    EXPECT_FALSE(isLowSurrogate(char32_t{0x1DC00}));
    EXPECT_EQ(utf16CutPoint(u"x\U0001F600", 0), 0u);
}

}  // namespace
