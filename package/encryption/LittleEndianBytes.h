#pragma once
// Little-endian integers at an offset of a byte span that the caller has checked holds them.
#include <cstddef>
#include <cstdint>
#include <span>

inline std::uint16_t littleEndian16(std::span<const std::uint8_t> bytes, std::size_t offset) {
    return static_cast<std::uint16_t>(bytes[offset] | bytes[offset + 1] << 8);
}

inline std::uint32_t littleEndian32(std::span<const std::uint8_t> bytes, std::size_t offset) {
    return static_cast<std::uint32_t>(littleEndian16(bytes, offset)) |
           static_cast<std::uint32_t>(littleEndian16(bytes, offset + 2)) << 16;
}

inline std::uint64_t littleEndian64(std::span<const std::uint8_t> bytes, std::size_t offset) {
    return static_cast<std::uint64_t>(littleEndian32(bytes, offset)) |
           static_cast<std::uint64_t>(littleEndian32(bytes, offset + 4)) << 32;
}

// The 4 bytes of a block number or segment index as the key derivations hash them.
inline void putLittleEndian32(std::uint32_t value, std::uint8_t (&bytes)[4]) {
    for (int i = 0; i < 4; ++i) bytes[i] = static_cast<std::uint8_t>(value >> (8 * i));
}
