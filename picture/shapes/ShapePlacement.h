#pragma once
// Where a floating shape that is aligned against the page or its margins lies, worked out from the page
// of the section that holds it. Readers draw a shape at its own rectangle (\shpleft, \shptop ...) and do
// not all follow an alignment (posh, posv) given beside it: a box centred on the page or put at the
// bottom margin was drawn at the top. So the alignment, and a width or height given as a share of the
// page or of the text area, become plain numbers.
//
// All sums are taken in 64 bits and the answers held within the 32-bit range: a page of 0, margins
// wider than the page or a share of millions of percent give odd but finite places, never an overflow.
#include <cstdint>
#include <optional>

// The page a shape is placed on, in twips: the size and margins of its section.
struct PageFrame {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t top = 0;
    std::int32_t bottom = 0;
    std::int32_t left = 0;
    std::int32_t right = 0;
};

// A rectangle's far edge, start + extent, held within the 32-bit range.
std::int32_t clampedSum(std::int32_t start, std::int32_t extent);

// What a shape's position is measured from, when it is a box of the page frame.
enum class PlacementArea { page, margin };
enum class PlacementAxis { horizontal, vertical };

// The offset of a shape of the given size aligned in the area, measured from the area's own top or
// left edge: code 1 (top, left) and 4 (inside) 0; 2 (centre) half the room left; 3 (bottom, right) and 5
// (outside) all the room left. No value for another code.
std::optional<std::int32_t> alignedOffset(const PageFrame& page, PlacementArea area, PlacementAxis axis,
                                          std::int32_t alignment, std::int32_t size);

// One side (across or down) of a floating shape placed on the page: the area its position is measured in
// (none for another relation), its alignment code, a share of the area as its size (shareOfArea), and
// the shape's start edge and size along the axis, which are updated, with its end edge.
struct SidePlacement {
    bool aligned = false;       // the alignment was worked out into start
    bool fromPageEdge = false;  // start is measured from the page's edge now, not from the margin
};
// Readers take a place measured from the margins as one measured from the paragraph, so a place in the
// margin box is given from the page's edge instead: the caller then names the page as the relation.
SidePlacement placeSide(const PageFrame& page, std::optional<PlacementArea> area, PlacementAxis axis,
                        std::optional<std::int32_t> alignment, std::optional<std::int32_t> share, std::int32_t& start,
                        std::int32_t size, std::int32_t& end);

// The length that a share of the area is, in parts of 100000 (DrawingML's thousandths of a percent;
// VML's tenths of a percent are 100 parts each). No value for a share of 0 or below: it gives no size.
std::optional<std::int32_t> shareOfArea(const PageFrame& page, PlacementArea area, PlacementAxis axis,
                                        std::int64_t parts);
