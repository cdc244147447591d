// A sheet's empty places in its story: a long stretch of empty places of a row is one record of their tabs
// (model/story/EmptyPlaces.h), a shorter one plain tabs, and every row ends with its paragraph end,
// whether the part writes its rows in order or not and whichever reader measures it.
#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "model/records/character/XForm.h"
#include "model/story/EmptyPlaces.h"
#include "model/story/StoryKinds.h"
#include "tests/import/spreadsheet/StoryRecordsShown.h"
#include "tests/import/wordml/WordMLImportSupport.h"

namespace emptyplaces {
namespace {

const std::string kSheetNamespace = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
const std::string kRelationshipNamespace = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

// A workbook of one sheet whose sheetData holds the rows given; prefixed, every element of the sheet
// takes the prefix "x", which sends the part to the parser instead of the byte scanner.
std::map<std::string, std::string> sheetWorkbook(const std::string& rows, bool prefixed) {
    const std::string p = prefixed ? "x:" : "";
    const std::string ns = prefixed ? "xmlns:x" : "xmlns";
    std::string data = rows;
    if (prefixed) {
        std::string withPrefix;
        for (std::size_t at = 0; at < data.size(); ++at) {
            withPrefix += data[at];
            if (data[at] != '<') continue;
            if (data[at + 1] == '/') {
                withPrefix += "/x:";
                ++at;
            } else {
                withPrefix += "x:";
            }
        }
        data = withPrefix;
    }
    return {
        {"xl/workbook.xml", "<workbook xmlns=\"" + kSheetNamespace + "\" xmlns:r=\"" + kRelationshipNamespace +
                                "\"><sheets><sheet name=\"S\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"},
        {"xl/_rels/workbook.xml.rels",
         "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
         "<Relationship Id=\"rId1\" Type=\"" + kRelationshipNamespace + "/worksheet\" Target=\"worksheets/sheet1.xml\"/>"
         "</Relationships>"},
        {"xl/worksheets/sheet1.xml", "<" + p + "worksheet " + ns + "=\"" + kSheetNamespace + "\"><" + p + "sheetData>" +
                                         data + "</" + p + "sheetData></" + p + "worksheet>"},
    };
}

std::string cell(const std::string& reference, const std::string& value) {
    return "<c r=\"" + reference + "\"><v>" + value + "</v></c>";
}
std::string row(int number, const std::string& cells) {
    return "<row r=\"" + std::to_string(number) + "\">" + cells + "</row>";
}

// The story's text as a reader of it sees it: each record as its own code, followed by the count it carries
// in brackets (the code, then "[3]"), so that a case shows where the records stand and what they stand for.
std::u16string shownStory(const storytest::LoadedStory& stored) {
    return storytest::storyWithRecords(stored, [](const XForm& form, std::u16string_view run, std::int32_t,
                                                  std::int32_t) -> std::optional<std::string> {
        const std::optional<std::int32_t> tabs = emptyPlacesOf(form, run.data(), static_cast<std::int32_t>(run.size()));
        if (!tabs) return std::nullopt;
        return std::to_string(*tabs);
    });
}

// A column's letters: 1 is "A", 27 "AA".
std::string columnLetters(int column) {
    std::string letters;
    for (; column > 0; column = (column - 1) / 26) letters.insert(letters.begin(), static_cast<char>('A' + (column - 1) % 26));
    return letters;
}
std::string at(int column, int rowNumber) {
    return columnLetters(column) + std::to_string(rowNumber);
}

// A record followed by its count, as shownStory shows it.
std::u16string record(std::int32_t tabs) {
    const std::string count = "[" + std::to_string(tabs) + "]";
    return std::u16string(1, storycode::kEmptyPlaces) + std::u16string(count.begin(), count.end());
}

class EmptyPlacesImportTest : public wordmltest::WordMLImportTest {};

TEST_F(EmptyPlacesImportTest, AStretchOfEmptyPlacesIsOneRecordOfItsTabs) {
    constexpr int least = kLeastRecordedEmptyPlaces;
    const int last = least + 3;
    const std::string farApart = row(1, cell("A1", "1") + cell(at(last, 1), "2"));
    const std::string third = row(3, cell(at(least + 1, 3), "3"));
    // Row 1 holds least + 1 tabs between its cells; row 2 is a row of nothing; row 3 has least empty
    // places before its cell and one tab after it, besides the cell's own.
    const std::u16string farApartStored =
        u"1\t" + record(least + 1) + u"2\r" + record(last - 1) + u"\r" + record(least) + u"3\t\t\r\r";
    const struct {
        const char* title;
        std::string rows;
        std::u16string stored;  // the story, each record followed by its count, with the main story's closing end
    } cases[] = {
        {"cells far apart, and a row of nothing", farApart + third, farApartStored},
        {"rows out of order", third + farApart, farApartStored},
        {"a stretch one place short stays tabs", row(1, cell("A1", "1") + cell(at(least + 1, 1), "2")),
         u"1" + std::u16string(least, u'\t') + u"2\r\r"},
        // C1 holds nothing, and is an empty cell of its own; a cell past the last column ends no stretch.
        {"cells that hold nothing",
         row(1, cell("A1", "1") + "<c r=\"C1\"/>") + row(2, cell("A2", "2") + "<c r=\"" + at(least + 10, 2) + "\"/>") +
             row(3, cell(at(least + 5, 3), "3")),
         u"1\t\t\t" + record(least + 1) + u"\r2\t" + record(least + 3) + u"\r" + record(least + 4) + u"3\r\r"},
    };
    for (const auto& c : cases) {
        for (const bool prefixed : {false, true}) {
            SCOPED_TRACE(std::string(c.title) + (prefixed ? " (parser)" : " (scanner)"));
            ASSERT_EQ(importPackage(sheetWorkbook(c.rows, prefixed), "Book.xlsx"), 0);
            const auto stored = story();
            ASSERT_NE(stored, nullptr);
            EXPECT_EQ(shownStory(*stored), c.stored);
        }
    }
}

// A sheet of the widest rows keeps the most tabs a record may stand for, and no more: a row of nothing is
// one record of them and its paragraph end, whatever the rows around it hold.
TEST_F(EmptyPlacesImportTest, ARowOfTheWidestSheetIsOneRecordAndItsEnd) {
    ASSERT_EQ(importPackage(sheetWorkbook(row(1, cell("XFD1", "1")) + row(3, cell("A3", "2")), false), "Book.xlsx"), 0);
    const auto stored = story();
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(shownStory(*stored), record(kMostEmptyPlaces) + u"1\r" + record(kMostEmptyPlaces) + u"\r2\t" +
                                       record(kMostEmptyPlaces - 1) + u"\r\r");
}

}  // namespace
}  // namespace emptyplaces
