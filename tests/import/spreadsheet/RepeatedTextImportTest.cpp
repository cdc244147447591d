// A sheet's long texts in its story: a later showing of a long text the story holds already is one record
// of the first showing's range (model/story/RepeatedText.h), and the cell's separator stays after it; a
// short text, one holding escaped units, and one shown in other fonts or as other text stay text.
#include <map>
#include <optional>
#include <string>

#include "model/records/character/XForm.h"
#include "model/story/RepeatedText.h"
#include "model/story/StoryKinds.h"
#include "tests/import/spreadsheet/StoryRecordsShown.h"
#include "tests/import/wordml/WordMLImportSupport.h"

namespace repeatedtext {
namespace {

const std::string kMain = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
const std::string kRel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

// Format 1 shows its cells bold; format 2 has the default font but shows text through a section.
const std::string kStyles =
    "<styleSheet xmlns=\"" + kMain + "\"><numFmts><numFmt numFmtId=\"164\" formatCode=\"&quot;x&quot;@\"/></numFmts>"
    "<fonts><font><sz val=\"11\"/></font><font><b/><sz val=\"11\"/></font></fonts><cellXfs>"
    "<xf numFmtId=\"0\" fontId=\"0\"/><xf numFmtId=\"0\" fontId=\"1\"/><xf numFmtId=\"164\" fontId=\"0\"/>"
    "</cellXfs></styleSheet>";

std::map<std::string, std::string> sheetWorkbook(const std::string& rows, const std::string& strings) {
    return {
        {"xl/workbook.xml", "<workbook xmlns=\"" + kMain + "\" xmlns:r=\"" + kRel +
                                "\"><sheets><sheet name=\"S\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"},
        {"xl/_rels/workbook.xml.rels",
         "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
         "<Relationship Id=\"rId1\" Type=\"" + kRel + "/worksheet\" Target=\"worksheets/sheet1.xml\"/>"
         "</Relationships>"},
        {"xl/styles.xml", kStyles},
        {"xl/sharedStrings.xml", "<sst xmlns=\"" + kMain + "\">" + strings + "</sst>"},
        {"xl/worksheets/sheet1.xml", "<worksheet xmlns=\"" + kMain + "\"><sheetData>" + rows + "</sheetData></worksheet>"},
    };
}

// A cell at the reference showing shared string `index` in format `style`.
std::string shared(const std::string& reference, int index, int style = 0) {
    return "<c r=\"" + reference + "\" s=\"" + std::to_string(style) + "\" t=\"s\"><v>" + std::to_string(index) + "</v></c>";
}
std::string inlineText(const std::string& reference, const std::string& text) {
    return "<c r=\"" + reference + "\" t=\"inlineStr\"><is><t>" + text + "</t></is></c>";
}
std::string row(int number, const std::string& cells) {
    return "<row r=\"" + std::to_string(number) + "\">" + cells + "</row>";
}

// The story's text as a reader of it sees it: each record as its code followed by the range it names in
// brackets ("[0,4100]"), so that a case shows where the records stand and what they name.
std::u16string shownStory(const storytest::LoadedStory& stored) {
    return storytest::storyWithRecords(stored, [](const XForm& form, std::u16string_view run, std::int32_t start,
                                                  std::int32_t size) -> std::optional<std::string> {
        const std::optional<RepeatedRange> range =
            repeatedTextOf(form, run.data(), static_cast<std::int32_t>(run.size()), start, size);
        if (!range) return std::nullopt;
        return std::to_string(range->start) + "," + std::to_string(range->length);
    });
}

std::u16string record(std::int32_t start, std::int32_t length) {
    const std::string named = "[" + std::to_string(start) + "," + std::to_string(length) + "]";
    return std::u16string(1, storycode::kRepeatedText) + std::u16string(named.begin(), named.end());
}

std::u16string widened(const std::string& text) { return std::u16string(text.begin(), text.end()); }

class RepeatedTextImportTest : public wordmltest::WordMLImportTest {};

TEST_F(RepeatedTextImportTest, ALaterShowingOfALongTextIsOneRecordOfTheFirst) {
    const std::string longText(kLeastRepeatedUnits, 'x');
    const std::u16string longStored = widened(longText);
    const auto n = static_cast<std::int32_t>(longText.size());
    const std::string shortText(kLeastRepeatedUnits - 1, 's');
    // String 0 is long, 1 one unit too short, 2 long with a control character, escaped in the story, 3 a
    // rich text of two runs, one bold, with a line break, 4 the same text as 0.
    const std::string strings = "<si><t>" + longText + "</t></si><si><t>" + shortText + "</t></si><si><t>" + longText +
                                "_x0001_</t></si><si><r><t>ab&#10;c</t></r><r><rPr><b/></rPr><t>" + longText +
                                "</t></r></si><si><t>" + longText + "</t></si>";
    const std::u16string richStored = u"ab\u0005c" + longStored;
    const struct {
        const char* title;
        std::string rows;
        std::u16string stored;  // the story, each record followed by its range, with the main story's closing end
    } cases[] = {
        {"a shared string shown in three cells, the last of a row and then inside one",
         row(1, shared("A1", 0)) + row(2, shared("A2", 0) + shared("B2", 0)),
         longStored + u"\t\r" + record(0, n) + u"\t" + record(0, n) + u"\r\r"},
        {"a text one unit too short stays text", row(1, shared("A1", 1)) + row(2, shared("A2", 1)),
         widened(shortText) + u"\r" + widened(shortText) + u"\r\r"},
        {"a text holding an escaped unit stays text", row(1, shared("A1", 2)) + row(2, shared("A2", 2)),
         longStored + u"\u001C\r" + longStored + u"\u001C\r\r"},
        // The bold showing is remembered in its turn: the last cell names it.
        {"a showing in another font stays text",
         row(1, shared("A1", 0)) + row(2, shared("A2", 0, 1)) + row(3, shared("A3", 0, 1)),
         longStored + u"\r" + longStored + u"\r" + record(n + 1, n) + u"\r\r"},
        {"a rich text keeps its runs and line break in the range it names",
         row(1, inlineText("A1", "1") + shared("B1", 3)) + row(2, shared("A2", 3)),
         u"1\t" + richStored + u"\r" + record(2, static_cast<std::int32_t>(richStored.size())) + u"\t\r\r"},
        // String 4 is another index, and a format's text section shows the string as other text.
        {"another string of the same text, and the string through a text section, stay text",
         row(1, shared("A1", 0) + shared("B1", 4) + shared("C1", 0, 2)),
         longStored + u"\t" + longStored + u"\tx" + longStored + u"\r\r"},
        {"an inline string shown again, and after another text",
         row(1, inlineText("A1", longText) + inlineText("B1", longText) + inlineText("C1", "short") +
                    inlineText("D1", longText) + inlineText("E1", longText + "y") + inlineText("F1", longText)),
         longStored + u"\t" + record(0, n) + u"\tshort\t" + record(0, n) + u"\t" + longStored + u"y\t" + longStored +
             u"\r\r"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        ASSERT_EQ(importPackage(sheetWorkbook(c.rows, strings), "Book.xlsx"), 0);
        const auto stored = story();
        ASSERT_NE(stored, nullptr);
        EXPECT_EQ(shownStory(*stored), c.stored);
    }
}

}  // namespace
}  // namespace repeatedtext
