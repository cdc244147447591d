/*
 * Calls measureJpeg, measurePng and measureWmf directly on generated bytes, without the detection
 * step that normally comes first, and checks the sizes they put into a PictureInfo. Sizes are in
 * twips, 1440 to the inch, so a pixel at 96 dpi counts 15 and one at 72 dpi counts 20. The small
 * helpers supply a zeroed record. Tests about failing input preset a field instead, to tell a
 * record left alone from one set to zero.
 */
#include "picture/PictureMeasuring.h"

#include <gtest/gtest.h>

#include "picture/PictureDetection.h"
#include "tests/support/PictureFixtures.h"

using picturefixtures::Bytes;
using picturefixtures::JfifDensity;
using picturefixtures::PngDensity;
using picturefixtures::jpegPicture;
using picturefixtures::placeableWmfPicture;
using picturefixtures::plainWmfPicture;
using picturefixtures::pngPicture;
using picturefixtures::truncated;

namespace {

PictureInfo measuredJpeg(const Bytes& bytes) {
    PictureInfo info{};
    measureJpeg(bytes.data(), static_cast<std::int32_t>(bytes.size()), info);
    return info;
}

PictureInfo measuredPng(const Bytes& bytes) {
    PictureInfo info{};
    measurePng(bytes.data(), static_cast<std::int32_t>(bytes.size()), info);
    return info;
}

// The type goes into the record before the call because measureWmf gets it from there: it decides
// whether the bytes are read as a placeable box or as plain metafile records.
PictureInfo measuredWmf(const Bytes& bytes, std::int16_t type) {
    PictureInfo info{};
    info.type = type;
    measureWmf(bytes.data(), static_cast<std::int32_t>(bytes.size()), info);
    return info;
}

// Appends the low byte first, the byte order of metafiles.
void put16(Bytes& out, std::uint16_t value) {
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

}  // namespace

TEST(MeasureJpeg, DensityUnitsAndValues) {
    struct Case {
        const char* name;
        std::optional<JfifDensity> density;
        std::int32_t width;
        std::int32_t height;
        std::int16_t unit;
        std::uint16_t xDensity;
    };
    // The axes are judged separately: with 0 by 144 per inch the width falls back to 100 × 15 =
    // 1500, while the height is 50 × 1440 / 144 = 500. 40 per centimetre is 101.6 per inch, giving
    // 1417.3 and 708.7, both cut to whole twips. The density is recorded as read, even where the
    // size ignores it.
    const Case cases[] = {
        // No density, or one under 10 dots per inch, counts as 96 per inch: 15 twips a pixel.
        {"no JFIF", std::nullopt, 1500, 750, 0, 0},
        {"200 per inch", JfifDensity{1, 200, 200}, 720, 360, 1, 200},
        {"per inch, horizontal 0", JfifDensity{1, 0, 144}, 1500, 500, 1, 0},
        {"1 per inch", JfifDensity{1, 1, 1}, 1500, 750, 1, 1},
        {"9 and 10 per inch", JfifDensity{1, 9, 10}, 1500, 7200, 1, 9},
        {"40 per centimetre", JfifDensity{2, 40, 40}, 1417, 708, 2, 40},
        {"3 per centimetre, under 10 per inch", JfifDensity{2, 3, 3}, 1500, 750, 2, 3},
        {"aspect ratio only", JfifDensity{0, 1, 1}, 1500, 750, 0, 1},
    };
    for (const Case& c : cases) {
        const PictureInfo info = measuredJpeg(jpegPicture(100, 50, c.density));
        EXPECT_EQ(info.width, c.width) << c.name;
        EXPECT_EQ(info.height, c.height) << c.name;
        EXPECT_EQ(info.densityUnit, c.unit) << c.name;
        EXPECT_EQ(info.horizontalDensity, c.xDensity) << c.name;
    }
}

// A segment whose length field is below 2 would underflow a reader that subtracts the field's own two
// bytes; libjpeg refuses it and the record keeps what it had.
TEST(MeasureJpeg, SegmentLengthBelowItsOwnSizeFailsCleanly) {
    for (std::uint8_t length : {0, 1}) {
        Bytes bytes = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, length, 'J', 'F', 'I', 'F', 0};
        PictureInfo info{};
        // 7 stands for an earlier value, which a failed JPEG read must not clear.
        info.width = 7;
        measureJpeg(bytes.data(), static_cast<std::int32_t>(bytes.size()), info);
        EXPECT_EQ(info.width, 7);
        EXPECT_EQ(info.height, 0);
    }
}

