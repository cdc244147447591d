/*
 * Works out one axis of a floating shape at a time, in plain numbers measured from the page or
 * margin box. A share of the area is computed first and handed to the side placement as the size;
 * the alignment then uses that size, and the margin is added last. Nothing is kept between calls:
 * the start and end edges are updated in the caller's own variables.
 */
#include "picture/shapes/ShapePlacement.h"

#include <algorithm>
#include <climits>

namespace {

constexpr std::int64_t kWholeShare = 100000;

std::int32_t clampedToInt32(std::int64_t value) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX));
}

// The area's length along the axis; margins wider than the page leave no room rather than less than none.
std::int64_t areaLength(const PageFrame& page, PlacementArea area, PlacementAxis axis) {
    const bool horizontal = axis == PlacementAxis::horizontal;
    const std::int64_t whole = horizontal ? page.width : page.height;
    if (area == PlacementArea::page) return std::max<std::int64_t>(whole, 0);
    const std::int64_t margins = horizontal ? std::int64_t{page.left} + page.right : std::int64_t{page.top} + page.bottom;
    return std::max<std::int64_t>(whole - margins, 0);
}

}  // namespace

std::int32_t clampedSum(std::int32_t start, std::int32_t extent) {
    return clampedToInt32(std::int64_t{start} + extent);
}

std::optional<std::int32_t> alignedOffset(const PageFrame& page, PlacementArea area, PlacementAxis axis,
                                          std::int32_t alignment, std::int32_t size) {
    // Negative when the shape is larger than the area; a centred shape then hangs over both edges
    // alike. With 9360 between the margins and a size of 2160 the room is 7200, and centring gives
    // 3600.
    const std::int64_t room = areaLength(page, area, axis) - size;
    switch (alignment) {
        case 1:
        case 4:
            return 0;
        case 2:
            return clampedToInt32(room / 2);
        case 3:
        case 5:
            return clampedToInt32(room);
        default:
            return std::nullopt;
    }
}

SidePlacement placeSide(const PageFrame& page, std::optional<PlacementArea> area, PlacementAxis axis,
                        std::optional<std::int32_t> alignment, std::optional<std::int32_t> share, std::int32_t& start,
                        std::int32_t size, std::int32_t& end) {
    SidePlacement placed;
    const bool resized = share.has_value();
    // Has to come before the alignment, which measures the room left by the final size.
    if (share) size = *share;
    if (area && alignment) {
        // An unknown code leaves start as it was and the side unaligned.
        if (const std::optional<std::int32_t> offset = alignedOffset(page, *area, axis, *alignment, size)) {
            start = *offset;
            placed.aligned = true;
        }
    }
    // Done after the alignment, whose offset counts from the margin and would overwrite the sum:
    // 3600 plus a left margin of 1440 gives 5040.
    if (area == PlacementArea::margin) {
        start = clampedSum(start, axis == PlacementAxis::horizontal ? page.left : page.top);
        placed.fromPageEdge = true;
    }
    // When nothing was changed, end keeps the caller's value, even one that does not equal start +
    // size.
    if (resized || placed.aligned || placed.fromPageEdge) end = clampedSum(start, size);
    return placed;
}

std::optional<std::int32_t> shareOfArea(const PageFrame& page, PlacementArea area, PlacementAxis axis,
                                        std::int64_t parts) {
    if (parts <= 0) return std::nullopt;
    // A share beyond a thousand times the area is held there: the product stays far inside 64 bits.
    const std::int64_t share = std::min<std::int64_t>(parts, kWholeShare * 1000);
    // Multiplied before dividing to keep the precision: 50000 parts of 9360 give 4680.
    return clampedToInt32(areaLength(page, area, axis) * share / kWholeShare);
}
