/*
 * Works out the size of a PNG in twips. Each axis starts at 72 dpi, which is 20 twips a pixel, and
 * is then rescaled by a divisor from the pHYs chunk: dots per inch for a per-metre chunk, the
 * reduced ratio term for an aspect-ratio one. Without the chunk, or with another unit, the 72 dpi
 * size stands.
 */
#include <algorithm>
#include <cmath>

#include "foundation/CFail.h"
#include "foundation/FailureCode.h"
#include "picture/GreatestCommonDivisor.h"
#include "picture/PictureMeasuring.h"
#include "picture/PictureUnit.h"
#include "picture/formats/PngHeader.h"

namespace {

constexpr std::uint64_t kTwipsPerPixelAt72Dpi = 20;
constexpr std::uint64_t kPointsPerInch = 72;
constexpr int kAspectRatioOnly = 0;  // pHYs units
constexpr int kPerMetre = 1;

// twips × 72 / divisor, or twips unchanged when the divisor is 0.
std::uint64_t rescaled(std::uint64_t twips, std::uint64_t divisor) {
    return divisor == 0 ? twips : twips * kPointsPerInch / divisor;
}

std::uint64_t roundedDotsPerInch(std::uint32_t perMetre) {
    // Adding 0.5 before truncating rounds to the nearest: 3780 per metre is 96.01, so 96. Below 20
    // per metre the result is 0, which rescaled treats as no resolution.
    return static_cast<std::uint64_t>(std::trunc(static_cast<double>(perMetre) * 0.0254 + 0.5));
}

// Clamps, so that an oversized picture does not wrap to a negative size.
std::int32_t narrowed(std::uint64_t twips) { return static_cast<std::int32_t>(std::min<std::uint64_t>(twips, INT32_MAX)); }

}  // namespace

void measurePng(const std::uint8_t* data, std::int32_t length, PictureInfo& info) {
    std::uint64_t width = 0;
    std::uint64_t height = 0;
    failureCode([&] {
        PngHeader header;
        if (!readPngHeader(data, length, header)) throwFail(kPictureLibraryFailure, __LINE__, kPictureUnit);
        width = header.width * kTwipsPerPixelAt72Dpi;
        height = header.height * kTwipsPerPixelAt72Dpi;
        if (!header.hasPhys) return;
        if (header.physUnit == kAspectRatioOnly) {
            const std::uint32_t divisor = greatestCommonDivisor(header.xPerUnit, header.yPerUnit);
            width = rescaled(width, header.xPerUnit / divisor);
            height = rescaled(height, header.yPerUnit / divisor);
        } else if (header.physUnit == kPerMetre) {
            // For example, 100 pixels are 2000 twips, and at 96 dpi 2000 * 72 / 96 = 1500.
            width = rescaled(width, roundedDotsPerInch(header.xPerUnit));
            height = rescaled(height, roundedDotsPerInch(header.yPerUnit));
        }
    });
    info.width = narrowed(width);
    info.height = narrowed(height);
}
