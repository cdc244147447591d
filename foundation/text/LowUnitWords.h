#pragma once
// Four UTF-16 units at a time (UnitWords.h), asked whether any lies below a bound: the story's control
// codes lie below the first letters, and most of a story's text is letters, so a scan for a code looks
// at whole words while none may hold one, and at single units only in a word that may.
#include <cstdint>

#include "foundation/text/UnitWords.h"

namespace lowunits {

// Whether any of the word's four units may lie below `bound` (at most 0x8000). Subtracting the bound from
// each lane borrows into the top bit of a lane below it; a borrow passed on starts only at such a lane,
// and a lane whose own top bit is set is masked out. So a word without a flag holds no such unit for
// certain; a flag may be wrong only in a lane above a rightly flagged one.
constexpr bool mayHoldUnitBelow(std::uint64_t word, char16_t bound) {
    return ((word - unitwords::kOnes * bound) & ~word & unitwords::kHighBits) != 0;
}

// The first unit of [from, to) for which `stops` holds, when every unit it holds for lies below `bound`;
// to when there is none.
template <typename Stops>
const char16_t* findBelow(const char16_t* from, const char16_t* to, char16_t bound, Stops&& stops) {
    if constexpr (unitwords::wordsReadable) {
        for (; to - from >= static_cast<std::ptrdiff_t>(unitwords::kWordUnits); from += unitwords::kWordUnits) {
            if (!mayHoldUnitBelow(unitwords::load(from), bound)) continue;
            for (std::size_t lane = 0; lane < unitwords::kWordUnits; ++lane)
                if (stops(from[lane])) return from + lane;
        }
    }
    for (; from != to; ++from)
        if (stops(*from)) return from;
    return to;
}

}  // namespace lowunits
