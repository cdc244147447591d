/*
 * Pins down the readers that turn one line of language data into a record with fixed-size fields:
 * section headers, script entries, single code points and blocks of them. Each table gives a line,
 * whether the reader accepts it, and the fields it must then fill. ExactLine hands the line over
 * without a terminating NUL, so a reader has to go by the length of the view. After a refusal the
 * loops go on to the next line and do not look at the record.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "foundation/language/LanguageDataLines.h"

namespace {

// Each line lives in a heap block of exactly its size, so a reader that looks one byte past the
// line is caught by the address sanitizer.
class ExactLine {
public:
    // An empty line still gets a block of one byte, while view() reports size 0. No NUL is copied
    // behind the text.
    explicit ExactLine(std::string_view text) : bytes(new char[text.size() ? text.size() : 1]), size(text.size()) {
        std::memcpy(bytes.get(), text.data(), text.size());
    }
    // The view borrows the block, so the ExactLine has to outlive its use.
    std::string_view view() const { return {bytes.get(), size}; }

private:
    std::unique_ptr<char[]> bytes;
    std::size_t size;
};

// A tag that fills its field, such as "Latn", may have no NUL behind it, so the search for the end
// is bounded by the field size; "Ab" ends at its NUL.
std::string tagOf(const ScriptEntry& entry) {
    return std::string(entry.tag, strnlen(entry.tag, kScriptTagSize));
}

struct HeaderCase {
    const char* line;
    bool starts;
    const char* name;
    const char* description;
    std::uint16_t id;
};

TEST(LanguageDataLines, SectionHeaders) {
    const std::string longDescription(80, 'd');
    const std::string longLine = "[xx] " + longDescription + " 1049";
    // The last space divides description from id. "[en] English" has only the space after the
    // bracket, so "English" is read as the id and gives 0 with an empty description; a trailing
    // space makes "English" the description again. 70000 does not fit 16 bits and gives 0, not the
    // wrapped 4464. A name takes one to seven bytes; a longer one refuses the line, while a long
    // description is merely cut and the id behind it still read.
    const HeaderCase cases[] = {
        {"[en] English (United States) 1033", true, "en", "English (United States)", 1033},
        {"[abcdefg] Seven 1", true, "abcdefg", "Seven", 1},
        {"[abcdefgh] Eight 1", false, "", "", 0},
        {"[] Empty name 1", false, "", "", 0},
        {"[en English 1033", false, "", "", 0},
        {"[en]", true, "en", "", 0},
        {"[en] 1033", true, "en", "", 1033},
        {"[en] English", true, "en", "", 0},
        {"[en] English ", true, "en", "English", 0},
        {"[en] English 70000", true, "en", "English", 0},
        {"[en] English 12x", true, "en", "English", 12},
        {"[", false, "", "", 0},
        {"[]", false, "", "", 0},
        {"[en] ", true, "en", "", 0},
        {longLine.c_str(), true, "xx", "ddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddddd", 1049},
    };
    for (const HeaderCase& c : cases) {
        const ExactLine line(c.line);
        LanguageRecord record;
        // Filled with a pattern first, so that a field the reader forgets to write shows up as
        // 0x5A bytes instead of passing as zero.
        std::memset(&record, 0x5A, sizeof record);
        ASSERT_EQ(readSectionHeader(line.view(), record), c.starts) << c.line;
        if (!c.starts) continue;
        EXPECT_STREQ(record.name, c.name) << c.line;
        EXPECT_STREQ(record.description, c.description) << c.line;
        EXPECT_EQ(record.languageId, c.id) << c.line;
        EXPECT_EQ(record.scripts[0].tag[0], 0) << "the record is cleared: " << c.line;
    }
}

struct EntryCase {
    const char* line;
    bool read;
    const char* tag;
    const char* name;
};

TEST(LanguageDataLines, ScriptEntries) {
    // The leading space and both brackets are required, the name is not. Unlike a section name, a
    // tag that is too long is cut and not refused: "Latin" becomes "Lati". The name keeps 23
    // bytes, as "Han Simplified, and mor" shows.
    const EntryCase cases[] = {
        {" [Latn] Latin", true, "Latn", "Latin"},
        {" [Hans] Han Simplified, and more than fits", true, "Hans", "Han Simplified, and mor"},
        {" [Ab] Short tag", true, "Ab", "Short tag"},
        {" [Latin] Long tag", true, "Lati", "Long tag"},
        {" [Latn]", true, "Latn", ""},
        {" [Latn] ", true, "Latn", ""},
        {" [Latn", false, "", ""},
        {" Latn] Latin", false, "", ""},
        {" ", false, "", ""},
        {" [", false, "", ""},
    };
    for (const EntryCase& c : cases) {
        const ExactLine line(c.line);
        ScriptEntry entry;
        ASSERT_EQ(readScriptEntry(line.view(), entry), c.read) << c.line;
        if (!c.read) continue;
        EXPECT_EQ(tagOf(entry), c.tag) << c.line;
        EXPECT_STREQ(entry.name, c.name) << c.line;
    }
}

// Shared by the two tests below. An exception line names one code point, so its low and high are
// equal.
struct CodeRangeCase {
    const char* line;
    bool read;
    std::uint32_t low;
    std::uint32_t high;
    const char* name;
    std::int32_t encoding;
};

TEST(LanguageDataLines, Exceptions) {
    // Both numbers are hex and end at the first byte that is no digit: "0152x" is 0x152 and "501y"
    // is 0x501. In "0152 NAME;500" the encoding therefore starts at "00" and gives 0. A code of
    // 100000000 needs 33 bits and an encoding of 80000000 exceeds a signed 32-bit value, so both
    // lines are refused instead of wrapping.
    const CodeRangeCase cases[] = {
        {"0152 LATIN CAPITAL LIGATURE OE; 500", true, 0x152, 0x152, "LATIN CAPITAL LIGATURE OE", 0x500},
        {"4E00 X; FFFF", true, 0x4E00, 0x4E00, "X", 0xFFFF},
        {"0152 ; 500", true, 0x152, 0x152, "", 0x500},
        {"0152x NAME; 501y", true, 0x152, 0x152, "NAME", 0x501},
        {"0152 NAME;500", true, 0x152, 0x152, "NAME", 0},  // the encoding begins two bytes after the ';'
        {"0152 NAME;", false, 0, 0, "", 0},
        {"0152 NAME; ", false, 0, 0, "", 0},
        {"0152 NAME 500", false, 0, 0, "", 0},
        {"0152;500", false, 0, 0, "", 0},
        {" NAME; 500", false, 0, 0, "", 0},
        {"ff NAME; 500", false, 0, 0, "", 0},  // lower case is no digit
        {"100000000 NAME; 500", false, 0, 0, "", 0},
        {"0152 NAME; 80000000", false, 0, 0, "", 0},
        {"", false, 0, 0, "", 0},
    };
    for (const CodeRangeCase& c : cases) {
        const ExactLine line(c.line);
        RangeRecord record;
        ASSERT_EQ(readExceptionLine(line.view(), record), c.read) << c.line;
        if (!c.read) continue;
        EXPECT_EQ(record.low, c.low) << c.line;
        EXPECT_EQ(record.high, c.high) << c.line;
        EXPECT_STREQ(record.name, c.name) << c.line;
        EXPECT_EQ(record.textEncoding, c.encoding) << c.line;
    }
}

TEST(LanguageDataLines, Blocks) {
    const std::string longName = "0000..007F; " + std::string(70, 'n') + "; 0";
    // Only the range and the first ';' are required. Where an exception line without an encoding
    // is refused, a block gets encoding 0, and without a second ';' the name stays empty too. A
    // range of one code point is accepted, but one whose end lies below its start is not.
    const CodeRangeCase cases[] = {
        {"0000..007F; Basic Latin; 0", true, 0x0, 0x7F, "Basic Latin", 0},
        {"4E00..9FFF; CJK Unified Ideographs; FFFF", true, 0x4E00, 0x9FFF, "CJK Unified Ideographs", 0xFFFF},
        {"20000..2A6DF; CJK Unified Ideographs Extension B; FFFF", true, 0x20000, 0x2A6DF,
         "CJK Unified Ideographs Extension B", 0xFFFF},
        {"0000..007F; Basic Latin", true, 0x0, 0x7F, "", 0},
        {"0100..017F; Latin;X", true, 0x100, 0x17F, "Latin", 0},
        {"0100..017F; Latin; x", true, 0x100, 0x17F, "Latin", 0},
        {"0100..017F;; 501", true, 0x100, 0x17F, "", 0x501},
        {"0100..017F;;", true, 0x100, 0x17F, "", 0},
        {"0100..0100;", true, 0x100, 0x100, "", 0},
        {longName.c_str(), true, 0x0, 0x7F, "nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn", 0},
        {"0000..007F", false, 0, 0, "", 0},
        {"0000 007F; Basic Latin; 0", false, 0, 0, "", 0},
        {"0000.;x", false, 0, 0, "", 0},
        {"0000..; x; 0", false, 0, 0, "", 0},
        {"..007F; x; 0", false, 0, 0, "", 0},
        {"0080..007F; x; 0", false, 0, 0, "", 0},
        {".", false, 0, 0, "", 0},
        {"", false, 0, 0, "", 0},
    };
    for (const CodeRangeCase& c : cases) {
        const ExactLine line(c.line);
        RangeRecord record;
        ASSERT_EQ(readBlockLine(line.view(), record), c.read) << c.line;
        if (!c.read) continue;
        EXPECT_EQ(record.low, c.low) << c.line;
        EXPECT_EQ(record.high, c.high) << c.line;
        EXPECT_STREQ(record.name, c.name) << c.line;
        EXPECT_EQ(record.textEncoding, c.encoding) << c.line;
    }
}

// Bytes that are no text (NUL, high bytes, a cut inside a UTF-8 character) stay inside their fields.
TEST(LanguageDataLines, CutTextsOnACharacterBoundary) {
    // The 62 letters and the two-byte character make 64 bytes. The cut must fall before 0xC3,
    // because a cut between 0xC3 and 0xA9 would leave malformed UTF-8 in the name.
    std::string line = "0100..017F; " + std::string(62, 'a') + "\xC3\xA9" + "; 501";
    const ExactLine accented(line);
    RangeRecord record;
    ASSERT_TRUE(readBlockLine(accented.view(), record));
    EXPECT_EQ(std::string(record.name), std::string(62, 'a'));  // the two-byte character does not fit

    // The explicit length 13 keeps the bytes behind the NUL, where a plain conversion from the
    // literal would stop after "A".
    const std::string withNul("0152 A\0B; 500", 13);
    const ExactLine binary(withNul);
    ASSERT_TRUE(readExceptionLine(binary.view(), record));
    // The encoding stands behind the NUL, so finding it shows that the line is read by its length
    // and not as a C string.
    EXPECT_EQ(record.textEncoding, 0x500);
    EXPECT_STREQ(record.name, "A");
}

}  // namespace
