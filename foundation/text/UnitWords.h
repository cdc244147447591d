#pragma once
// UTF-16 units looked at four at a time, as ByteWords.h looks at bytes: a 64-bit word of
// four units, and whole-word tests that flag the units of a kind (the high bit of each flagged unit's
// lane is set). A flag can be wrong only in a lane above a rightly flagged one, so "no flag" is always
// right: the document's text is scanned a word at a time while nothing is flagged. The lanes are in
// memory order on a little-endian machine only; elsewhere wordsReadable is false and callers keep to
// their unit loops.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace unitwords {

constexpr std::size_t kWordUnits = 4;
constexpr bool wordsReadable = std::endian::native == std::endian::little;

constexpr std::uint64_t kOnes = 0x0001000100010001u;
constexpr std::uint64_t kHighBits = 0x8000800080008000u;

// The four units from at, whatever their alignment.
inline std::uint64_t load(const char16_t* at) {
    std::uint64_t word;
    std::memcpy(&word, at, sizeof word);
    return word;
}

// The units equal to 0.
constexpr std::uint64_t zero(std::uint64_t word) {
    return (word - kOnes) & ~word & kHighBits;
}

// The units equal to unit.
constexpr std::uint64_t equal(std::uint64_t word, char16_t unit) {
    return zero(word ^ (kOnes * unit));
}

// The halves of surrogate pairs (0xD800 to 0xDFFF), high or low.
constexpr std::uint64_t surrogateHalves(std::uint64_t word) {
    return zero((word & (kOnes * 0xF800u)) ^ (kOnes * 0xD800u));
}

}  // namespace unitwords
