#pragma once
// Whether a number read from a document fits the records' 16-bit fields; one that does not leaves the
// field as it was.
#include <cstdint>
#include <limits>

constexpr bool fitsInt16(std::int64_t value) {
    return value >= std::numeric_limits<std::int16_t>::min() && value <= std::numeric_limits<std::int16_t>::max();
}
