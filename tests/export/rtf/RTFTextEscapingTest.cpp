/*
 * Pins down the exact characters the converter writes for UTF-16 units under four encodings. Text
 * is fed one unit at a time, and a fallback state passed along with each unit carries the
 * announced number of fallback bytes from one to the next. The tests cover the form of each class
 * of unit, surrogate halves, a converter reused for several writes, and buffers that are too
 * small.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "export/rtf/text/CRTFUnicode.h"
#include "tests/support/SurrogateCases.h"

namespace {

constexpr std::int32_t kWindowsLatin1 = 0x500;  // WINDOWS-1252
constexpr std::int32_t kShiftJis = 0x1;
constexpr std::int32_t kWindowsKorean = 1058;
constexpr std::int32_t kUtf8 = 0x7E;

// Escapes the units in one text write (the fallback state starts at 1, as in the emitter).
std::string escape(std::int32_t textEncoding, const std::u16string& units) {
    CRTFUnicode converter(textEncoding);
    std::int16_t state = 1;
    std::string out;
    char bytes[CRTFUnicode::kRoom];
    for (char16_t unit : units) {
        // The state is handed on from unit to unit, which is why a second three-byte character in
        // a row gets no new announcement. Only the first n bytes count; the buffer is not read as
        // a terminated string.
        const std::int16_t n = converter.escapeUnit(unit, bytes, CRTFUnicode::kRoom, state);
        out.append(bytes, static_cast<std::size_t>(n));
    }
    return out;
}

struct EscapeCase {
    const char* what;
    std::int32_t encoding;
    std::u16string units;
    std::string expected;
};

// The general form is the unit's decimal value and then a fallback for readers without Unicode:
// U+00E9 is 233 with byte e9, while U+4E2D, absent from the code page, is 20013 with 5f, an
// underscore. Some units have shorter forms, such as \tab, or \'41 for U+F041, which keeps only
// the low byte.
TEST(RTFTextEscapingTest, EveryUnitClassHasItsForm) {
    const std::vector<EscapeCase> cases = {
        {"ASCII letter", kWindowsLatin1, u"A", "A"},
        {"DEL is a byte like ASCII", kWindowsLatin1, u"\x7f", "\x7f"},
        {"tab", kWindowsLatin1, u"\t", "\\tab "},
        {"backslash", kWindowsLatin1, u"\\", "\\\\"},
        {"braces", kWindowsLatin1, u"{}", "\\{\\}"},
        {"named quotes and dashes", kWindowsLatin1, u"\u2018\u2019\u201c\u201d\u2022\u2013\u2014",
         "\\lquote \\rquote \\ldblquote \\rdblquote \\bullet \\endash \\emdash "},
        {"no-break space", kWindowsLatin1, u"\u00a0", "\\~"},
        {"code page letter", kWindowsLatin1, u"\u00e9", "\\u233\\'e9"},
        {"control unit", kWindowsLatin1, u"\x0b", "\\u11\\'0b"},
        {"outside the code page", kWindowsLatin1, u"\u4e2d", "\\u20013\\'5f"},
        {"value above 32767 unsigned", kWindowsLatin1, u"\uffe5", "\\u65509\\'5f"},
        {"symbol font character", kWindowsLatin1, u"\uf041", "\\'41"},
        {"em space", kWindowsLatin1, u"\u2003", "\\u8195\\'5f"},
        {"thin space", kWindowsLatin1, u"\u2009", "\\'20"},
        {"a double-byte character falls back to one byte", kShiftJis, u"\u3042\u3042", "\\u12354?\\u12354?"},
        {"in every double-byte code page", kWindowsKorean, u"\uAC00", "\\u44032?"},
        {"a single byte of a double-byte code page is itself", kShiftJis, u"\uff71", "\\u65393\\'b1"},
        {"a three-byte character announces its fallback once", kUtf8, u"\u3042\u3042",
         "\\uc0003\\u12354\\'e3\\'81\\'82\\u12354\\'e3\\'81\\'82"},
        {"a two-byte character announces its own count", kUtf8, u"\u3042\u00e9",
         "\\uc0003\\u12354\\'e3\\'81\\'82\\uc0002\\u233\\'c3\\'a9"},
        {"back to one fallback byte", kUtf8, u"\u3042\x0b", "\\uc0003\\u12354\\'e3\\'81\\'82\\uc0001\\u11\\'0b"},
        {"a named space after a double-byte character", kShiftJis, u"\u3042\u2002", "\\u12354?\\u8194\\'5f"},
    };
    // Each case gets a fresh converter and state, and a mismatch is reported by name without
    // stopping the rest.
    for (const EscapeCase& c : cases) EXPECT_EQ(escape(c.encoding, c.units), c.expected) << c.what;
}

// Every half is escaped alone by its unsigned value, with the code page's fallback byte after it: a pair
// is two escapes, and a lone half is escaped as a pair's half is.
TEST(RTFTextEscapingTest, EveryHalfOfEverySurrogateShapeIsEscapedAlone) {
    const std::string high = "\\u55357\\'5f";  // U+D83D
    const std::string low = "\\u56832\\'5f";   // U+DE00
    for (const testsupport::SurrogateCase& c : testsupport::kSurrogateCases) {
        // Stays empty for a shape the switch does not handle, so a newly added shape with text
        // fails the comparison instead of passing unnoticed.
        std::string expected;
        switch (c.shape) {
        case testsupport::SurrogateShape::pair:
        // A cut between the halves makes no difference, since the converter sees one unit at a
        // time anyway.
        case testsupport::SurrogateShape::pairAcrossACut: expected = "x" + high + low + "y"; break;
        // The lone halves are the first of their ranges: D800 is 55296 and DC00 is 56320.
        case testsupport::SurrogateShape::loneHigh: expected = "x\\u55296\\'5fy"; break;
        case testsupport::SurrogateShape::loneLow: expected = "x\\u56320\\'5fy"; break;
        case testsupport::SurrogateShape::reversedHalves: expected = "x" + low + high + "y"; break;
        case testsupport::SurrogateShape::highAtTheEnd: expected = "x" + high; break;
        }
        EXPECT_EQ(escape(kWindowsLatin1, c.text), expected) << c.what;
    }
}

// One converter serves many text writes and learns the plain units on the way: what a unit becomes
// may not depend on what was escaped before it, nor on the fallback state it was first met in.
TEST(RTFTextEscapingTest, AConverterKeptAcrossWritesEscapesAlike) {
    const struct {
        std::int32_t encoding;
        std::u16string units;
        std::string expected;
    } writes[] = {
        {kShiftJis, u"a\u3042a\u00e9a", "a\\u12354?a\\u233\\'5fa"},
        {kUtf8, u"a\u3042a\u00e9a", "a\\uc0003\\u12354\\'e3\\'81\\'82a\\uc0002\\u233\\'c3\\'a9a"},
        {kShiftJis, u"\u3042a{a}", "\\u12354?a\\{a\\}"},
        {kWindowsLatin1, u"a{\\}\t\u00e9a", "a\\{\\\\\\}\\tab \\u233\\'e9a"},
    };
    for (const auto& write : writes) {
        // Built outside the rounds, so the second round meets units the converter has already
        // seen.
        CRTFUnicode kept(write.encoding);
        for (int round = 0; round < 2; ++round) {
            // Reset for each round as for a new text write, so the UTF-8 row must announce its
            // three bytes again in round two.
            std::int16_t state = 1;
            std::string out;
            char bytes[CRTFUnicode::kRoom];
            for (char16_t unit : write.units) {
                const std::int16_t n = kept.escapeUnit(unit, bytes, CRTFUnicode::kRoom, state);
                out.append(bytes, static_cast<std::size_t>(n));
            }
            EXPECT_EQ(out, write.expected) << "round " << round;
        }
    }
}

TEST(RTFTextEscapingTest, OutputThatDoesNotFitTheRoomIsNotWritten) {
    // Filled beforehand, so that the empty string expected below shows the buffer was really
    // cleared.
    char out[8] = "xxxxxxx";
    EXPECT_EQ(CRTFUnicode::unicodeEscape(u'\u4e2d', out, 6, 0), 0);
    EXPECT_STREQ(out, "");
    // The escape \'ab has four characters, so a room of exactly that length is still too small.
    EXPECT_EQ(CRTFUnicode::hexByte(0xAB, out, 4), 1);  // no room for the escape: the byte itself
    // The cast is needed where char is signed, as 0xAB would compare as a negative number.
    EXPECT_EQ(static_cast<unsigned char>(out[0]), 0xAB);
}

}  // namespace
