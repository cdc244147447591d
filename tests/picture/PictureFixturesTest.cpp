/*
 * Compares the first bytes of each generated picture with the signature of its format, so that a
 * faulty fixture shows up here and not as a puzzling failure in a reader's test.
 */
#include "tests/support/PictureFixtures.h"

#include <gtest/gtest.h>

using picturefixtures::Bytes;
using picturefixtures::bmpPicture;
using picturefixtures::dibPicture;
using picturefixtures::gifPicture;
using picturefixtures::jpegPicture;
using picturefixtures::placeableWmfPicture;
using picturefixtures::plainWmfPicture;
using picturefixtures::pngPicture;
using picturefixtures::tiffPicture;

// The fixtures start with the signatures the readers look for; their contents are judged by the readers'
// own tests.
TEST(PictureFixtures, EveryKindStartsWithItsSignature) {
    struct Case {
        const char* name;
        Bytes bytes;
        Bytes signature;
    };
    // Multi-byte values are little-endian: the DIB opens with its header size, 0x28 = 40, and the
    // plain metafile with type 1 and a header of 9 words.
    const Case cases[] = {
        {"png", pngPicture(3, 2), {0x89, 'P', 'N', 'G'}},
        {"jpeg", jpegPicture(3, 2), {0xFF, 0xD8, 0xFF}},
        {"gif", gifPicture(3, 2), {'G', 'I', 'F', '8', '9', 'a'}},
        {"tiff", tiffPicture(3, 2), {'I', 'I', 0x2A, 0}},
        {"bmp", bmpPicture(3, 2), {'B', 'M'}},
        {"dib", dibPicture(3, 2), {0x28, 0}},
        {"placeable wmf", placeableWmfPicture(0, 0, 10, 10, 1440), {0xD7, 0xCD, 0xC6, 0x9A}},
        {"wmf", plainWmfPicture(10, 10), {1, 0, 9, 0}},
    };
    for (const Case& c : cases) {
        // The length is asserted first because std::equal reads as many picture bytes as the
        // signature has.
        ASSERT_GE(c.bytes.size(), c.signature.size()) << c.name;
        EXPECT_TRUE(std::equal(c.signature.begin(), c.signature.end(), c.bytes.begin())) << c.name;
    }
}
