#pragma once
// Field masks: the 64 change bits at the head of the formatting records. Bit n lives in byte n / 8
// under 0x80 >> (n % 8), so bit 0 is the top bit of the first byte. A bit number outside 0..63
// stops the conversion quietly (CFail -9999) and leaves the mask unchanged.
#include <bit>
#include <cstdint>
#include <cstring>

constexpr int kFieldMaskBits = 64;

void clearMaskBit(void* mask, int n);
// Stops the conversion quietly: the bit number lies outside the mask.
void failMaskBitNumber(int line);

// Inline: the record walks test a bit for every field of every run, and the change marking sets one for
// every field a run changes.
inline void setMaskBit(void* mask, int n) {
    if (n < 0 || n >= kFieldMaskBits) failMaskBitNumber(__LINE__);
    static_cast<std::uint8_t*>(mask)[n / 8] |= static_cast<std::uint8_t>(0x80u >> (n % 8));
}
inline int testMaskBit(const void* mask, int n) {
    if (n < 0 || n >= kFieldMaskBits) failMaskBitNumber(__LINE__);
    return (static_cast<const std::uint8_t*>(mask)[n / 8] & (0x80u >> (n % 8))) != 0 ? 1 : 0;
}

// The mask as one number: its bytes read as a big-endian word hold bit n as the word's bit 63 - n, so
// the highest bit set is the lowest bit number, and a walk over the bits set costs a step each.
inline std::uint64_t maskWord(const void* mask) {
    std::uint64_t word = 0;
    static_assert(kFieldMaskBits / 8 == sizeof word, "the mask is read as one 64-bit number");
    std::memcpy(&word, mask, sizeof word);
    // Loaded as it lies, the number is big-endian only on a big-endian machine: else its bytes turn round.
    if constexpr (std::endian::native == std::endian::little) word = __builtin_bswap64(word);
    return word;
}
inline void storeMaskWord(void* mask, std::uint64_t word) {
    if constexpr (std::endian::native == std::endian::little) word = __builtin_bswap64(word);
    std::memcpy(mask, &word, sizeof word);
}
