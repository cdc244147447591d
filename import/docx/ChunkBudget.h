#pragma once
// What the embedded documents of one file may unpack to, together: their paragraphs join the main part's
// tree, so all of them are held to the size one part may have (PartSizeLimits.h), not each to it alone. A
// document package embedded in the main part counts its own bytes and every part of it that is read.
#include <cstdint>

#include "package/PartSizeLimits.h"

class ChunkBudget {
public:
    explicit ChunkBudget(std::uint64_t bytes = kLargestPart) : total(bytes), left(bytes) {}

    // Takes the bytes from what is left: false, taking nothing, when they are more than that.
    bool take(std::uint64_t bytes) {
        if (bytes > left) return false;
        left -= bytes;
        return true;
    }
    bool holds(std::uint64_t bytes) const { return bytes <= left; }
    std::uint64_t size() const { return total; }

private:
    std::uint64_t total;
    std::uint64_t left;
};