TEST(MeasurePng, PhysUnitsAndZeroValues) {
    struct Case {
        const char* name;
        std::optional<PngDensity> density;
        std::int32_t width;
        std::int32_t height;
    };
    // Without a usable density measurePng counts 72 dpi, 10 × 20 = 200, whereas detectPictureType
    // gives 150 for such a PNG. With unit 0 the aspect numbers serve as dots per inch: 2:1 gives
    // 14400 / 2 = 7200 and 14400. 0:3 also gives 14400 and not 4800, which fits a ratio first
    // reduced to 0:1.
    const Case cases[] = {
        {"no pHYs", std::nullopt, 200, 200},
        {"3780 per metre", PngDensity{3780, 3780, 1}, 150, 150},
        {"aspect 2:1", PngDensity{2, 1, 0}, 7200, 14400},
        {"aspect 0:0", PngDensity{0, 0, 0}, 200, 200},
        {"aspect 0:3", PngDensity{0, 3, 0}, 200, 14400},
        {"0 per metre", PngDensity{0, 0, 1}, 200, 200},
        {"unknown unit", PngDensity{5, 5, 7}, 200, 200},
    };
    for (const Case& c : cases) {
        const PictureInfo info = measuredPng(pngPicture(10, 10, c.density));
        EXPECT_EQ(info.width, c.width) << c.name;
        EXPECT_EQ(info.height, c.height) << c.name;
    }
}

TEST(MeasurePng, CutShortBeforeTheHeaderGivesNoSize) {
    PictureInfo info{};
    // Unlike a failed JPEG read, a failed PNG read resets the size, so the preset 3 must become 0.
    // The 16 bytes end right after the IHDR name, just before the width.
    info.width = 3;
    const Bytes png = truncated(pngPicture(10, 10), 16);
    measurePng(png.data(), static_cast<std::int32_t>(png.size()), info);
    EXPECT_EQ(info.width, 0);
    EXPECT_EQ(info.height, 0);
}

TEST(MeasureWmf, PlaceableBoxInTwips) {
    EXPECT_EQ(measuredWmf(placeableWmfPicture(0, 0, 2000, 1000, 1000), picturetype::kPlaceableWmf).width, 2880);
    // With 0 units per inch the box is taken as twips already, which also avoids a division by
    // zero.
    EXPECT_EQ(measuredWmf(placeableWmfPicture(0, 0, 2000, 1000, 0), picturetype::kPlaceableWmf).width, 2000);
    // A box larger than 16 bits of twips keeps its size.
    const PictureInfo large = measuredWmf(placeableWmfPicture(0, 0, 30000, 30000, 576), picturetype::kPlaceableWmf);
    // 30000 × 1440 / 576 = 75000, more than the 65535 that 16 bits can hold.
    EXPECT_EQ(large.width, 75000);
    EXPECT_EQ(large.height, 75000);
}

TEST(MeasureWmf, PlainMetafileRecordWalk) {
    EXPECT_EQ(measuredWmf(plainWmfPicture(-500, 800), picturetype::kWmf).height, 500);
    EXPECT_EQ(measuredWmf(plainWmfPicture(-500, 800), picturetype::kWmf).width, 800);

    // Two SETWINDOWEXT records: the later one holds.
    Bytes twice = plainWmfPicture(10, 20);
    // A record of 5 words: the size in four bytes, the function 0x020C, then height 30 before
    // width 40. It goes in at 28, after the 18-byte header and the first 10-byte record.
    const Bytes second = {5, 0, 0, 0, 0x0C, 0x02, 30, 0, 40, 0};
    twice.insert(twice.begin() + 28, second.begin(), second.end());
    EXPECT_EQ(measuredWmf(twice, picturetype::kWmf).height, 30);

    // A SETWINDOWEXT whose parameters lie past the end is not read; a record whose size runs past the
    // end ends the walk; a huge header size reads nothing.
    Bytes cut = truncated(plainWmfPicture(10, 20), 26);
    // The 26 bytes include the height but not the width, and a half-present pair is not used.
    EXPECT_EQ(measuredWmf(cut, picturetype::kWmf).height, 0);
    Bytes runaway;
    put16(runaway, 1);
    put16(runaway, 9);
    runaway.resize(18, 0);
    // The size is 0x7FFFFFFF words; doubled to bytes it no longer fits a signed 32-bit integer, so
    // the walk has to stop without computing a wrapped position.
    const Bytes huge = {0xFF, 0xFF, 0xFF, 0x7F, 0x01, 0x01, 0x0C, 0x02, 1, 0, 2, 0};
    runaway.insert(runaway.end(), huge.begin(), huge.end());
    EXPECT_EQ(measuredWmf(runaway, picturetype::kWmf).height, 0);
    Bytes bigHeader = plainWmfPicture(10, 20);
    // Bytes 2 and 3 give the header size in words. 0xFFFF of them is 131070 bytes, so the first
    // record would lie far past the end.
    bigHeader[2] = 0xFF;
    bigHeader[3] = 0xFF;
    EXPECT_EQ(measuredWmf(bigHeader, picturetype::kWmf).height, 0);
}
