// The plain-text writer: line structure and control codes, the one code page of the file that the
// document's languages give, characters that code page cannot hold, and the table of style runs kept
// beside the text.
#include <gtest/gtest.h>

#include <cstring>

#include "export/CTEXTExporter.h"
#include "export/CTEXTExtruder.h"
#include "export/CTEXTFormat.h"
#include "foundation/encoding/Utf8Codec.h"
#include "model/params/NamedLanguages.h"
#include "model/warnings/FileWarnings.h"
#include "model/records/character/XForm.h"
#include "model/records/paragraph/XRule.h"
#include "tests/export/EngineStandIn.h"
#include "tests/export/WriterTestSupport.h"
#include "tests/support/SurrogateCases.h"

namespace exporttest {
namespace {

const Writer kTextWriter{"Text", makeTEXTExporter, exporter::kText};
// How every left-out warning ends.
const std::string kKept = "Unicode text keeps every character";

struct TextCase {
    const char* title;
    std::vector<PlayedRun> runs;
    std::string expected;
    std::vector<std::int16_t> named = {};  // the languages the document names
};

// The head of a document that names these languages.
void nameLanguages(XParamBlock& block, const std::vector<std::int16_t>& languages) {
    for (const std::int16_t language : languages) noteNamedLanguage(block.head, language);
}

TEST(TextWriter, WritesEveryRunInTheFilesCodePageAndKeepsOnlyLineStructure) {
    const TextCase cases[] = {
        {"paragraph end becomes CR LF", {text(u"Ab\rc")}, "Ab\r\nc"},
        {"breaks become CR LF, a tab stays, an optional hyphen becomes a slash",
         {text(u"a\u0005b\u0006c\u0007d\u0008e\tf\u0012g")}, "a\r\nb\r\nc\r\nd\r\ne\tf/g"},
        {"anchors, field and note marks are dropped",
         {text(u"x\u0001\u0002\u000B\u0014\u0015\u0016\u0017\u001C\u001Fy")}, "xy"},
        {"a non-breaking hyphen stays a hyphen", {text(u"a\u0013b")}, "a-b"},
        {"a table cell's mark ends its line", {text(u"x\u0010y")}, "x\r\ny"},
        {"an empty main story gives an empty file", {}, ""},
        {"Greek in Windows-1253", {text(u"\u03B1\u03B2", 1032)}, "\xE1\xE2", {1032}},
        {"no language named: Windows-1252", {text(u"\u00E9\u20AC", 0)}, "\xE9\x80"},
        {"Japanese in Windows-932, two bytes a character", {text(u"\u3042\u3044", 1041)}, "\x82\xA0\x82\xA2", {1041}},
        {"a run's own language does not choose: the file's code page does",
         {text(u"\u0416", 1033), text(u"\u00E9\u0436", 1032)}, "\xC6\xE6", {1049}},
        {"a document that names no language: its text chooses", {text(u"a\u03B1", 1032)}, "a\xE1"},
        {"one character outside the code page is left out alone", {text(u"a\u0416b\r", 1033)}, "ab\r\n", {1033}},
    };
    for (RunDelivery delivery : {RunDelivery::asEngine, RunDelivery::converted}) {
        for (const TextCase& c : cases) {
            SCOPED_TRACE(std::string(c.title) + (delivery == RunDelivery::asEngine ? " (UTF-16)" : " (converted)"));
            // The engine hands the writer the document's text, for choosing its code page.
            const EngineStandIn engine("", c.runs);
            WriterSession session(kTextWriter, delivery);
            nameLanguages(session.player.block, c.named);
            const std::string bytes = session.writeStory(c.runs);
            EXPECT_EQ(session.result, 0);
            EXPECT_EQ(hex(bytes), hex(c.expected));
        }
    }
}

// Windows-1252 holds no character above U+FFFF and no lone half: every shape's halves are left out, and
// only they, with each case's text handed over in two runs cut at its place.
TEST(TextWriter, LeavesOutTheHalvesOfEverySurrogateShape) {
    for (RunDelivery delivery : {RunDelivery::asEngine, RunDelivery::converted}) {
        for (const testsupport::SurrogateCase& c : testsupport::kSurrogateCases) {
            SCOPED_TRACE(std::string(c.what) + (delivery == RunDelivery::asEngine ? " (UTF-16)" : " (converted)"));
            std::string expected;
            switch (c.shape) {
            case testsupport::SurrogateShape::pair:
            case testsupport::SurrogateShape::loneHigh:
            case testsupport::SurrogateShape::loneLow:
            case testsupport::SurrogateShape::reversedHalves:
            case testsupport::SurrogateShape::pairAcrossACut: expected = "xy"; break;
            case testsupport::SurrogateShape::highAtTheEnd: expected = "x"; break;
            }
            const auto [before, after] = testsupport::piecesOf(c);
            WriterSession session(kTextWriter, delivery);
            const std::string bytes = session.writeStory({text(before), text(after)});
            EXPECT_EQ(session.result, 0);
            EXPECT_EQ(hex(bytes), hex(expected));
        }
    }
}

// The Symbol font's codes become the characters the font shows before the run goes into the file's code
// page (here that of the run's language, which the document names); a character the code page lacks is
// left out. No other font's text changes.
TEST(TextWriter, WritesTextInTheSymbolFontAsTheCharactersItShows) {
    const FontCase cases[] = {
        {"the bullet and the multiplication sign from their codes", "Symbol", 2, u"\u00B7 2\u00B43", 1033, 0,
         "\x95 2\xD7" "3"},
        {"Greek letters typed in the font, in a Greek run", "Symbol", 0, u"abgW", 1032, 0, "\xE1\xE2\xE3\xD9"},
        {"codes in their private-use form", "Symbol", 2, u"\uF0B7\uF0D2\uF0E4", 1033, 0, "\x95\xAE\x99"},
        {"the font's name in any letter case", "SYMBOL", 2, u"\u00B1\u00B0", 1033, 0, "\xB1\xB0"},
        {"the double arrow, which Windows-1252 lacks, is left out", "Symbol", 2, u"1\u00DE2", 1033, 0, "12"},
        {"control codes stay codes", "Symbol", 0, u"\u00B7\t\u00B7\r", 1033, 0, "\x95\t\x95\r\n"},
        {"a field's result; its instruction's escaped brace still escapes", "Symbol", 2, u"QUOTE \"\\{\"{\u00B7",
         1033, 20, "\x95"},
        {"the same codes in another font are written as they are", "Arial", 0, u"\u00B7\u00DE", 1033, 0, "\xB7\xDE"},
        {"another symbol font draws other pictures: its codes are written as they are", "Wingdings", 2, u"\u00DE",
         1033, 0, "\xDE"},
    };
    for (const FontCase& c : cases) {
        SCOPED_TRACE(c.title);
        WriterSession session(kTextWriter);
        nameLanguages(session.player.block, {c.language});
        const std::string bytes = writeInFont(session, c);
        EXPECT_EQ(session.result, 0);
        EXPECT_EQ(hex(bytes), hex(c.expected));
    }
}

// A control code is found wherever it stands in a long run: at each place before, inside and after the
// stretches of eight bytes the text is searched by, among letters above 0x7F and spaces, just above the codes.
TEST(TextWriter, FindsEveryControlCodeWhereverItStandsInALongRun) {
    const std::u16string letters = u"abc defg\u00E9\u00FF\u00A0 ijklmnopqrstuvwxyz 0123456789 ABCDE";
    const std::string letterBytes = "abc defg\xE9\xFF\xA0 ijklmnopqrstuvwxyz 0123456789 ABCDE";
    const struct {
        char16_t code;
        std::string written;
    } codes[] = {{u'\r', "\r\n"}, {u'\t', "\t"}, {u'\u0012', "/"}, {u'\u0001', ""}, {u'\u001F', ""}};
    for (const auto& c : codes) {
        for (std::size_t at = 0; at <= letters.size(); ++at) {
            SCOPED_TRACE("code " + std::to_string(c.code) + " at " + std::to_string(at));
            WriterSession session(kTextWriter);
            nameLanguages(session.player.block, {1033});
            const std::string bytes =
                session.writeStory({text(letters.substr(0, at) + c.code + letters.substr(at), 1033)});
            EXPECT_EQ(session.result, 0);
            EXPECT_EQ(hex(bytes), hex(letterBytes.substr(0, at) + c.written + letterBytes.substr(at)));
        }
    }
}

// Runs in the Symbol font and in others, one after another, each shown by its own font: the Symbol font
// known by more than one id, and the same codes in another font between them.
TEST(TextWriter, EachRunIsShownInItsOwnFontWhateverTheRunBeforeIt) {
    WriterSession session(kTextWriter);
    nameLanguages(session.player.block, {1033});
    const std::int16_t symbol = addFont(session.player, "Symbol", 2);
    const std::int16_t arial = addFont(session.player, "Arial");
    const std::int16_t symbolAgain = addFont(session.player, "symbol", 2);
    const std::u16string codes = u"\u00B7\u00B4";  // the bullet and the multiplication sign in the Symbol font
    const std::string bytes =
        session.writeStory({fontRun(codes, symbol), fontRun(codes, symbol), fontRun(codes, arial),
                            fontRun(codes, symbolAgain), fontRun(codes, arial), text(codes)});
    EXPECT_EQ(session.result, 0);
    EXPECT_EQ(hex(bytes), hex("\x95\xD7\x95\xD7\xB7\xB4\x95\xD7\xB7\xB4\xB7\xB4"));
}

TEST(TextWriter, EveryHandledRequestAnswersYes) {
    WriterSession session(kTextWriter);
    session.writeStory({text(u"a\r"), text(u"b")});
    for (std::int16_t answer : session.player.answers) EXPECT_EQ(answer, -1);
}

// The start of each style element, read from the table the extruder keeps.
std::vector<std::int32_t> styleStarts(const CTEXTFormat& format) {
    std::vector<std::int32_t> starts;
    for (std::int32_t index = 0; index < format.getCount(); ++index) {
        std::int32_t start = 0;
        std::memcpy(&start, format.getTable() + 2 + CTEXTFormat::kElementBytes * index, sizeof start);
        starts.push_back(start);
    }
    return starts;
}

TEST(TextWriter, StyleRunsStartAtByteOffsetsOfTheText) {
    XRule rule;
    initXRule(&rule);
    XForm form;
    initXForm(&form);
    std::int64_t byteCount = -1;
    CTEXTExtruder extruder(nullptr, &byteCount);
    EXPECT_EQ(byteCount, 0);

    const auto put = [&](const char* bytes, std::int16_t size) {
        form.txtSize = size;
        extruder.writeRun(reinterpret_cast<const std::uint8_t*>(bytes), static_cast<std::int32_t>(std::strlen(bytes)),
                          form, rule);
    };
    put("ab\r", 240);  // a, b, CR, LF: 4 bytes
    put("cd", 240);    // the same style: no new element
    put("\x01" "e", 200);  // an anchor: dropped
    put("f", 240);
    ASSERT_NE(extruder.styleTable(), nullptr);
    EXPECT_EQ(styleStarts(*extruder.styleTable()), (std::vector<std::int32_t>{0, 6, 7}));
    EXPECT_EQ(byteCount, 8);

    // Element of the 20-point style: height 16, ascent 12, face in the high byte, size in points.
    const std::uint8_t* element = extruder.styleTable()->getTable() + 2 + CTEXTFormat::kElementBytes;
    std::int16_t fields[5];
    std::memcpy(fields, element + 4, sizeof fields);
    EXPECT_EQ(fields[0], 16);
    EXPECT_EQ(fields[1], 12);
    EXPECT_EQ(fields[4], 20);
}

// The table grows as styles come, every element kept where it was written, up to the most its 16-bit
// count can tell: styles past that stay in the last element.
TEST(TextWriter, StyleTableKeepsEveryElementAsItGrowsUpToItsLargestCount) {
    CTEXTFormat format;
    TextStyleKey key{};
    std::vector<std::int32_t> expectedStarts;
    for (std::int32_t style = 1; style <= CTEXTFormat::kMaxElements + 3; ++style) {
        key.size = static_cast<std::int16_t>(style);
        ASSERT_TRUE(format.isNewStyle(key));
        format.addStyle(key, style);
        if (style <= CTEXTFormat::kMaxElements) expectedStarts.push_back(style);
        ASSERT_GE(format.getCapacity(), 2 + CTEXTFormat::kElementBytes * format.getCount());
    }
    std::int16_t count = 0;
    std::memcpy(&count, format.getTable(), sizeof count);
    EXPECT_EQ(count, CTEXTFormat::kMaxElements);
    EXPECT_EQ(styleStarts(format), expectedStarts);
    // The last element is the last style kept, whole: its size in points from tenths.
    std::int16_t size = 0;
    std::memcpy(&size, format.getTable() + 2 + CTEXTFormat::kElementBytes * (count - 1) + 12, sizeof size);
    EXPECT_EQ(size, CTEXTFormat::kMaxElements / 10);
}

// What the file's code page left out is the document's warning, handed over with its end: how many
// characters (a surrogate pair is one), and the first with its paragraph, or its sheet and cell, and that
// Unicode text keeps them. Text that the code page holds gives none.
TEST(TextWriter, TellsWhatTheFilesCodePageLeftOutAndWhereTheFirstStood) {
    const struct {
        const char* title;
        std::string sheet;  // empty: a document
        std::vector<PlayedRun> runs;
        std::string warning;  // empty: none
    } cases[] = {
        {"every character held", "", {text(u"a\u00E9\r"), text(u"\u20AC")}, ""},
        {"one in the second paragraph", "", {text(u"one\rtwo \u0416\r")},
         "a character that the code page of the text lacks was left out: U+0416 \"\u0416\" in paragraph 2; " + kKept},
        {"several over runs, a pair counted once", "", {text(u"a\r"), text(u"\u0416\u0436"), text(u"\U0001F600\r")},
         "3 characters that the code page of the text lacks were left out, the first of them U+0416 \"\u0416\" in "
         "paragraph 2; " + kKept},
        {"a character beyond the first plane", "", {text(u"\U0001F600")},
         "a character that the code page of the text lacks was left out: U+1F600 \"\U0001F600\" in paragraph 1; " + kKept},
        {"a direction mark, escaped as a file name's would be, so the message keeps its order", "",
         {text(u"x\u202C")},
         "a character that the code page of the text lacks was left out: U+202C \"\\u202C\" in paragraph 1; " + kKept},
        {"a lone surrogate, shown as the replacement character", "", {text(u"x\xD800")},
         "a character that the code page of the text lacks was left out: U+D800 \"\uFFFD\" in paragraph 1; " + kKept},
        {"a sheet's cell: tabs end cells, paragraph ends rows", "Q1", {text(u"a\tb\r"), text(u"c\t\t"), text(u"d\u0416\r")},
         "a character that the code page of the text lacks was left out: U+0416 \"\u0416\" in the sheet \"Q1\" at C2; " + kKept},
        {"a cell's own tab is no column and nothing left out", "Q1",
         {text(u"a\u0004b\t"), anchorRun(storycode::kCellTab), text(u"\u0416\r")},
         "a character that the code page of the text lacks was left out: U+0416 \"\u0416\" in the sheet \"Q1\" at B1; " + kKept},
        {"tabs after a run's last paragraph end stand in the row it leaves", "Q1",
         {text(u"a\tb\rc\rd\te\tf"), text(u"\u0416")},
         "a character that the code page of the text lacks was left out: U+0416 \"\u0416\" in the sheet \"Q1\" at C3; " + kKept},
        {"codes deep in long runs", "Q1",
         {text(u"the first cell of the row\tthe second one\rnext row, first cell\t"), text(u"more text than a block \u0416")},
         "a character that the code page of the text lacks was left out: U+0416 \"\u0416\" in the sheet \"Q1\" at B2; " + kKept},
        {"paragraph ends deep in a long run", "",
         {text(u"The first paragraph's text\rand the second's\r\tthe third, with a tab \u0416")},
         "a character that the code page of the text lacks was left out: U+0416 \"\u0416\" in paragraph 3; " + kKept},
        {"a cell past Z", "Q1", {text(std::u16string(27, u'\t') + u"\u0416")},
         "a character that the code page of the text lacks was left out: U+0416 \"\u0416\" in the sheet \"Q1\" at AB1; " + kKept},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        const std::unique_ptr<EngineStandIn> engine = c.sheet.empty() ? nullptr : std::make_unique<EngineStandIn>(c.sheet);
        WriterSession session(kTextWriter);
        session.writeStory(c.runs);
        EXPECT_EQ(session.result, 0);
        const FileWarnings* warnings = session.player.block.warnings;
        EXPECT_EQ(warnings != nullptr ? utf16ToUtf8String(warnings->told()) : std::string(), c.warning);
    }
}

// Each sheet counts its cells from A1; the first character left out is told, with its own sheet.
TEST(TextWriter, TheFirstCharacterLeftOutIsToldWithItsSheet) {
    EngineStandIn engine("Totals");
    WriterSession session(kTextWriter);
    session.player.createFiles({{"one", {}}, {"two", {}}});
    const std::int32_t result = session.player.sendDocument(
        {{"one", {text(u"a\tb\rc\r")}}, {"two", {text(u"x\t\u0416\u0436\r")}}});
    EXPECT_EQ(result, 0);
    ASSERT_NE(session.player.block.warnings, nullptr);
    EXPECT_EQ(utf16ToUtf8String(session.player.block.warnings->told()),
              "2 characters that the code page of the text lacks were left out, the first of them U+0416 \"\u0416\" in "
              "the sheet \"Totals\" at B1; " + kKept);
}

// Each case's runs written by the text writer, handed over as the engine hands them (UTF-16) and converted
// first: the bytes the case expects, either way. A case has a title, a sheet name (empty: a document), its
// runs and the bytes expected.
// One case of what the writer makes of played runs, for a sheet (its name) or a document (no name).
struct TextSheetCase {
    const char* title;
    std::string sheet;  // empty: a document
    std::vector<PlayedRun> runs;
    std::string expected;
};

template <typename Cases>
void expectWrittenEitherWay(const Cases& cases) {
    for (RunDelivery delivery : {RunDelivery::asEngine, RunDelivery::converted}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.title) + (delivery == RunDelivery::asEngine ? " (UTF-16)" : " (converted)"));
            const EngineStandIn engine(c.sheet, c.runs);
            WriterSession session(kTextWriter, delivery);
            const std::string bytes = session.writeStory(c.runs);
            EXPECT_EQ(session.result, 0);
            EXPECT_EQ(hex(bytes), hex(c.expected));
        }
    }
}

