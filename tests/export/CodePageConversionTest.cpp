#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "export/CodePageConversion.h"
#include "foundation/encoding/CUnicode.h"
#include "platform/text/Charset.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// What the charset itself makes of the run, through a converter of its own: the bytes an ASCII run copied
// without the converter must equal. Empty when the charset lacks a character of the run.
Bytes charsetBytes(std::int32_t encoding, const std::u16string& run) {
    platform::CharsetConverter* converter =
        platform::openCharsetConverter(charsetNameForEncoding(encoding), platform::CharsetDirection::kFromUtf16);
    Bytes bytes(4 * run.size() + 16);
    const platform::CharsetConversion done =
        platform::convertCharsetText(converter, run.data(), 2 * run.size(), bytes.data(), bytes.size());
    platform::closeCharsetConverter(converter);
    bytes.resize(done.skipped == 0 ? done.bytesWritten : 0);
    return bytes;
}

// The bytes of the run, and the characters it left out.
struct Converted {
    Bytes bytes;
    std::int32_t leftOut;
};

Converted convertRun(CodePageConversion& conversion, std::int32_t encoding, const std::u16string& run) {
    const CodePageText text = conversion.convert(encoding, run.data(), static_cast<std::int32_t>(run.size()));
    return Converted{Bytes(conversion.bytes(), conversion.bytes() + text.bytes), text.leftOut};
}

bool charsetOpens(std::int32_t encoding) {
    platform::CharsetConverter* converter =
        platform::openCharsetConverter(charsetNameForEncoding(encoding), platform::CharsetDirection::kFromUtf16);
    const bool opened = converter != nullptr;
    platform::closeCharsetConverter(converter);
    return opened;
}

std::u16string everyAsciiUnit() {
    std::u16string units;
    for (char16_t unit = 0; unit < 0x80; ++unit) units.push_back(unit);
    return units;
}

// ASCII runs are copied where the charset keeps ASCII as it is: every charset the writers use gives the
// same bytes by either road, control units and all, also when one conversion goes from charset to
// charset and a run holds characters past ASCII. A charset that cannot be opened converts nothing, also
// right after one that kept ASCII.
TEST(CodePageConversion, AsciiRunsGiveTheCharsetsOwnBytesInEveryCharset) {
    const std::u16string ascii = everyAsciiUnit();
    const std::u16string text = u"Plain text, \\ and ~ and \t a tab.";
    const std::u16string mixed = u"caf\u00E9 \u0391 \u0627";
    CodePageConversion conversion("test");
    for (const std::int32_t encoding : {0x0, 0x1, 0x2, 0x4, 0x7E, 0x420, 0x500, 0x2, 0x502, 0x506, 0x1, 0x500}) {
        SCOPED_TRACE(charsetNameForEncoding(encoding));
        if (!charsetOpens(encoding)) {
            const Converted nothing = convertRun(conversion, encoding, text);
            EXPECT_TRUE(nothing.bytes.empty());
            EXPECT_EQ(nothing.leftOut, static_cast<std::int32_t>(text.size()));
            continue;
        }
        for (const std::u16string& run : {ascii, text}) {
            const Converted converted = convertRun(conversion, encoding, run);
            EXPECT_EQ(converted.leftOut, 0);
            EXPECT_EQ(converted.bytes, charsetBytes(encoding, run));
        }
        const Bytes charset = charsetBytes(encoding, mixed);
        if (!charset.empty()) {
            EXPECT_EQ(convertRun(conversion, encoding, mixed).bytes, charset);
        }
    }
}

}  // namespace
