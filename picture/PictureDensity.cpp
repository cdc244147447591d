#include "picture/PictureDensity.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

std::int32_t pixelsToTwips(std::uint64_t pixels, double density, double twipsPerUnit) {
    // Written so that a density that is not a number counts as none.
    const bool stated = twipsPerUnit > 0 && density * kTwipsPerInch / twipsPerUnit >= kLeastDotsPerInch;
    const double twips = stated ? static_cast<double>(pixels) * twipsPerUnit / density
                                : static_cast<double>(pixels) * kTwipsPerInch / kAssumedDotsPerInch;
    return static_cast<std::int32_t>(std::min(std::floor(twips), static_cast<double>(INT32_MAX)));
}
