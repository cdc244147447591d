#pragma once
// The embedding states that the bidirectional embedding controls save and restore while a right-to-left
// run is cut (a push at each embedding or override, a pop at each "pop directional formatting").
//
// The stack holds kCapacity states. Pushes beyond that (or beyond the memory at hand) are counted, not
// stored, and the pops that match them answer the deepest state kept, so foreign text with endless
// embeddings never overruns the stack and its pops still pair with its pushes. It takes memory only as
// it is pushed: every story waiting to be placed (a document's thousands of notes) has one.
#include <cstdint>
#include <vector>

#include "foundation/CBase.h"

class CRTFStack : public CBase {
public:
    static constexpr std::int16_t kCapacity = 2048;

    void push(std::int16_t state);
    // The state saved last; 0 when nothing is saved.
    std::int16_t pop();
    std::int16_t depth() const { return static_cast<std::int16_t>(entries.size()); }

private:
    std::int32_t overflow = 0;  // pushes that found the stack full
    std::vector<std::int16_t> entries;
};
