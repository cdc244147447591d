#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "model/storage/StorageValues.h"
#include "model/storage/StoredTextDecoder.h"
#include "tests/support/SurrogateCases.h"

namespace {

// The stored text cut into parts of `size` bytes (the last may be shorter), as text nodes hold it.
std::vector<std::string_view> partsOf(std::string_view stored, std::size_t size) {
    std::vector<std::string_view> parts;
    for (std::size_t at = 0; at < stored.size(); at += size) parts.push_back(stored.substr(at, size));
    return parts;
}

// The parts decoded one by one into exactly the room measured for them.
std::u16string decodedByParts(const std::vector<std::string_view>& parts) {
    StoredTextRoom room;
    for (const std::string_view part : parts) room.add(part);
    std::vector<char16_t> out(room.units());
    StoredTextDecoder decoder(out.data());
    for (const std::string_view part : parts) decoder.add(part);
    const std::size_t count = decoder.finish();
    EXPECT_LE(count, out.size());
    return std::u16string(out.data(), std::min(count, out.size()));
}

// The whole stored text decoded at once, as the storage's values are.
std::u16string decodedWhole(std::string_view stored) {
    std::vector<char16_t> out(stored.size() + 1);
    return std::u16string(out.data(), decodeStoredUnits(stored, out.data()));
}

// Story text in every script, stored as the storage writes it, and texts a stored file may hold besides.
std::vector<std::string> storedTexts() {
    std::vector<std::string> stored = {
        "", "%", "a%", "a%4", "%4G1", "%%41", "%%%", "+%2B", "%C3%A9", "%C3", "%C3%", "%C3A", "%e2%82%ac", "%E2%82",
        "%F0%9F%98%80x", "%ED%A0%80%ED%B0%80", "\xC3\xA9 stored raw", "\xFF", "%00x", "%E2%82a%E2", "%D0%B0%0",
        std::string("a\0b", 3), std::string("%\0A", 3), std::string("%4\0", 3), std::string("%D0%B0\0%D0%B1", 13),
    };
    const std::u16string texts[] = {
        u"Plain Latin text, with digits 1900 and a paragraph end\r",
        u"\u0441\u043B\u043E\u0432\u043E \u0434\u0432\u0430, \u0442\u0440\u0438 1900. \u0451\u0436\r",
        u"\u7684\u4E00\u662F\u5728\uFF0C\u4E0D\u4E86\u6709\u548C1900\u3002\u4EBA\u8FD9\r",
        u"\U0001F600\u00E9\U0001F601 \u03B1\u03B2\u03B3 \u05D0\u05D1",
    };
    for (const std::u16string& text : texts) stored.push_back(encodeStoredUnits(text));
    // Every shape of surrogate halves; the storage keeps a lone half in its 3-byte form.
    for (const testsupport::SurrogateCase& c : testsupport::kSurrogateCases) stored.push_back(encodeStoredUnits(c.text));
    return stored;
}

// A text of every surrogate shape reads back unit for unit, lone halves as they were written.
TEST(StoredTextDecoder, EverySurrogateShapeReadsBackAsWritten) {
    for (const testsupport::SurrogateCase& c : testsupport::kSurrogateCases) {
        const std::string stored = encodeStoredUnits(c.text);
        EXPECT_EQ(decodedWhole(stored), c.text) << c.what;
        EXPECT_EQ(decodedByParts(partsOf(stored, 1)), c.text) << c.what;
    }
}

// However a stored text is cut into parts (inside an escape, inside a character, between the halves of
// a surrogate pair), the parts decode to the units of the whole, within the room measured for them.
TEST(StoredTextDecoder, PartsDecodeAsTheWholeDoes) {
    for (const std::string& stored : storedTexts()) {
        const std::u16string whole = decodedWhole(stored);
        EXPECT_EQ(decodedByParts({stored}), whole) << stored;
        for (std::size_t first = 0; first <= stored.size(); ++first) {
            for (std::size_t second = first; second <= stored.size(); ++second) {
                const std::string_view text(stored);
                const std::vector<std::string_view> parts = {text.substr(0, first), text.substr(first, second - first),
                                                             text.substr(second)};
                EXPECT_EQ(decodedByParts(parts), whole) << stored << " cut at " << first << " and " << second;
            }
        }
    }
}

// Long stories: decoded in pieces, whether they come in the storage's small nodes, one byte at a time or
// in one node, and whether or not they offer any place to cut (ideographs with no ASCII between them).
TEST(StoredTextDecoder, LongTextsDecodeAsTheWholeDoes) {
    std::u16string cyrillic, ideographs, mixed;
    for (int i = 0; i < 60000; ++i) {
        cyrillic += (i % 7 == 6) ? u' ' : static_cast<char16_t>(u'\u0430' + i % 32);
        ideographs += static_cast<char16_t>(u'\u4E00' + (i * 37) % 20000);
        mixed += (i % 5 == 0) ? u"\U0001F600" : (i % 3 == 0 ? u"q" : u"\u00E9");
    }
    for (const std::u16string& text : {cyrillic, ideographs, mixed}) {
        const std::string stored = encodeStoredUnits(text);
        ASSERT_GT(stored.size(), 2 * StoredTextDecoder::kPieceBytes);
        for (const std::size_t size : {std::size_t{1}, std::size_t{5}, std::size_t{1024}, std::size_t{70001}, stored.size()}) {
            EXPECT_EQ(decodedByParts(partsOf(stored, size)), text) << text.size() << " units in parts of " << size;
        }
    }
}

}  // namespace
