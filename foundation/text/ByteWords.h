#pragma once
// Bytes looked at eight at a time: a 64-bit word read from text, and whole-word tests that flag the bytes
// of a kind (the high bit of each flagged byte is set). Long loops over plain text (the stored story text,
// the CSV writer's fields) skip a word whose bytes are all plain in a few steps instead of eight.
//
// A flag can be wrong only in a byte above a rightly flagged one (a borrow runs upward), so the lowest
// flag is always right: firstFlagged gives the first byte of the kind in the text. That order is the
// memory order on a little-endian machine only; elsewhere wordsReadable is false and callers keep to
// their byte loops.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace bytewords {

constexpr std::size_t kWordBytes = 8;
constexpr bool wordsReadable = std::endian::native == std::endian::little;

constexpr std::uint64_t kOnes = 0x0101010101010101u;
constexpr std::uint64_t kHighBits = 0x8080808080808080u;

// The eight bytes from at, whatever their alignment.
inline std::uint64_t load(const void* at) {
    std::uint64_t word;
    std::memcpy(&word, at, sizeof word);
    return word;
}

// The bytes below limit (at most 128).
constexpr std::uint64_t below(std::uint64_t word, std::uint8_t limit) {
    return (word - kOnes * limit) & ~word & kHighBits;
}

// The bytes equal to value.
constexpr std::uint64_t equal(std::uint64_t word, std::uint8_t value) {
    return below(word ^ (kOnes * value), 1);
}

// The bytes from 0x80 up.
constexpr std::uint64_t beyondAscii(std::uint64_t word) {
    return word & kHighBits;
}

// The four bytes of the word's low half, each in a 16-bit lane of its own.
constexpr std::uint64_t spreadLowHalf(std::uint64_t word) {
    std::uint64_t spread = word & 0xFFFFFFFFu;
    spread = (spread | spread << 16) & 0x0000FFFF0000FFFFu;
    return (spread | spread << 8) & 0x00FF00FF00FF00FFu;
}

// The word's eight bytes as eight UTF-16 units at out, each byte its own unit.
inline void widen(std::uint64_t word, char16_t* out) {
    const std::uint64_t low = spreadLowHalf(word);
    const std::uint64_t high = spreadLowHalf(word >> 32);
    std::memcpy(out, &low, sizeof low);
    std::memcpy(out + 4, &high, sizeof high);
}

// The place (0 to 7) of the first flagged byte; flags must not be 0.
inline std::size_t firstFlagged(std::uint64_t flags) {
    return static_cast<std::size_t>(std::countr_zero(flags)) / 8;
}

}  // namespace bytewords
