/*
 * Checks the conversions between UTF-8, UTF-16 and Latin-1, in two layers. The buffer converters
 * take sizes by pointer and report what they wrote and consumed, so a caller can feed a stream
 * piece by piece and keep the unconsumed tail for the next call. The string functions convert
 * whole texts, where no more input can come, so they must also deal with a tail that is cut off.
 * Surrogate halves without a partner have to survive both ways, and the last test covers the check
 * for well-formed UTF-8.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "foundation/encoding/Utf8Codec.h"
#include "tests/support/SurrogateCases.h"

namespace {

using ByteVector = std::vector<std::uint8_t>;
using Converter = std::int32_t (*)(std::uint8_t*, std::int32_t*, const std::uint8_t*, std::int32_t*);

// One call of a converter. `capacity` is the output size it is told, and `consumed` the input
// bytes it must report as used, which can be fewer than it was given.
struct CodecCase {
    const char* what;
    Converter convert;
    ByteVector input;
    std::int32_t capacity;
    ByteVector expected;
    std::int32_t consumed;
};

TEST(Utf8Codec, ConvertsTheByteVectors) {
    // U+1F600 becomes the pair D83D DE00, stored low byte first. An incomplete tail is not an
    // error: E2 82 stays unconsumed for the next call. Output that does not fit whole is not
    // started: after "a", 3 of 5 bytes are free but a pair needs 4. The writer to UTF-8 may stop
    // early: of 6 bytes it fills 2 and leaves the second character unconsumed.
    const CodecCase cases[] = {
        {"latin1 e-acute", utf8ToLatin1, {0xC3, 0xA9}, 16, {0xE9}, 2},
        {"latin1 euro is ?", utf8ToLatin1, {0xE2, 0x82, 0xAC}, 16, {'?'}, 3},
        {"latin1 stray continuation", utf8ToLatin1, {0x80, 'a'}, 16, {'?', 'a'}, 2},
        {"utf16 astral", utf8ToUtf16, {0xF0, 0x9F, 0x98, 0x80}, 16, {0x3D, 0xD8, 0x00, 0xDE}, 4},
        {"utf16 incomplete tail", utf8ToUtf16, {0x41, 0xE2, 0x82}, 16, {0x41, 0x00}, 1},
        // A lead byte whose continuation is missing becomes U+FFFD; the byte that broke it is kept.
        {"utf16 broken sequence", utf8ToUtf16, {0xE2, 0x41, 0x42}, 16, {0xFD, 0xFF, 0x41, 0x00, 0x42, 0x00}, 3},
        {"utf16 overlong nul", utf8ToUtf16, {0xC0, 0x80}, 16, {0xFD, 0xFF, 0xFD, 0xFF}, 2},
        {"utf16 beyond unicode", utf8ToUtf16, {0xF4, 0x90, 0x80, 0x80}, 16, {0xFD, 0xFF}, 4},
        {"utf16 no room for a pair", utf8ToUtf16, {'a', 0xF0, 0x9F, 0x98, 0x80}, 5, {'a', 0}, 1},
        {"utf16 odd capacity", utf8ToUtf16, {'a', 'b'}, 3, {'a', 0}, 1},
        {"utf16 lone surrogate form reads back", utf8ToUtf16, {0xED, 0xA0, 0xBD}, 16, {0x3D, 0xD8}, 3},
        {"to utf8 odd input", utf16ToUtf8, {0x41, 0x00, 0x42}, 16, {0x41}, 2},
        {"to utf8 small output", utf16ToUtf8, {0xE9, 0x00, 0xE9, 0x00}, 6, {0xC3, 0xA9}, 2},
        {"to utf8 nul survives", utf16ToUtf8, {0x00, 0x00, 0x41, 0x00}, 16, {0x00, 0x41}, 4},
    };
    for (const auto& c : cases) {
        std::vector<std::uint8_t> output(static_cast<std::size_t>(c.capacity) + 8, 0xCC);
        // Both sizes go in and out: capacity and input length before the call, bytes written and
        // bytes consumed after it.
        std::int32_t outputSize = c.capacity;
        std::int32_t inputSize = static_cast<std::int32_t>(c.input.size());
        const std::int32_t written = c.convert(output.data(), &outputSize, c.input.data(), &inputSize);
        EXPECT_EQ(written, static_cast<std::int32_t>(c.expected.size())) << c.what;
        EXPECT_EQ(outputSize, written) << c.what;
        EXPECT_EQ(inputSize, c.consumed) << c.what;
        // The converters answer -1 for bad arguments, which would turn into a huge size without
        // the lower bound.
        output.resize(static_cast<std::size_t>(std::max(written, 0)));
        EXPECT_EQ(output, c.expected) << c.what;
    }
}

TEST(Utf8Codec, DecodedTextNeverHoldsControlUnitsItDidNotHave) {
    // E2, C3 and F0 9F are each broken off by a control byte, giving one U+FFFD and then that byte
    // as it was. FF and FE can start nothing and give one each, so nine bytes make eight units.
    const ByteVector garbage = {0xE2, 0x01, 0xC3, 0x09, 0xF0, 0x9F, 0x0D, 0xFF, 0xFE};
    std::uint8_t output[64];
    std::int32_t outputSize = sizeof output;
    std::int32_t inputSize = static_cast<std::int32_t>(garbage.size());
    const std::int32_t written = utf8ToUtf16(output, &outputSize, garbage.data(), &inputSize);
    std::vector<char16_t> units;
    for (std::int32_t i = 0; i < written; i += 2) units.push_back(static_cast<char16_t>(output[i] | (output[i + 1] << 8)));
    EXPECT_EQ(units, (std::vector<char16_t>{0xFFFD, 0x01, 0xFFFD, 0x09, 0xFFFD, 0x0D, 0xFFFD, 0xFFFD}));
}

TEST(Utf8Codec, ArgumentChecks) {
    std::uint8_t output[8] = {'a', 'b', 'c'};
    std::int32_t outputSize = 8;
    std::int32_t inputSize = 3;
    // A missing output or size pointer answers -1. A missing input counts as empty instead: the
    // answer is 0 and both sizes are set to 0.
    EXPECT_EQ(utf8ToUtf16(nullptr, &outputSize, output, &inputSize), -1);
    EXPECT_EQ(utf8ToLatin1(output, nullptr, output, &inputSize), -1);
    EXPECT_EQ(utf8ToUtf16(output, &outputSize, output, nullptr), -1);
    EXPECT_EQ(utf8ToUtf16(output, &outputSize, nullptr, &inputSize), 0);
    EXPECT_EQ(outputSize, 0);
    EXPECT_EQ(inputSize, 0);
}

// The units as the buffer converter takes them from a stream: the first piece, then what it left waiting
// together with the second. Answers the bytes made and the units still waiting for text to come.
std::pair<std::string, std::size_t> utf8OfPieces(const std::u16string& first, const std::u16string& second) {
    std::string made;
    // Bytes the converter did not consume; they go in front of the next piece, so a pair cut in
    // two meets again.
    ByteVector waiting;
    for (const std::u16string* piece : {&first, &second}) {
        ByteVector input = waiting;
        for (const char16_t unit : *piece) {
            input.push_back(static_cast<std::uint8_t>(unit & 0xFF));
            input.push_back(static_cast<std::uint8_t>(unit >> 8));
        }
        std::uint8_t output[64];
        std::int32_t outputSize = sizeof output;
        std::int32_t inputSize = static_cast<std::int32_t>(input.size());
        const std::int32_t written = utf16ToUtf8(output, &outputSize, input.data(), &inputSize);
        made.append(reinterpret_cast<const char*>(output), static_cast<std::size_t>(std::max(written, 0)));
        // The clamp keeps the start of the tail inside the input even if the reported count were
        // out of range.
        waiting.assign(input.begin() + std::clamp<std::int32_t>(inputSize, 0, static_cast<std::int32_t>(input.size())),
                       input.end());
    }
    return {made, waiting.size() / 2};
}

// A pair becomes one 4-byte character, also when a stream cuts it: a high half at a piece's end waits for
// what follows. A lone half keeps its 3-byte form, so that the text reads back unit for unit.
TEST(Utf8Codec, WritesEverySurrogateShapeAndReadsItBack) {
    for (const testsupport::SurrogateCase& c : testsupport::kSurrogateCases) {
        std::string whole;
        std::size_t stillWaiting = 0;  // units of the whole a stream holds back at its end
        switch (c.shape) {
        case testsupport::SurrogateShape::pair:
        // Both shapes share one expected text, as a cut between the halves must not show in the
        // output.
        case testsupport::SurrogateShape::pairAcrossACut: whole = "x\xF0\x9F\x98\x80y"; break;
        case testsupport::SurrogateShape::loneHigh: whole = "x\xED\xA0\x80y"; break;
        case testsupport::SurrogateShape::loneLow: whole = "x\xED\xB0\x80y"; break;
        // Low before high is no pair, so DE00 and D83D are written as two separate 3-byte forms.
        case testsupport::SurrogateShape::reversedHalves: whole = "x\xED\xB8\x80\xED\xA0\xBDy"; break;
        case testsupport::SurrogateShape::highAtTheEnd:
            whole = "x\xED\xA0\xBD";
            // The whole-text function writes the final half, while the stream holds it back in
            // case its partner follows; the pieces therefore make only "x".
            stillWaiting = 1;
            break;
        }
        EXPECT_EQ(utf16ToUtf8String(c.text), whole) << c.what;
        EXPECT_EQ(utf8ToUtf16String(whole), c.text) << c.what;
        const auto [before, after] = testsupport::piecesOf(c);
        const auto [made, waiting] = utf8OfPieces(before, after);
        EXPECT_EQ(made, stillWaiting == 0 ? whole : std::string("x")) << c.what;
        EXPECT_EQ(waiting, stillWaiting) << c.what;
    }
}

TEST(Utf8Codec, WholeTextsRoundTripEveryUnit) {
    std::u16string text;
    // Adding 7 to 65534 wraps the 16-bit unit round to 5. The loop ends only on meeting 0xFFFF
    // itself, in the fourth pass, after 37449 units. Changing the step or the bound can make it
    // endless.
    for (char16_t unit = 0; unit < 0xFFFF; unit += 7) text.push_back(unit);  // lone surrogates included
    text += u"\U0001F600";
    text.push_back(0xD800);  // a high surrogate at the very end
    EXPECT_EQ(utf8ToUtf16String(utf16ToUtf8String(text)), text);

    // The run takes 60000 bytes in UTF-8, a test of lengths far beyond the short cases.
    const std::u16string longRun(30000, u'\u00e9');
    EXPECT_EQ(utf8ToUtf16String(utf16ToUtf8String(longRun)), longRun);

    // The buffer converter would leave these two bytes waiting; here they become a single U+FFFD.
    EXPECT_EQ(utf8ToUtf16String("ab\xE2\x82"), u"ab\uFFFD");  // cut off at the end of a whole text
}

}  // namespace

namespace {

TEST(Utf8Codec, TellsWellFormedTextFromBrokenSequences) {
    struct Case {
        const char* what;
        ByteVector input;
        bool wellFormed;
    };
    // The input is judged as the start of a longer text, so a sequence cut off by its end still
    // passes, while one broken by a wrong byte fails. In the Latin-1 case E9 announces a
    // three-byte sequence, and "!" cannot continue it.
    const Case cases[] = {
        {"nothing", {}, true},
        {"ASCII", {'t', 'e', 'a'}, true},
        {"two, three and four bytes", {0xC3, 0xA9, 0xE2, 0x82, 0xAC, 0xF0, 0x9F, 0x98, 0x80}, true},
        {"U+FFFD written out is a character like another", {0xEF, 0xBF, 0xBD}, true},
        {"a sequence cut off by the end", {'a', 0xF0, 0x9F, 0x98}, true},
        {"a stray continuation byte", {'a', 0x80, 'b'}, false},
        {"a lead byte never used", {0xC0, 0xAF}, false},
        {"a sequence broken before its end", {0xE2, 0x82, 'a'}, false},
        {"an overlong three-byte form", {0xE0, 0x80, 0xAF}, false},
        {"past U+10FFFF", {0xF4, 0x90, 0x80, 0x80}, false},
        {"Latin-1 text", {'c', 'a', 'f', 0xE9, '!'}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(isWellFormedUtf8Start(c.input), c.wellFormed) << c.what;
}

}  // namespace
