// Floating shapes placed against the page of their section: alignments and shares of the page or the
// text area worked out into plain numbers, and the margin box given from the page's edge.
#include "picture/shapes/ShapePlacement.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>

namespace {

// An A4 page with margins of different sizes on every side, so that no side stands in for another.
constexpr PageFrame kPage{11906, 16838, 1417, 1134, 1701, 1134};

TEST(ShapePlacement, AlignmentsComeToTheirOffsetInTheArea) {
    const struct {
        const char* what;
        PlacementArea area;
        PlacementAxis axis;
        std::int32_t alignment;
        std::int32_t size;
        std::optional<std::int32_t> expected;
    } cases[] = {
        {"top of the page", PlacementArea::page, PlacementAxis::vertical, 1, 800, 0},
        {"inside is the top", PlacementArea::page, PlacementAxis::vertical, 4, 800, 0},
        {"centre of the page", PlacementArea::page, PlacementAxis::vertical, 2, 800, (16838 - 800) / 2},
        {"bottom of the page", PlacementArea::page, PlacementAxis::vertical, 3, 800, 16838 - 800},
        {"outside is the bottom", PlacementArea::page, PlacementAxis::vertical, 5, 800, 16838 - 800},
        {"bottom of the text area", PlacementArea::margin, PlacementAxis::vertical, 3, 800, 16838 - 1417 - 1134 - 800},
        {"right of the text area", PlacementArea::margin, PlacementAxis::horizontal, 3, 3000, 11906 - 1701 - 1134 - 3000},
        {"centre across the page", PlacementArea::page, PlacementAxis::horizontal, 2, 3000, (11906 - 3000) / 2},
        {"a shape wider than the area sticks out", PlacementArea::page, PlacementAxis::horizontal, 3, 20000,
         11906 - 20000},
        {"an unknown alignment", PlacementArea::page, PlacementAxis::horizontal, 7, 3000, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(alignedOffset(kPage, c.area, c.axis, c.alignment, c.size), c.expected) << c.what;
}

TEST(ShapePlacement, SharesAreOfThePageOrOfTheTextArea) {
    EXPECT_EQ(shareOfArea(kPage, PlacementArea::page, PlacementAxis::horizontal, 50000), 11906 / 2);
    EXPECT_EQ(shareOfArea(kPage, PlacementArea::margin, PlacementAxis::horizontal, 30000), (11906 - 1701 - 1134) * 3 / 10);
    EXPECT_EQ(shareOfArea(kPage, PlacementArea::margin, PlacementAxis::vertical, 100000), 16838 - 1417 - 1134);
    EXPECT_EQ(shareOfArea(kPage, PlacementArea::page, PlacementAxis::vertical, 0), std::nullopt);
    EXPECT_EQ(shareOfArea(kPage, PlacementArea::page, PlacementAxis::vertical, -5000), std::nullopt);
}

TEST(ShapePlacement, APlaceInTheTextAreaIsGivenFromThePageEdge) {
    std::int32_t start = 0;
    std::int32_t end = 0;
    // At the bottom of the text area, half its width: size first, then the place, then the margin added.
    SidePlacement placed = placeSide(kPage, PlacementArea::margin, PlacementAxis::vertical, 3, std::nullopt, start, 800, end);
    EXPECT_TRUE(placed.aligned);
    EXPECT_TRUE(placed.fromPageEdge);
    EXPECT_EQ(start, 1417 + (16838 - 1417 - 1134 - 800));
    EXPECT_EQ(end, start + 800);
    start = 200;
    placed = placeSide(kPage, PlacementArea::margin, PlacementAxis::horizontal, std::nullopt, 4535, start, 3000, end);
    EXPECT_FALSE(placed.aligned);
    EXPECT_EQ(start, 1701 + 200) << "an offset in the text area keeps its distance from the margin";
    EXPECT_EQ(end, start + 4535);
    // Against the page nothing moves but what the alignment places.
    start = 300;
    end = 900;
    placed = placeSide(kPage, PlacementArea::page, PlacementAxis::horizontal, std::nullopt, std::nullopt, start, 600, end);
    EXPECT_FALSE(placed.aligned || placed.fromPageEdge);
    EXPECT_EQ(start, 300);
    EXPECT_EQ(end, 900);
}

// Pages and shares from a damaged document: sizes of 0, margins wider than the page, negative and huge
// values never overflow; the answers stay within 32 bits.
TEST(ShapePlacement, BadPagesAndSharesGiveFiniteNumbers) {
    const PageFrame empty{};
    EXPECT_EQ(alignedOffset(empty, PlacementArea::page, PlacementAxis::vertical, 3, 800), -800);
    EXPECT_EQ(shareOfArea(empty, PlacementArea::margin, PlacementAxis::horizontal, 50000), 0);
    const PageFrame overfull{1000, 1000, INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX};
    EXPECT_EQ(alignedOffset(overfull, PlacementArea::margin, PlacementAxis::vertical, 2, 0), 0)
        << "margins beyond the page leave no room, not less than none";
    const PageFrame huge{INT32_MAX, INT32_MAX, 0, 0, 0, 0};
    EXPECT_EQ(shareOfArea(huge, PlacementArea::page, PlacementAxis::horizontal, INT64_MAX), INT32_MAX);
    EXPECT_EQ(alignedOffset(huge, PlacementArea::page, PlacementAxis::horizontal, 3, INT32_MIN), INT32_MAX);
    const PageFrame negative{-5000, -5000, 0, 0, 0, 0};
    EXPECT_EQ(alignedOffset(negative, PlacementArea::page, PlacementAxis::horizontal, 3, 100), -100);
    std::int32_t start = INT32_MAX - 10;
    std::int32_t end = 0;
    placeSide(huge, PlacementArea::margin, PlacementAxis::horizontal, std::nullopt, INT32_MAX, start, 0, end);
    EXPECT_EQ(end, INT32_MAX);
    EXPECT_EQ(clampedSum(INT32_MIN, -1), INT32_MIN);
}

}  // namespace
