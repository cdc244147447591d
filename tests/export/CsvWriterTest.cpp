// The CSV writer: fields, quoting and rows from the cells of a spreadsheet story, UTF-8 text in every
// script, the story's anchors left out and the cell's own control characters and tabs kept, long cells,
// and each sheet in a file of its own.
#include <gtest/gtest.h>

#include "engine/translators/TranslatorRequest.h"
#include "export/CCSVExporter.h"
#include "foundation/FailureCode.h"
#include "foundation/StopPoll.h"
#include "tests/export/WriterTestSupport.h"
#include "tests/support/SurrogateCases.h"
#include "tests/support/EveryPollAsks.h"

namespace exporttest {
namespace {

const Writer kCsvWriter{"CSV", makeCSVExporter, exporter::kCSV};

// Each case's runs written by the CSV writer: the bytes the case expects.
template <typename Cases>
void expectWritten(const Cases& cases) {
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        WriterSession session(kCsvWriter);
        const std::string bytes = session.writeStory(c.runs);
        EXPECT_EQ(session.result, 0);
        EXPECT_EQ(hex(bytes), hex(c.expected));
    }
}

struct CsvCase {
    const char* title;
    std::vector<PlayedRun> runs;
    std::string expected;
};

TEST(CsvWriter, QuotesEachCellAndEndsRowsWithCrLf) {
    const CsvCase cases[] = {
        {"two cells of a row", {text(u"a\tb\r")}, "\"a\",\"b\"\r\n"},
        {"an empty cell between two", {text(u"a\t\tb\r")}, "\"a\",\"\",\"b\"\r\n"},
        {"an empty row between two", {text(u"a\r"), text(u"\r"), text(u"b\r")}, "\"a\"\r\n\"\"\r\n\"b\"\r\n"},
        // The engine hands over no closing paragraph end: a last row of one empty cell is a row.
        {"an empty last row", {text(u"a\r"), text(u"\r")}, "\"a\"\r\n\"\"\r\n"},
        {"a last row whose last cell is empty", {text(u"a\t\r")}, "\"a\",\"\"\r\n"},
        {"a quote inside a cell is doubled", {text(u"x\"y\r")}, "\"x\"\"y\"\r\n"},
        {"a comma stays inside its field", {text(u"1,5\t2\r")}, "\"1,5\",\"2\"\r\n"},
        {"a line break stays inside its field as LF", {text(u"a\u0005b\r")}, "\"a\nb\"\r\n"},
        {"a cell of line ends only", {text(u"\u0005\u0005\tx\r")}, "\"\n\n\",\"x\"\r\n"},
        // The engine hands the cell's own tab over as an anchor run of one unit, between the cell's text.
        {"a cell's own tab is a tab inside its field", {text(u"a\tHello\u0005World"), anchorRun(storycode::kCellTab),
                                                       text(u"!\tb\r")},
         "\"a\",\"Hello\nWorld\t!\",\"b\"\r\n"},
        {"a cell of its own tab only", {anchorRun(storycode::kCellTab), text(u"\t"), anchorRun(storycode::kCellTab),
                                        text(u"\r")},
         "\"\t\",\"\t\"\r\n"},
        {"a cell's tab beside a quote", {text(u"say \"hi\"\u0004there\r")}, "\"say \"\"hi\"\"\tthere\"\r\n"},
        {"optional hyphen gives a slash, non-breaking hyphen nothing", {text(u"a\u0012b\u0013c\r")}, "\"a/bc\"\r\n"},
        {"a cell beginning with an anchor still opens its field", {text(u"\u0010x\r")}, "\"x\"\r\n"},
        {"a cell in two runs is one field", {text(u"ab"), text(u"c\td\r")}, "\"abc\",\"d\"\r\n"},
        {"e acute in UTF-8", {text(u"\u00E9\r")}, "\"\xC3\xA9\"\r\n"},
        {"Cyrillic and a character beyond the basic plane", {text(u"a\u0416b\tc\U0001F600\r")},
         "\"a\xD0\x96" "b\",\"c\xF0\x9F\x98\x80\"\r\n"},
        {"units 28 to 31 are the cell's own and stay", {text(u"a\u001C\u001D\u001E\u001Fb\r")},
         "\"a\x1C\x1D\x1E\x1F" "b\"\r\n"},
        {"a run of length 0 writes nothing", {text(u"")}, ""},
        {"a story ending inside a field closes it", {text(u"a\tb")}, "\"a\",\"b\""},
    };
    expectWritten(cases);
}

std::string bytesOf(const std::u16string& controls) {
    return std::string(controls.begin(), controls.end());
}

// A control character of a cell that the story keeps as an escaped unit is a character of its field as it
// stands, whatever story code or run kind shares its value; a record that carries no such character (a
// damaged storage) stands for nothing and splits no field or row.
TEST(CsvWriter, WritesEscapedUnitsAsTheCellsOwnCharacters) {
    const CsvCase cases[] = {
        {"every character an escape carries", withEscapedUnits(u"a", everyEscapedCharacter(), u"b\r"),
         "\"a" + bytesOf(everyEscapedCharacter()) + "b\"\r\n"},
        {"values of a cell's tab, a line break and run kinds",
         withEscapedUnits(u"x", u"\u0004\u0005\u001C\u001D\u0014", u"\ty\r"), "\"x\x04\x05\x1C\x1D\x14\",\"y\"\r\n"},
        {"a cell of an escaped unit alone is a field", {escapedUnit(0x0B), text(u"\t"), escapedUnit(0x0C), text(u"\r")},
         "\"\x0B\",\"\x0C\"\r\n"},
        {"a record of a tab, a line end, NUL or a letter stands for nothing",
         withEscapedUnits(u"a", std::u16string(u"\t\r\n\0A", 5), u"b\r"), "\"ab\"\r\n"},
    };
    expectWritten(cases);
}

// A pair is one character in UTF-8; a lone half is no character and is left out alone. Each run is
// written on its own: halves that two runs hold apart (the engine cuts no pair, but a document may) are
// two lone halves.
TEST(CsvWriter, WritesPairsAndLeavesOutLoneHalves) {
    for (const testsupport::SurrogateCase& c : testsupport::kSurrogateCases) {
        SCOPED_TRACE(c.what);
        std::string cell;
        switch (c.shape) {
        case testsupport::SurrogateShape::pair: cell = "x\xF0\x9F\x98\x80y"; break;
        case testsupport::SurrogateShape::loneHigh:
        case testsupport::SurrogateShape::loneLow:
        case testsupport::SurrogateShape::reversedHalves:
        case testsupport::SurrogateShape::pairAcrossACut: cell = "xy"; break;
        case testsupport::SurrogateShape::highAtTheEnd: cell = "x"; break;
        }
        const auto [before, after] = testsupport::piecesOf(c);
        WriterSession session(kCsvWriter);
        const std::string bytes = session.writeStory({text(before), text(after + u"\r")});
        EXPECT_EQ(session.result, 0);
        EXPECT_EQ(hex(bytes), hex("\"" + cell + "\"\r\n"));
    }
}

TEST(CsvWriter, LongCellIsWrittenWholeAndTheNextCellKeepsItsPlace) {
    WriterSession session(kCsvWriter);
    const std::u16string longCell(20000, u'\u00E9');
    const std::string bytes = session.writeStory({text(longCell + u"\tnext\r"), text(u"row two\r")});
    EXPECT_EQ(session.result, 0);
    std::string expected(1, '"');
    for (int i = 0; i < 20000; ++i) expected.append("\xC3\xA9");
    expected.append("\",\"next\"\r\n\"row two\"\r\n");
    EXPECT_EQ(bytes, expected);
}

TEST(CsvWriter, ARunGivesTheSameBytesWholeOrUnitByUnit) {
    // The densest output the writer knows: quotes doubled in new fields, empty rows waiting behind
    // paragraph ends, breaks, a cell's own tabs and anchors, beside plain text and UTF-8.
    const std::u16string pattern = u"\"\r\r\"\t\r\r\r\t\"\"\u0005\r\u0010\t\u00E9x\r\u0012\"\r\u0004\t\u0004y\r";
    std::u16string dense;
    for (int repeat = 0; repeat < 500; ++repeat) dense += pattern;
    // And plain stretches of every length up to two words, each ended by a byte that is not plain.
    const std::u16string enders = u"\"\t\u0010\u001B\r\u001C\u00E9\u0005\u0004";
    for (std::size_t length = 0; length <= 17; ++length)
        for (const char16_t ender : enders) dense += std::u16string(length, u'p') + ender;

    WriterSession whole(kCsvWriter);
    const std::string wholeBytes = whole.writeStory({text(dense)});
    std::vector<PlayedRun> units;
    for (char16_t unit : dense) units.push_back(text(std::u16string(1, unit)));
    WriterSession single(kCsvWriter);
    const std::string singleBytes = single.writeStory(units);

    EXPECT_EQ(whole.result, 0);
    EXPECT_EQ(single.result, 0);
    const std::string start = "\"\"\"\"\r\n\"\"\r\n\"\"\"\",";
    EXPECT_EQ(hex(wholeBytes.substr(0, start.size())), hex(start));
    EXPECT_EQ(wholeBytes, singleBytes);
}

TEST(CsvWriter, EachSheetStartsWithNoFieldOpen) {
    WriterSession session(kCsvWriter);
    ASSERT_EQ(session.player.play({{"one.csv", {text(u"a\tb")}}, {"two.csv", {text(u"c\r")}}}), 0);
    EXPECT_EQ(fileBytes(session.folder.file("one.csv")), "\"a\",\"b\"");
    EXPECT_EQ(fileBytes(session.folder.file("two.csv")), "\"c\"\r\n");
}

// A sheet's CSV may run to hundreds of megabytes: Stop is asked for by the bytes the runs give, once every
// 64 KiB of them, so three runs of 30,000 bytes ask once, at the third; a Stop answered there ends the
// sheet quietly.
TEST(CsvWriter, StopIsAskedEvery64KiBOfRunsAndEndsTheSheet) {
    const std::vector<PlayedRun> runs(3, text(std::u16string(30000, u'x')));
    for (const bool stop : {false, true}) {
        SCOPED_TRACE(stop ? "Stop answered" : "no Stop");
        int asked = 0;
        const testsupport::EveryPollAsks everyPollAsks;
        const StopPollScope scope(
            [&] {
                ++asked;
                return stop;
            });
        WriterSession session(kCsvWriter);
        session.writeStory(runs);
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(session.result, stop ? dispatchResultOf(result::kStopQuietly) : 0);
    }
}

}  // namespace
}  // namespace exporttest
