#include "model/records/ChangeMask.h"

#include <bit>
#include <cstring>

// The mask's bytes are the number's little-endian bytes: on a little-endian machine, the number itself.
std::uint64_t changeMaskNumber(const std::uint8_t (&mask)[8]) {
    std::uint64_t number = 0;
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(&number, mask, sizeof number);
    } else {
        for (int i = 7; i >= 0; --i) number = number << 8 | mask[i];
    }
    return number;
}

void setChangeMaskNumber(std::uint8_t (&mask)[8], std::uint64_t number) {
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(mask, &number, sizeof number);
        return;
    }
    for (std::uint8_t& byte : mask) {
        byte = static_cast<std::uint8_t>(number & 0xFF);
        number >>= 8;
    }
}
