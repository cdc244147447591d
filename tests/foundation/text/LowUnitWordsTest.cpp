// The word-at-a-time scan finds exactly the unit a unit-by-unit search finds: for every unit below the
// bound and none above it, wherever it lies in a word, after any neighbour (a borrow from a lower lane,
// a lane with its top bit set), from any start and with any tail.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>

#include "foundation/text/LowUnitWords.h"

namespace {

// Units around the bounds the writers scan with (a paragraph end, the cell end, the table end) and
// units whose top bit is set, where a careless word test goes wrong.
constexpr std::array<char16_t, 12> kUnits = {0,  1,      13,     16,     17,     27,
                                             28, 0x7FFF, 0x8000, 0x8011, 0xD800, 0xFFFF};

// A predicate that holds for some units below the bound only, as the writers' do.
struct Stops {
    char16_t bound;
    bool operator()(char16_t unit) const { return unit < bound && unit % 3 != 2; }
};

void expectSameAsUnitSearch(const std::u16string& text, std::size_t start, char16_t bound) {
    const char16_t* const from = text.data() + start;
    const char16_t* const to = text.data() + text.size();
    const Stops stops{bound};
    EXPECT_EQ(lowunits::findBelow(from, to, bound, stops), std::find_if(from, to, stops))
        << "bound " << static_cast<int>(bound) << ", start " << start << ", length " << text.size();
}

TEST(LowUnitWordsTest, EveryWordOfTheTestedUnitsScansAsUnitByUnit) {
    for (const char16_t bound : {char16_t{14}, char16_t{17}, char16_t{28}}) {
        for (const char16_t a : kUnits)
            for (const char16_t b : kUnits)
                for (const char16_t c : kUnits)
                    for (const char16_t d : kUnits) {
                        // Two words, so that a word that holds nothing is passed over before one that does.
                        const std::u16string text = {u'x', u'y', u'z', u'w', a, b, c, d};
                        expectSameAsUnitSearch(text, 0, bound);
                    }
    }
}

TEST(LowUnitWordsTest, AnyStartAndTailScansAsUnitByUnit) {
    std::u16string text(23, u'a');
    for (std::size_t mark = 0; mark <= text.size(); ++mark) {
        std::u16string marked = text;
        if (mark < marked.size()) marked[mark] = 13;
        for (std::size_t start = 0; start <= marked.size(); ++start) expectSameAsUnitSearch(marked, start, 17);
    }
}

}  // namespace
