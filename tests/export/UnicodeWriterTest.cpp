// The Unicode text writer: the byte order mark, which units are written and which dropped, text that no
// code page limits, a workbook's sheet as tab-separated text, and side stories collected to the end of
// the sheet.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "engine/translators/TranslatorRequest.h"
#include "export/CUnicodeExporter.h"
#include "tests/export/EngineStandIn.h"
#include "tests/export/WriterTestSupport.h"
#include "tests/support/SurrogateCases.h"

namespace exporttest {
namespace {

const Writer kUnicodeWriter{"Unicode", makeUnicodeExporter, exporter::kUnicode};

struct UnicodeCase {
    const char* title;
    std::vector<PlayedRun> runs;
    std::string expected;  // after the byte order mark
};

TEST(UnicodeWriter, WritesLittleEndianUnitsAfterTheByteOrderMark) {
    const std::string bom = "\xFF\xFE";
    const UnicodeCase cases[] = {
        {"an empty main story gives the mark alone", {}, ""},
        {"paragraph end becomes CR LF", {text(u"Ab\r")}, std::string("A\0b\0\r\0\n\0", 8)},
        {"breaks become CR LF, a tab stays, an optional hyphen is dropped, a non-breaking one kept",
         {text(u"\u0012\u0013\u0005\t")}, std::string("\x11\x20\r\0\n\0\t\0", 8)},
        {"anchors and marks below 28 are dropped, 28 and up are kept", {text(u"\u0001\u001B\u001C\u001F")},
         std::string("\x1C\0\x1F\0", 4)},
        {"a table cell's mark ends its line", {text(u"a\u0010")}, std::string("a\0\r\0\n\0", 6)},
        {"letters of any script, without a code page", {text(u"\u0416\u3042", 1033)}, "\x16\x04\x42\x30"},
    };
    for (const UnicodeCase& c : cases) {
        SCOPED_TRACE(c.title);
        WriterSession session(kUnicodeWriter);
        const std::string bytes = session.writeStory(c.runs);
        EXPECT_EQ(session.result, 0);
        EXPECT_EQ(hex(bytes), hex(bom + c.expected));
    }
}

// The file holds UTF-16 units as the document holds them: a pair keeps its two units, in one run or in two,
// and a lone half is written as it stands, where no conversion could lose or alter it.
TEST(UnicodeWriter, WritesEverySurrogateUnitAsItStands) {
    for (const testsupport::SurrogateCase& c : testsupport::kSurrogateCases) {
        SCOPED_TRACE(c.what);
        std::string expected;
        switch (c.shape) {
        case testsupport::SurrogateShape::pair:
        case testsupport::SurrogateShape::pairAcrossACut: expected = std::string("x\0\x3D\xD8\x00\xDEy\0", 8); break;
        case testsupport::SurrogateShape::loneHigh: expected = std::string("x\0\x00\xD8y\0", 6); break;
        case testsupport::SurrogateShape::loneLow: expected = std::string("x\0\x00\xDCy\0", 6); break;
        case testsupport::SurrogateShape::reversedHalves: expected = std::string("x\0\x00\xDE\x3D\xD8y\0", 8); break;
        case testsupport::SurrogateShape::highAtTheEnd: expected = std::string("x\0\x3D\xD8", 4); break;
        }
        const auto [before, after] = testsupport::piecesOf(c);
        WriterSession session(kUnicodeWriter);
        const std::string bytes = session.writeStory({text(before), text(after)});
        EXPECT_EQ(session.result, 0);
        EXPECT_EQ(hex(bytes), hex("\xFF\xFE" + expected));
    }
}

// The Symbol font's codes become the characters the font shows; no code page limits them. No other
// font's text changes.
TEST(UnicodeWriter, WritesTextInTheSymbolFontAsTheCharactersItShows) {
    const std::string bom = "\xFF\xFE";
    const FontCase cases[] = {
        {"the double arrow and the bullet from their codes", "Symbol", 2, u"\u00DE\u00B7", 1033, 0, "\xD2\x21\x22\x20"},
        {"Greek letters typed in the font", "Symbol", 0, u"abW", 1033, 0, "\xB1\x03\xB2\x03\xA9\x03"},
        {"codes in their private-use form", "Symbol", 2, u"\uF0DE\uF06C", 1033, 0, "\xD2\x21\xBB\x03"},
        {"corporate-use signs as their standard twins", "Symbol", 2, u"\u00E2\u00D3\u00E4", 1033, 0,
         std::string("\xAE\x00\xA9\x00\x22\x21", 6)},
        {"a code the font shows nothing at keeps its private-use form", "Symbol", 2, u"\u0080\uF0F0", 1033, 0,
         "\x80\xF0\xF0\xF0"},
        {"units that are characters already stay, and so do control codes", "Symbol", 2, u"\u21D2\u0416\r", 1033,
         0, std::string("\xD2\x21\x16\x04\r\0\n\0", 8)},
        {"the same codes in another font are written as they are", "Arial", 0, u"\u00DE", 1033, 0,
         std::string("\xDE\x00", 2)},
        {"another symbol font's codes are written as they are", "Wingdings", 2, u"\uF04A", 1033, 0, "\x4A\xF0"},
    };
    for (const FontCase& c : cases) {
        SCOPED_TRACE(c.title);
        WriterSession session(kUnicodeWriter);
        const std::string bytes = writeInFont(session, c);
        EXPECT_EQ(session.result, 0);
        EXPECT_EQ(hex(bytes), hex(bom + c.expected));
    }
}

// The units as the file holds them: UTF-16 in little-endian order.
std::string unicodeFileBytes(std::u16string_view units) {
    std::string bytes;
    for (const char16_t unit : units) {
        bytes.push_back(static_cast<char>(unit & 0xFF));
        bytes.push_back(static_cast<char>(unit >> 8));
    }
    return bytes;
}

// Each case's runs written by the Unicode writer: the byte order mark, then the units the case expects. A
// case has a title, a sheet name (empty: a document), its runs and the units expected.
// One case of what the writer makes of played runs, for a sheet (its name) or a document (no name).
struct SheetCase {
    const char* title;
    std::string sheet;  // empty: a document
    std::vector<PlayedRun> runs;
    std::u16string expected;  // after the byte order mark
};

template <typename Cases>
void expectWritten(const Cases& cases) {
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        const EngineStandIn engine(c.sheet, c.runs);
        WriterSession session(kUnicodeWriter);
        const std::string bytes = session.writeStory(c.runs);
        EXPECT_EQ(session.result, 0);
        EXPECT_EQ(hex(bytes), hex("\xFF\xFE" + unicodeFileBytes(c.expected)));
    }
}

// A workbook's sheet is tab-separated text, as the plain-text writer writes it: a cell holding a line
// end, a double quote or a tab of its own goes between double quotes, its quotes doubled, its line ends a
// bare LF and its tabs a tab; every other cell, and every document, as it stands.
TEST(UnicodeWriter, WritesAWorkbooksSheetAsTabSeparatedTextQuotingTheCellsThatNeedIt) {
    const SheetCase cases[] = {
        {"plain cells as they stand", "S", {text(u"a\tb c\r1\t\r")}, u"a\tb c\r\n1\t\r\n"},
        {"a line end stays inside its quoted cell", "S", {text(u"a\tb\u0005c\td\r")}, u"a\t\"b\nc\"\td\r\n"},
        {"a quote is doubled inside the cell's quotes", "S", {text(u"say \"hi\"\tx\r")}, u"\"say \"\"hi\"\"\"\tx\r\n"},
        // The engine hands the cell's own tab over as an anchor run of one unit, between the cell's text.
        {"a cell's own tab is a tab inside its quoted cell", "S",
         {text(u"before\tHello\u0005World"), anchorRun(storycode::kCellTab), text(u"!\tafter\r"), text(u"1\t2\r")},
         u"before\t\"Hello\nWorld\t!\"\tafter\r\n1\t2\r\n"},
        {"a cell of its own tab only", "S", {anchorRun(storycode::kCellTab), text(u"\tx\r")}, u"\"\t\"\tx\r\n"},
        {"a cell's tab beside a doubled quote", "S", {text(u"\"\u0004\"\r")}, u"\"\"\"\t\"\"\"\r\n"},
        {"a cell of several runs is quoted whole", "S", {text(u"ab"), text(u"c\"d"), text(u"e\tf\r")},
         u"\"abc\"\"de\"\tf\r\n"},
        {"the last cell of a sheet without its row end", "S", {text(u"x\t"), text(u"y\u0005z")}, u"x\t\"y\nz\""},
        {"anchors in a quoted cell are dropped, its other units written as in any text", "S",
         {text(u"\u0416\u0001\u0005\U0001F600\u0013\r")}, u"\"\u0416\n\U0001F600\u2011\"\r\n"},
        {"a document's quotes and line breaks as they stand, the cell's tab code dropped", "",
         {text(u"a\"b\u0005c\td\u0004e\r")}, u"a\"b\r\nc\tde\r\n"},
    };
    expectWritten(cases);
}

// A control character that the story keeps as an escaped unit is written as the unit it is, in a cell or
// a document, where the text around it shows: it asks for no quotes and is never read as the story code
// that shares its value. The code itself, come as text, stays text, as every unit from 28 up.
TEST(UnicodeWriter, WritesEscapedUnitsAsTheUnitsTheyStandFor) {
    const std::u16string every = everyEscapedCharacter();
    const SheetCase cases[] = {
        {"every character in a cell that needs no quotes", "S", withEscapedUnits(u"a", every, u"b\tc\r"),
         u"a" + every + u"b\tc\r\n"},
        {"in a quoted cell", "S", withEscapedUnits(u"say \"hi\"", u"\u000B", u"\u0005x\r"),
         u"\"say \"\"hi\"\"\u000B\nx\"\r\n"},
        {"an escaped code and the code come as text, both kept", "S",
         withEscapedUnits(u"x\u001C", u"\u001C", u"\"\r"), u"\"x\u001C\u001C\"\"\"\r\n"},
        {"a record of a tab or CR stands for nothing", "S", withEscapedUnits(u"a", u"\t\r", u"b\r"), u"ab\r\n"},
        {"every character in a document", "", withEscapedUnits(u"a", every, u"b\r"), u"a" + every + u"b\r\n"},
        {"in a field's result, not in its instruction", "",
         {text(u"\u0014"), escapedUnit(0x0B), text(u"LINK\u0015r"), escapedUnit(0x0C), text(u"\u0016\r")},
         u"r\u000C\r\n"},
    };
    expectWritten(cases);
}

TEST(UnicodeWriter, LongStoryIsWrittenWholeAcrossChunks) {
    WriterSession session(kUnicodeWriter);
    std::u16string units;
    for (int index = 0; index < 700; ++index) units += static_cast<char16_t>(u'a' + index % 26);
    const std::string bytes = session.writeStory({text(units.substr(0, 300)), text(units.substr(300))});
    ASSERT_EQ(bytes.size(), 2 + 2 * units.size());
    for (std::size_t index = 0; index < units.size(); ++index)
        ASSERT_EQ(bytes[2 + 2 * index], static_cast<char>(units[index])) << "unit " << index;
}

// The main story's text reaches the file a block at a time while it is written: a story of hundreds of
// megabytes (a sheet showing one long text in many cells) never waits whole in memory for its end.
TEST(UnicodeWriter, TheMainStoryGoesToTheFileBeforeItEnds) {
    WriterSession session(kUnicodeWriter);
    RequestPlayer& player = session.player;
    player.createFiles({{"out", {}}});
    player.selectFile("out");
    ASSERT_EQ(player.send(request::kSelBeginSheet), 0);
    ASSERT_EQ(player.send(exportBeginCode(storykind::kMain)), 0);
    const std::u16string paragraph(20000, u'x');
    for (int count = 0; count < 4; ++count) ASSERT_EQ(player.sendRun(text(paragraph + u"\r")), 0);
    const std::size_t writtenBeforeTheEnd = fileBytes(session.folder.file("out")).size();
    EXPECT_GE(writtenBeforeTheEnd, 65536u);
    ASSERT_EQ(player.send(exportEndCode(storykind::kMain)), 0);
    ASSERT_EQ(player.send(request::kSelEndSheet), 0);
    const std::string bytes = fileBytes(session.folder.file("out"));
    EXPECT_EQ(bytes.size(), 2 + 4 * 2 * (paragraph.size() + 2));
    EXPECT_EQ(bytes.substr(bytes.size() - 6), std::string("x\0\r\0\n\0", 6));
}

TEST(UnicodeWriter, FootnoteAndCommentStoriesFollowTheMainStoryAtTheEndOfTheSheet) {
    WriterSession session(kUnicodeWriter);
    RequestPlayer& player = session.player;
    player.createFiles({{"out", {}}});
    player.selectFile("out");
    ASSERT_EQ(player.send(request::kSelBeginSheet), 0);
    ASSERT_EQ(player.send(exportBeginCode(storykind::kComment), storykind::kComment), 0);
    EXPECT_EQ(player.answers.back(), -1);
    ASSERT_EQ(player.sendRun(text(u"C")), 0);
    ASSERT_EQ(player.send(exportEndCode(storykind::kComment), storykind::kComment), 0);
    ASSERT_EQ(player.send(exportBeginCode(storykind::kFootnote), storykind::kFootnote), 0);
    ASSERT_EQ(player.sendRun(text(u"F")), 0);
    ASSERT_EQ(player.send(exportEndCode(storykind::kFootnote), storykind::kFootnote), 0);
    ASSERT_EQ(player.send(exportBeginCode(storykind::kMain)), 0);
    ASSERT_EQ(player.sendRun(text(u"M")), 0);
    ASSERT_EQ(player.send(exportEndCode(storykind::kMain)), 0);
    ASSERT_EQ(player.send(request::kSelEndSheet), 0);
    EXPECT_EQ(hex(fileBytes(session.folder.file("out"))), hex(std::string("\xFF\xFEM\0F\0C\0", 8)));
}

TEST(UnicodeWriter, EachSheetFileHasItsOwnByteOrderMark) {
    WriterSession session(kUnicodeWriter);
    ASSERT_EQ(session.player.play({{"one", {text(u"1")}}, {"two", {text(u"2")}}}), 0);
    EXPECT_EQ(hex(fileBytes(session.folder.file("one"))), hex(std::string("\xFF\xFE" "1\0", 4)));
    EXPECT_EQ(hex(fileBytes(session.folder.file("two"))), hex(std::string("\xFF\xFE" "2\0", 4)));
}

}  // namespace
}  // namespace exporttest
