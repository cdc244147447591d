/*
 * Checks conversion between byte charsets and UTF-16LE through the platform's open, convert and
 * close calls. Many tests go through convert(), which makes all three calls for one input and
 * returns the written bytes with the counts, so output, bytes read and skips can be compared
 * together. A character that cannot be converted is skipped and counted, whereas a full output or
 * an incomplete last character stops the conversion and leaves the rest unread. Tests that look at
 * the open status, a failing allocation or two converters at once call the platform functions
 * directly.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/process/AllocationFailure.h"
#include "platform/text/Charset.h"
#include "platform/text/CharsetNames.h"
#include "tests/support/SurrogateCases.h"

namespace {

using platform::CharsetDirection;
using platform::CharsetOpenStatus;
using Bytes = std::string;

constexpr CharsetDirection kTo = CharsetDirection::kToUtf16;
constexpr CharsetDirection kFrom = CharsetDirection::kFromUtf16;

// UTF-16LE bytes of a text.
Bytes utf16(const std::u16string& text) {
    Bytes bytes;
    for (char16_t unit : text) {
        // The low byte goes first whatever the byte order of the host: 0x0416 becomes 16 04.
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
}

// Opens, converts and closes, into an output of the given capacity.
struct Converted {
    Bytes output;
    platform::CharsetConversion counts;
};

// The converter lives for this one call, so nothing but the returned counts can carry over to a
// later piece of the same text. The output starts filled with 0xEE and is cut to bytesWritten, so
// a count larger than what was really written shows up as stray EE bytes in the comparison.
// Closing takes the pointer by reference and must leave it null.
Converted convert(const char* charset, CharsetDirection direction, const Bytes& input, std::size_t capacity = 1024) {
    platform::CharsetConverter* converter = platform::openCharsetConverter(charset, direction);
    EXPECT_NE(converter, nullptr) << charset;
    Bytes output(capacity, '\xEE');
    const auto counts = platform::convertCharsetText(converter, input.data(), input.size(), output.data(), capacity);
    platform::closeCharsetConverter(converter);
    EXPECT_EQ(converter, nullptr);
    output.resize(counts.bytesWritten);
    return {output, counts};
}

TEST(Charset, OpensTheProgramsNamesWhereGlibcSpellsThemOtherwise) {
    const struct {
        const char* ours;
        const char* system;
    } names[] = {
        {"MacRoman", "MACINTOSH"},   {"macroman", "MACINTOSH"},      {"MacCentralEurope", "MAC-CENTRALEUROPE"},
        {"MacCyrillic", "MAC-CYRILLIC"}, {"SHIFT-JIS", "SHIFT_JIS"}, {"Big5", "BIG5"},
        {"JOHAB", "JOHAB"},          {"GBK", "GBK"},                 {"WINDOWS-874", "WINDOWS-874"},
        {"UTF-8", "UTF-8"},
    };
    for (const auto& name : names) {
        EXPECT_STREQ(platform::systemCharsetName(name.ours), name.system);
        for (CharsetDirection direction : {kTo, kFrom}) {
            // Starts as the opposite of the expected answer, so the check below passes only if the
            // open call really writes the status.
            CharsetOpenStatus status = CharsetOpenStatus::kUnknownCharset;
            platform::CharsetConverter* converter = platform::openCharsetConverter(name.ours, direction, &status);
            EXPECT_NE(converter, nullptr) << name.ours;
            EXPECT_EQ(status, CharsetOpenStatus::kOpened) << name.ours;
            platform::closeCharsetConverter(converter);
        }
    }
}

TEST(Charset, RefusesNamesNobodyKnows) {
    // The cast gives the null pointer the same type as the decayed string literals; a bare nullptr
    // in the braced list would stop the compiler from deducing one element type.
    for (const char* name : {"MacChineseSimp", "MacMacChineseTrad", "NoSuchCharset", static_cast<const char*>(nullptr)}) {
        CharsetOpenStatus status = CharsetOpenStatus::kOpened;
        EXPECT_EQ(platform::openCharsetConverter(name, kTo, &status), nullptr);
        EXPECT_EQ(status, CharsetOpenStatus::kUnknownCharset);
    }
    // A good name does not make up for a direction that is neither of the two used here. The
    // status argument is left out, which callers may do.
    EXPECT_EQ(platform::openCharsetConverter("MacRoman", static_cast<CharsetDirection>(2)), nullptr);
}

TEST(Charset, LackOfMemoryIsToldApartFromAnUnknownName) {
    for (const char* name : {"MacRoman", "MacGreek"}) {
        // Declared inside the loop, so the failure is armed afresh for each name and its scope
        // ends with the iteration.
        platform::ScopedAllocationFailure failNext(1);
        CharsetOpenStatus status = CharsetOpenStatus::kOpened;
        EXPECT_EQ(platform::openCharsetConverter(name, kTo, &status), nullptr);
        EXPECT_EQ(status, CharsetOpenStatus::kOutOfMemory);
    }
}

// The skipped count is in input units, which are bytes towards UTF-16 and 16-bit units from it.
struct SkipCase {
    const char* title;
    const char* charset;
    CharsetDirection direction;
    Bytes input;
    Bytes expected;
    std::size_t skipped;
};

TEST(Charset, SkipsEachUnconvertibleCharacterAndConvertsTheRest) {
    // Literals are split after a hex escape where the next letter would be read as another hex
    // digit, as in "a\xFF" "b". In the lead byte case E2 announces continuation bytes but "A" is
    // none, so E2 alone is skipped and "A" is still converted, which gives "aAb" with one skip.
    const SkipCase cases[] = {
        {"byte undefined in WINDOWS-1253", "WINDOWS-1253", kTo, Bytes("\xCA\xAA\xE1", 3), utf16(u"Κα"), 1},
        {"two invalid UTF-8 bytes", "UTF-8", kTo, Bytes("a\xFF" "b\x80" "c"), utf16(u"abc"), 2},
        {"UTF-8 lead byte without its continuation", "UTF-8", kTo, Bytes("a\xE2" "Ab"), utf16(u"aAb"), 1},
        {"Shift-JIS byte that starts nothing", "SHIFT-JIS", kTo, Bytes("\x82\xA0\xFD" "A"), utf16(u"あA"), 1},
        {"Chinese character in Greek", "WINDOWS-1253", kFrom, utf16(u"Κ中α"), Bytes("\xCA\xE1"), 1},
        {"several in a row", "WINDOWS-1252", kFrom, utf16(u"中文x字"), "x", 3},
        {"Chinese character in MacGreek", "MacGreek", kFrom, utf16(u"α中β"), Bytes("\xE1\xE2"), 1},
        {"nothing convertible at all", "MacHebrew", kFrom, utf16(u"中文"), "", 2},
    };
    for (const auto& c : cases) {
        const Converted result = convert(c.charset, c.direction, c.input);
        EXPECT_EQ(result.output, c.expected) << c.title;
        EXPECT_EQ(result.counts.skipped, c.skipped) << c.title;
        // Skipped characters count as read; otherwise a caller that resumes at bytesRead would
        // meet the same bad character again.
        EXPECT_EQ(result.counts.bytesRead, c.input.size()) << c.title;
    }
}

// UTF-16 text converted as a stream takes it: the first piece, then what the converter left unread with
// the second. A pair is one character where the charset holds it (UTF-8) and two skipped units where it
// does not, through the system's converter (WINDOWS-1252) and the program's tables (MacRoman) alike; a
// lone half is a skipped unit; a high half at a piece's end is left unread for the piece after it.
TEST(Charset, ConvertsEverySurrogateShapeAsAStreamTakesIt) {
    for (const char* charset : {"UTF-8", "WINDOWS-1252", "MacRoman"}) {
        const bool holdsPairs = std::string(charset) == "UTF-8";
        for (const testsupport::SurrogateCase& c : testsupport::kSurrogateCases) {
            SCOPED_TRACE(std::string(charset) + ", " + c.what);
            // The values that hold unless the shape says otherwise: both neighbours of the
            // surrogates come through, and nothing is skipped or left over.
            Bytes expected = "xy";
            std::size_t skipped = 0;
            std::size_t unread = 0;
            switch (c.shape) {
            case testsupport::SurrogateShape::pair:
            case testsupport::SurrogateShape::pairAcrossACut:
                // The four bytes are U+1F600 in UTF-8, written as one character from the two units
                // D83D DE00.
                if (holdsPairs) expected = "x\xF0\x9F\x98\x80y";
                else skipped = 2;
                break;
            case testsupport::SurrogateShape::loneHigh:
            case testsupport::SurrogateShape::loneLow: skipped = 1; break;
            case testsupport::SurrogateShape::reversedHalves: skipped = 2; break;
            case testsupport::SurrogateShape::highAtTheEnd:
                // Nothing follows the high half here, so no "y" is expected, and the unread
                // remainder is that one unit of two bytes.
                expected = "x";
                unread = 2;
                break;
            }
            const auto [before, after] = testsupport::piecesOf(c);
            const Converted first = convert(charset, kFrom, utf16(before));
            // The second input begins at the first byte the first call did not read. For a text x,
            // high, low, y cut between the halves, the first call reads only the 2 bytes of x, and
            // the second gets the high half again in front of the low one and reads the other 6.
            const Converted second = convert(charset, kFrom, utf16(before).substr(first.counts.bytesRead) + utf16(after));
            EXPECT_EQ(first.output + second.output, expected);
            EXPECT_EQ(first.counts.skipped + second.counts.skipped, skipped);
            // What the first call left is offered again to the second, so subtracting both counts
            // from the whole leaves only the bytes that no call consumed.
            EXPECT_EQ(utf16(c.text).size() - first.counts.bytesRead - second.counts.bytesRead, unread);
        }
    }
}

// Here bytesRead is the point where the conversion must stop, which may lie before the end of the
// input.
struct StopCase {
    const char* title;
    const char* charset;
    CharsetDirection direction;
    Bytes input;
    std::size_t capacity;
    Bytes expected;
    std::size_t bytesRead;
};

TEST(Charset, StopsAtAFullOutputOrAnIncompleteLastCharacterKeepingWhatWasDone) {
    // The input is consumed by whole characters only. For "aé€" with 4 bytes of room, "a" takes 1
    // and "é" takes 2, and the euro sign would need 3 more; so 3 bytes are written, 4 input bytes
    // are read and the last output byte stays unused. With 3 bytes of room towards UTF-16 one unit
    // fits, and the odd byte is not filled with half of a second one.
    const StopCase cases[] = {
        {"UTF-8 output ends before the euro sign", "UTF-8", kFrom, utf16(u"aé€"), 4, "a\xC3\xA9", 4},
        {"UTF-16 output of odd size", "MacRoman", kTo, "abc", 3, utf16(u"a"), 1},
        {"table output full", "MacArabic", kTo, "abc", 4, utf16(u"ab"), 2},
        {"table input full, output of one byte", "MacArabic", kFrom, utf16(u"ab"), 1, "a", 2},
        {"no room at all", "WINDOWS-1252", kFrom, utf16(u"ab"), 0, "", 0},
        {"odd byte of UTF-16 input", "WINDOWS-1252", kFrom, utf16(u"ab") + 'x', 16, "ab", 4},
        {"odd byte of UTF-16 input to a table", "MacGreek", kFrom, utf16(u"ab") + 'x', 16, "ab", 4},
        {"Shift-JIS lead byte at the end", "SHIFT-JIS", kTo, "a\x82", 16, utf16(u"a"), 1},
    };
    for (const auto& c : cases) {
        const Converted result = convert(c.charset, c.direction, c.input, c.capacity);
        EXPECT_EQ(result.output, c.expected) << c.title;
        EXPECT_EQ(result.counts.bytesRead, c.bytesRead) << c.title;
        // An unfinished character or one without room is not a skip: it stays unread, so the
        // caller can offer it again with more input or more room.
        EXPECT_EQ(result.counts.skipped, 0u) << c.title;
    }
}

// Converters opened and closed one after another reuse what the system opened for them: each answers as a
// fresh one would, also after one that stopped inside a shift state, and one charset never serves another.
TEST(Charset, EachConverterAnswersAsAFreshOneAfterItsPredecessors) {
    const Bytes japanese = utf16(u"a\u65E5\u672Cb");
    const Bytes shifted = "a\x1B$BF|K\\\x1B(Bb";  // ISO-2022-JP: into JIS X 0208 and back
    EXPECT_EQ(convert("ISO-2022-JP", kFrom, japanese).output, shifted);
    // Cut off inside the shifted stretch: the converter is closed in the middle of a state.
    EXPECT_EQ(convert("ISO-2022-JP", kFrom, japanese, 5).output, "a\x1B$B");
    // The first round follows the converter that was closed while shifted, and later rounds follow
    // converters of other charsets too. A leftover shift state would change the escapes in the
    // output. The letter U+0416 is C6 in WINDOWS-1251 but F6 in KOI8-R, so an answer from the
    // wrong charset shows at once.
    for (int round = 0; round < 3; ++round) {
        EXPECT_EQ(convert("ISO-2022-JP", kFrom, japanese).output, shifted) << round;
        EXPECT_EQ(convert("ISO-2022-JP", kTo, shifted).output, japanese) << round;
        EXPECT_EQ(convert("WINDOWS-1251", kFrom, utf16(u"\u0416a")).output, "\xC6" "a") << round;
        EXPECT_EQ(convert("KOI8-R", kFrom, utf16(u"\u0416a")).output, "\xF6" "a") << round;
    }
    // Two open at once, of one charset, do not share.
    platform::CharsetConverter* first = platform::openCharsetConverter("WINDOWS-1251", kFrom);
    platform::CharsetConverter* second = platform::openCharsetConverter("WINDOWS-1251", kFrom);
    // Assertions rather than expectations, since both pointers are used right after.
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    char out[4] = {};
    const Bytes zhe = utf16(u"\u0416");
    // Each converter gets room for exactly one byte in its own slot of the buffer, so both have to
    // answer while the other is still open.
    EXPECT_EQ(platform::convertCharsetText(first, zhe.data(), zhe.size(), out, 1).bytesWritten, 1u);
    EXPECT_EQ(platform::convertCharsetText(second, zhe.data(), zhe.size(), out + 1, 1).bytesWritten, 1u);
    EXPECT_EQ(Bytes(out, 2), "\xC6\xC6");
    platform::closeCharsetConverter(first);
    platform::closeCharsetConverter(second);
}

TEST(Charset, ConvertsNothingWithoutConverterInputOrOutput) {
    char output[8];
    // A null converter, null input and null output each give zero bytes written, even though the
    // sizes passed are not zero.
    EXPECT_EQ(platform::convertCharsetText(nullptr, "a", 1, output, sizeof output).bytesWritten, 0u);
    platform::CharsetConverter* converter = platform::openCharsetConverter("MacRoman", kTo);
    EXPECT_EQ(platform::convertCharsetText(converter, nullptr, 1, output, sizeof output).bytesWritten, 0u);
    EXPECT_EQ(platform::convertCharsetText(converter, "a", 1, nullptr, 8).bytesWritten, 0u);
    // This call sets the pointer to null, so the second close receives a null pointer and not a
    // freed converter.
    platform::closeCharsetConverter(converter);
    platform::closeCharsetConverter(converter);  // closing twice is harmless
}

// One byte and the UTF-16 unit it reads as; whether the unit is also written back as that byte
// depends on the table of cases it stands in.
struct MacByteCase {
    const char* charset;
    unsigned char byte;
    char16_t unit;
};

// Bytes from the published Apple tables, the decode-only ones among them: such a byte reads as a character
// whose own byte is another one.
TEST(Charset, OwnMacTablesReadAndWriteTheirCharacters) {
    // Pairs that hold in both directions. Some units are given as numbers because the character is
    // invisible, such as the soft hyphen 00AD, or has no standard glyph, such as the private-use
    // F89B.
    const MacByteCase cases[] = {
        {"MacGreek", 0xE1, u'α'},   {"MacGreek", 0x9C, u'€'},   {"MacGreek", 0xFF, 0x00AD},  {"MacGreek", 0xA1, u'Γ'},
        {"MacArabic", 0xC7, u'ا'},  {"MacArabic", 0xB0, u'٠'},  {"MacArabic", 0xFF, u'ے'},  {"MacArabic", 0x41, u'A'},
        {"MacHebrew", 0xE0, u'א'},  {"MacHebrew", 0xA6, u'₪'},  {"MacHebrew", 0x81, 0xFB1F}, {"MacHebrew", 0xC2, 0xF89B},
    };
    for (const auto& c : cases) {
        const Bytes byte(1, static_cast<char>(c.byte));
        // The unary plus promotes the byte to int, so a failure prints its number and not a raw
        // character.
        EXPECT_EQ(convert(c.charset, kTo, byte).output, utf16(std::u16string(1, c.unit))) << c.charset << " " << +c.byte;
        EXPECT_EQ(convert(c.charset, kFrom, utf16(std::u16string(1, c.unit))).output, byte) << c.charset << " " << +c.byte;
    }

    // These bytes share their character with another byte. In MacHebrew both C0 and EC read as the
    // same letter, and the letter is written as EC, so C0 never comes back.
    const MacByteCase decodeOnly[] = {
        {"MacArabic", 0xA0, u' '}, {"MacArabic", 0xDB, u'['}, {"MacArabic", 0xBA, u':'},
        {"MacHebrew", 0xFE, u'['}, {"MacHebrew", 0xC0, u'ל'},
    };
    for (const auto& c : decodeOnly) {
        const Bytes byte(1, static_cast<char>(c.byte));
        EXPECT_EQ(convert(c.charset, kTo, byte).output, utf16(std::u16string(1, c.unit))) << c.charset << " " << +c.byte;
        EXPECT_NE(convert(c.charset, kFrom, utf16(std::u16string(1, c.unit))).output, byte) << c.charset << " " << +c.byte;
    }
    EXPECT_EQ(convert("MacHebrew", kFrom, utf16(u"ל")).output, "\xEC");
}

// Every byte reads as a character, and every character read is written back as a byte that reads the same:
// the text survives a round trip whole, whichever of two bytes a character came from.
TEST(Charset, OwnMacTablesRoundTripEveryByte) {
    Bytes everyByte;
    for (int b = 0; b < 256; ++b) everyByte += static_cast<char>(b);
    for (const char* charset : {"MacGreek", "MacArabic", "MacHebrew"}) {
        const Converted text = convert(charset, kTo, everyByte, 1024);
        // 256 bytes must give 256 units of two bytes each, so no byte is skipped and none turns
        // into a pair or a sequence.
        ASSERT_EQ(text.output.size(), 512u) << charset;
        const Converted written = convert(charset, kFrom, text.output, 1024);
        EXPECT_EQ(written.counts.skipped, 0u) << charset;
        ASSERT_EQ(written.output.size(), 256u) << charset;
        // The texts are compared, not the bytes, because a decode-only byte comes back as its
        // twin: C0 becomes EC, and both read the same.
        EXPECT_EQ(convert(charset, kTo, written.output, 1024).output, text.output) << charset;
        // The lower half must come back byte for byte, so a space is written as 20 even though A0
        // also reads as a space in MacArabic.
        EXPECT_EQ(written.output.substr(0, 128), everyByte.substr(0, 128)) << charset;
    }
}

}  // namespace
