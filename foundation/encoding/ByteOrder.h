#pragma once
// Byte swaps in place, for big-endian file data read on this little-endian machine (the AppleWorks
// reader swaps its records field by field). The "Alt" twins do the same as their namesakes; the
// reader calls both.
//
// And little-endian fields read straight from a file's bytes (zip and compound-file headers), which
// holds on any machine.
#include <cstdint>

void swapShort(std::int16_t* value);
void swapShort(std::uint16_t* value);
void swapShortAlt(std::int16_t* value);
void swapShortAlt(std::uint16_t* value);
void swapLong(std::int32_t* value);
void swapLong(std::uint32_t* value);
void swapLongAlt(std::int32_t* value);
void swapLongAlt(std::uint32_t* value);
// Two consecutive 16-bit values (a point) and four (a rectangle).
void swapShortPair(std::int16_t* values);
void swapShortPair(std::uint16_t* values);
void swapShortQuad(std::int16_t* values);
void swapShortQuad(std::uint16_t* values);

constexpr std::uint16_t littleEndian16(const std::uint8_t* bytes) {
    return static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8));
}
constexpr std::uint32_t littleEndian32(const std::uint8_t* bytes) {
    return static_cast<std::uint32_t>(bytes[0]) | (static_cast<std::uint32_t>(bytes[1]) << 8) |
           (static_cast<std::uint32_t>(bytes[2]) << 16) | (static_cast<std::uint32_t>(bytes[3]) << 24);
}
constexpr std::uint64_t littleEndian64(const std::uint8_t* bytes) {
    return static_cast<std::uint64_t>(littleEndian32(bytes)) |
           (static_cast<std::uint64_t>(littleEndian32(bytes + 4)) << 32);
}