// A workbook's sheet is tab-separated text in the code page that writes the most of its cells: a cell
// holding a line end, a double quote or a tab of its own goes between double quotes, its quotes doubled,
// its line ends a bare LF and its tabs a tab, as spreadsheet programs write it; every other cell, and
// every document, as it stands.
TEST(TextWriter, WritesAWorkbooksSheetAsTabSeparatedTextQuotingTheCellsThatNeedIt) {
    const TextSheetCase cases[] = {
        {"plain cells as they stand", "S", {text(u"a\tb c\r1\t\r")}, "a\tb c\r\n1\t\r\n"},
        {"a line end stays inside its quoted cell", "S", {text(u"a\tb\u0005c\td\r")}, "a\t\"b\nc\"\td\r\n"},
        {"a quote is doubled inside the cell's quotes", "S", {text(u"say \"hi\"\tx\r")},
         "\"say \"\"hi\"\"\"\tx\r\n"},
        {"a cell of several runs is quoted whole", "S", {text(u"ab"), text(u"c\"d"), text(u"e\tf\r")},
         "\"abc\"\"de\"\tf\r\n"},
        {"the last cell of a sheet without its row end", "S", {text(u"x\t"), text(u"y\u0005z")}, "x\t\"y\nz\""},
        {"a row's last cell quoted before its row end", "S", {text(u"\"\r\"\r")}, "\"\"\"\"\r\n\"\"\"\"\r\n"},
        {"an anchor in a quoted cell is dropped", "S", {text(u"a\u0001\u0005b\r")}, "\"a\nb\"\r\n"},
        // The engine hands the cell's own tab over as an anchor run of one unit, between the cell's text.
        {"a cell's own tab is a tab inside its quoted cell", "S",
         {text(u"before\tHello\u0005World"), anchorRun(storycode::kCellTab), text(u"!\tafter\r"), text(u"1\t2\t3\r")},
         "before\t\"Hello\nWorld\t!\"\tafter\r\n1\t2\t3\r\n"},
        {"a cell of its own tab only", "S", {anchorRun(storycode::kCellTab), text(u"\tx\r")}, "\"\t\"\tx\r\n"},
        {"a cell's tab beside a doubled quote", "S", {text(u"say \"hi\"\u0004there\r")},
         "\"say \"\"hi\"\"\tthere\"\r\n"},
        {"a cell's tab in the last cell of a sheet without its row end", "S", {text(u"x\ty\u0004")}, "x\t\"y\t\""},
        {"a document's quotes and line breaks as they stand, the cell's tab code dropped", "",
         {text(u"a\"b\u0005c\td\u0004e\r")}, "a\"b\r\nc\tde\r\n"},
        {"a Russian workbook in Windows-1251", "S", {text(u"\u0414\u0430\t\"\u043d\u0435\u0442\"\r")},
         "\xC4\xE0\t\"\"\"\xED\xE5\xF2\"\"\"\r\n"},
        {"a Greek workbook in Windows-1253", "S", {text(u"\u0391\u03b8\u03ae\u03bd\u03b1\u0005\u03b1\r")},
         "\"\xC1\xE8\xDE\xED\xE1\n\xE1\"\r\n"},
        {"a Japanese workbook in Shift-JIS", "S", {text(u"\u6771\u4eac\t\uff76\r")}, "\x93\x8C\x8B\x9E\t\xB6\r\n"},
        {"a Japanese document that names no language, in a code page chosen as a workbook's", "",
         {text(u"\u6771\u4eac\uff76x\r")}, "\x93\x8C\x8B\x9E\xB6x\r\n"},
    };
    expectWrittenEitherWay(cases);
}

