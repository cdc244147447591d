// Names kept within the 255 bytes a file name may have on disk: the stem gives way a whole character at a
// time (never inside a UTF-8 sequence or between the halves of a surrogate pair, and a unit that stands
// for a byte of a name that was no UTF-8 counts that one byte), the tail stays whole, and a name that fits
// is left as it is.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>

#include "foundation/files/FileNameFit.h"
#include "foundation/text/PascalWString.h"
#include "platform/files/FileName.h"

namespace {

std::u16string repeated(std::u16string_view character, std::size_t count) {
    std::u16string text;
    for (std::size_t i = 0; i < count; ++i) text += character;
    return text;
}

const std::u16string kCjk = u"\u8868";          // 3 bytes
const std::u16string kFourBytes = u"\U0001F600";  // 4 bytes, two units
const std::u16string kNotUtf8 = u"\xDCE9";       // the byte 0xE9 of a Latin-1 name: 1 byte
// A name travels as a PascalWString too: an ASCII name is held to the shorter of the two.
const std::size_t kLongestAsciiName = std::min<std::size_t>(kMaxFileNameBytes, kPascalCapacity);

TEST(FileNameFitTest, TheStemGivesWayAWholeCharacterAtATime) {
    struct Case {
        const char* title;
        std::u16string stem;
        std::u16string tail;
        std::size_t keptUnits;  // of the stem
    };
    const Case cases[] = {
        {"an ASCII stem of 300 bytes", std::u16string(300, u'a'), u".rtf", kLongestAsciiName - 4},
        {"100 three-byte characters", repeated(kCjk, 100), u".rtf", 83},
        // 83 * 3 + 2 + 4 = 255 bytes: fits exactly.
        {"exactly 255 bytes", repeated(kCjk, 83) + u"ab", u".rtf", 85},
        // The same with a number: one byte over, so the last ASCII letter goes.
        {"a number makes it pass", repeated(kCjk, 83) + u"ab", u"1.rtf", 84},
        {"31 four-byte characters", repeated(kFourBytes, 31), u".csv", 62},
        // 64 * 4 = 256 bytes alone: 62 characters and ".csv" take 252.
        {"four-byte characters past 255", repeated(kFourBytes, 64), u".csv", 124},
        // 250 + 3 + 4 = 257: the three-byte character goes whole.
        {"a cut inside a UTF-8 sequence", std::u16string(250, u'a') + kCjk, u".rtf", 250},
        // 249 + 4 + 4 = 257: both halves go.
        {"a cut inside a surrogate pair", std::u16string(249, u'a') + kFourBytes, u".rtf", 249},
        {"bytes that were no UTF-8", repeated(kNotUtf8, 300), u".txt", kLongestAsciiName - 4},
        {"a tail too long alone", u"abc", std::u16string(300, u't'), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        const std::u16string fitted = fittedFileName(c.stem, c.tail);
        EXPECT_EQ(fitted, c.stem.substr(0, c.keptUnits) + c.tail);
        if (c.keptUnits == 0) continue;
        EXPECT_TRUE(fitsAsFileName(fitted));
        // A character cut in two would come back from the disk as other units.
        EXPECT_EQ(platform::fileNameFromBytes(platform::fileNameToBytes(fitted)), fitted) << "no character is cut";
    }
}

TEST(FileNameFitTest, BytesAreThoseOnDisk) {
    EXPECT_EQ(fileNameBytes(u"abc"), 3u);
    EXPECT_EQ(fileNameBytes(kCjk + u"\u00e9"), 5u);
    EXPECT_EQ(fileNameBytes(kFourBytes), 4u);
    EXPECT_EQ(fileNameBytes(kNotUtf8 + kNotUtf8), 2u);
    EXPECT_TRUE(fitsAsFileName(repeated(kCjk, 85)));
    EXPECT_FALSE(fitsAsFileName(repeated(kCjk, 85) + u"a"));
}

}  // namespace
