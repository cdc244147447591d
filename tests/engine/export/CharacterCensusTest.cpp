// A story's stored text counted where it lies against the same text decoded by the storage and counted
// unit by unit: they must agree for any stored bytes, wherever the text is cut into parts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "engine/export/CharacterCensus.h"
#include "model/params/LanguageEncoding.h"
#include "model/storage/StorageValues.h"

namespace {

// The census of the stored text decoded whole by the storage's decoder.
CharacterCensus decodedCensus(std::string_view stored) {
    std::u16string units(stored.size() + 8, u'\0');
    units.resize(decodeStoredUnits(stored, units.data()));
    CharacterCensus census;
    census.addUnits(units);
    return census;
}

// The census of the stored text read in the parts the cuts make (offsets in order).
CharacterCensus storedCensus(std::string_view stored, const std::vector<std::size_t>& cuts) {
    std::vector<std::string_view> parts;
    std::size_t from = 0;
    for (const std::size_t cut : cuts) {
        parts.push_back(stored.substr(from, cut - from));
        from = cut;
    }
    parts.push_back(stored.substr(from));
    CharacterCensus census;
    EXPECT_TRUE(census.addStoredText(parts));
    return census;
}

TEST(CharacterCensus, StoredTextCountsAsItsDecodedUnitsWhereverItIsCut) {
    const struct {
        const char* title;
        std::string stored;
    } cases[] = {
        {"Latin with escaped controls and a quote", "It%E2%80%99s+a%0Dtest%09of%25%2B%3C+text%0D"},
        {"Cyrillic, Greek and Chinese without ASCII", "%D0%9F%D1%80%CE%B1%CE%B2%E4%B8%AD%E6%96%87%E5%AD%97"},
        {"a pair in four bytes, and in the forms of two surrogates", "%F0%9F%98%80x%ED%A0%BD%ED%B8%80y"},
        {"lone surrogate forms", "a%ED%A0%BDb%ED%B8%80%ED%A0%BD"},
        {"lower-case digits and raw bytes beyond ASCII", "%e2%80%99\xC3\xA9%c3%a9\xE2\x82"},
        {"broken sequences", "%C3a%E2%80b%80%80%C0%AF%FF%F4%90%80%80%E0%80%80c"},
        {"forms cut short or malformed", "%%41%4x1%G0a%4"},
        {"raw control codes", "a\x1F\x0D\x09" "b"},
        {"a '%' at the very end", "abc%"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        const CharacterCensus expected = decodedCensus(c.stored);
        EXPECT_TRUE(storedCensus(c.stored, {}) == expected);
        for (std::size_t first = 0; first <= c.stored.size(); ++first) {
            for (std::size_t second = first; second <= c.stored.size(); ++second) {
                SCOPED_TRACE(testing::Message() << "cut at " << first << " and " << second);
                ASSERT_TRUE(storedCensus(c.stored, {first, second}) == expected);
            }
        }
    }
}

// Random stored text made of the pieces that matter, cut at random: the same census as decoded whole.
TEST(CharacterCensus, RandomStoredTextCountsAsItsDecodedUnits) {
    const std::vector<std::string> pieces = {"a", "+", "Zz", "%0D", "%1F", "%25", "%41", "%C3%A9", "%E2%80%99",
                                             "%E4%B8%AD", "%F0%9F%98%80", "%ED%A0%BD", "%ED%B8%80", "%C3", "%80",
                                             "%e2", "%", "4", "\xC3\xA9", "\xE2", "\x1F", "%FF"};
    std::mt19937 random(20261218);
    for (int round = 0; round < 3000; ++round) {
        std::string stored;
        const std::size_t count = random() % 40;
        for (std::size_t piece = 0; piece < count; ++piece) stored += pieces[random() % pieces.size()];
        std::vector<std::size_t> cuts;
        for (std::size_t cut = 0, parts = random() % 5; cut < parts; ++cut) cuts.push_back(random() % (stored.size() + 1));
        std::sort(cuts.begin(), cuts.end());
        SCOPED_TRACE(stored);
        ASSERT_TRUE(storedCensus(stored, cuts) == decodedCensus(stored));
    }
}

// A text whose decoding its reader's cuts decide is left to the caller, and nothing of it is counted.
TEST(CharacterCensus, StoredTextWithANulIsLeftToTheCaller) {
    using namespace std::string_view_literals;
    CharacterCensus census;
    EXPECT_FALSE(census.addStoredText({"ab"sv, "c\0d"sv}));
    EXPECT_TRUE(census == CharacterCensus());
}

// Leaving plain ASCII out changes nothing when each candidate writes every ASCII character as one byte;
// the quick check, a code page's whole ASCII at once, must never say so of one that does not.
TEST(CharacterCensus, CodePagesSaidToWriteAsciiAlikeWriteEachCharacterInOneByte) {
    std::u16string ascii;
    for (char16_t unit = 0x20; unit < 0x80; ++unit) ascii += unit;
    CharacterCensus census;
    census.addUnits(ascii);
    for (const std::uint32_t encoding : everyLanguageEncoding()) {
        const auto code = static_cast<std::int32_t>(encoding);
        if (!writeAsciiAlike({code})) continue;
        SCOPED_TRACE(code);
        const WrittenText written = census.writable(code);
        EXPECT_EQ(written.characters, ascii.size());
        EXPECT_EQ(written.bytes, ascii.size());
    }
    EXPECT_TRUE(writeAsciiAlike({0x500, 0x502}));
    // A code page no charset library knows writes nothing.
    EXPECT_FALSE(writeAsciiAlike({0x500, 0x2}));
}

}  // namespace
