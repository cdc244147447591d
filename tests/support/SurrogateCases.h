#pragma once
// The shapes the halves of surrogate pairs take in UTF-16 text, as one table for the tests of every
// component that reads or writes such text: each test runs the cases through its own component and says
// what that component makes of each shape (a switch over the shape, so that a shape added here is a
// shape every such test must answer). The halves' own helpers (foundation/text/TextBoundary.h) are
// tested against the same table in tests/foundation/text/TextBoundaryTest.cpp.
#include <cstddef>
#include <string>
#include <utility>

namespace testsupport {

enum class SurrogateShape {
    pair,            // a character above U+FFFF: a high half, then a low one
    loneHigh,        // a high half with no low one after it
    loneLow,         // a low half with no high one before it
    reversedHalves,  // a low half, then a high one: two lone halves, no pair
    highAtTheEnd,    // a high half that ends the text: its partner may be in text still to come
    pairAcrossACut,  // a pair whose halves a component that takes text in pieces gets in two pieces
};

struct SurrogateCase {
    SurrogateShape shape;
    const char* what;
    std::u16string text;  // the halves framed by 'x' and 'y' (but for a text that ends in its half)
    std::size_t cut;      // where a component taking text in pieces cuts it; text.size() for no cut
};

inline const SurrogateCase kSurrogateCases[] = {
    {SurrogateShape::pair, "a pair", u"x\U0001F600y", 4},
    // Cut after the half: a component taking pieces learns only from the next one that it is lone.
    {SurrogateShape::loneHigh, "a lone high half", u"x\xD800y", 2},
    {SurrogateShape::loneLow, "a lone low half", u"x\xDC00y", 3},
    {SurrogateShape::reversedHalves, "a low half before a high one", u"x\xDE00\xD83Dy", 4},
    {SurrogateShape::highAtTheEnd, "a high half at the end", u"x\xD83D", 2},
    {SurrogateShape::pairAcrossACut, "a pair cut between its halves", u"x\U0001F600y", 2},
};

// The case's text as a component taking it in pieces gets it: before the cut, and from the cut on.
inline std::pair<std::u16string, std::u16string> piecesOf(const SurrogateCase& c) {
    return {c.text.substr(0, c.cut), c.text.substr(c.cut)};
}

}  // namespace testsupport