// A control character that the story keeps as an escaped unit is written as the byte it is, in a cell or
// a document, where the text around it shows: it asks for no quotes and is never read as the story code
// that shares its value. The code itself, come as text, is dropped as the story's codes are.
TEST(TextWriter, WritesEscapedUnitsAsTheCharactersTheyStandFor) {
    const std::u16string every = everyEscapedCharacter();
    const std::string everyByte(every.begin(), every.end());
    const TextSheetCase cases[] = {
        {"every character in a cell that needs no quotes", "S", withEscapedUnits(u"a", every, u"b\tc\r"),
         "a" + everyByte + "b\tc\r\n"},
        {"in a quoted cell", "S", withEscapedUnits(u"say \"hi\"", u"\u000B", u"\u0005x\r"),
         "\"say \"\"hi\"\"\x0B\nx\"\r\n"},
        {"an escaped code kept, the code come as text dropped", "S", withEscapedUnits(u"x\u001C", u"\u001C", u"\r"),
         "x\x1C\r\n"},
        {"a record of a tab or CR stands for nothing", "S", withEscapedUnits(u"a", u"\t\r", u"b\r"), "ab\r\n"},
        {"every character in a document", "", withEscapedUnits(u"a", every, u"b\r"), "a" + everyByte + "b\r\n"},
        {"in a field's result, not in its instruction", "",
         {text(u"\u0014"), escapedUnit(0x0B), text(u"LINK\u0015r"), escapedUnit(0x0C), text(u"\u0016\r")},
         "r\x0C\r\n"},
    };
    expectWrittenEitherWay(cases);
}

// A quoted cell's quotes and doubled quotes stand in the text: each run's style starts at its own bytes,
// the cell's first run at its opening quote.
TEST(TextWriter, StyleRunsOfAQuotedCellStartAtTheirBytes) {
    XRule rule;
    initXRule(&rule);
    XForm form;
    initXForm(&form);
    std::int64_t byteCount = -1;
    CTEXTExtruder extruder(nullptr, &byteCount, TextLayout::kSheet);
    const auto put = [&](const char* bytes, std::int16_t size) {
        form.txtSize = size;
        extruder.writeRun(reinterpret_cast<const std::uint8_t*>(bytes), static_cast<std::int32_t>(std::strlen(bytes)),
                          form, rule);
    };
    put("ab\t", 240);  // a, b, tab: 3 bytes
    put("\"c", 200);   // the opening quote, the doubled quote, c: 4 bytes
    put("d\x05", 240); // d, LF
    put("e\t", 200);   // e, the closing quote, tab
    ASSERT_NE(extruder.styleTable(), nullptr);
    EXPECT_EQ(styleStarts(*extruder.styleTable()), (std::vector<std::int32_t>{0, 3, 7, 9}));
    EXPECT_EQ(byteCount, 12);
}

}  // namespace
}  // namespace exporttest
