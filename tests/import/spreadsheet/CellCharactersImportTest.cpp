// A cell's own tabs and line ends in a sheet's story: the story's tab and paragraph end shape the grid,
// so a tab the cell holds is stored as the cell's tab code and a line end as the line break, where they
// stood between the cell's characters, whatever the cell's kind (inline, shared, rich text, a formula's
// text, Excel's escapes) and under a format's text section. The writers take each for the cell's own
// character.
#include <map>
#include <string>
#include <vector>

#include "model/records/character/XForm.h"
#include "model/story/StoryKinds.h"
#include "tests/import/wordml/WordMLImportSupport.h"

namespace cellcharacters {
namespace {

const std::string kSheetNamespace = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
const std::string kRelationshipNamespace = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

// Format 1 shows a text through the section '"x"@', format 2 through '@' and a CR and an LF quoted
// apart, format 3 through '@' and a literal tab.
const std::string kTextSectionStyles =
    "<styleSheet xmlns=\"" + kSheetNamespace + "\"><numFmts>"
    "<numFmt numFmtId=\"164\" formatCode=\"&quot;x&quot;@\"/>"
    "<numFmt numFmtId=\"165\" formatCode=\"@&quot;&#13;&quot;&quot;&#10;&quot;\"/>"
    "<numFmt numFmtId=\"166\" formatCode=\"@&quot;&#9;&quot;\"/></numFmts>"
    "<fonts><font><sz val=\"11\"/></font><font><b/><sz val=\"11\"/></font></fonts><cellXfs>"
    "<xf numFmtId=\"0\" fontId=\"0\"/><xf numFmtId=\"164\" fontId=\"0\"/><xf numFmtId=\"165\" fontId=\"0\"/>"
    "<xf numFmtId=\"166\" fontId=\"0\"/></cellXfs></styleSheet>";

// A workbook of one sheet whose first row holds the cell given (its XML as a sheet without a prefix
// writes it) and "z" after it, with two shared strings and the styles above. prefix: the elements' prefix
// ("" for none); a sheet with prefixed elements goes to the parser, one without to the byte scanner.
std::map<std::string, std::string> cellWorkbook(const std::string& cell, const std::string& prefix,
                                                const std::vector<std::string>& sharedStrings) {
    std::string strings = "<sst xmlns=\"" + kSheetNamespace + "\">";
    for (const std::string& item : sharedStrings) strings += "<si>" + item + "</si>";
    strings += "</sst>";
    std::string rows = "<row r=\"1\">" + cell + "<c r=\"B1\" t=\"inlineStr\"><is><t>z</t></is></c></row>";
    std::string sheet = "<worksheet xmlns=\"" + kSheetNamespace + "\"><sheetData>" + rows + "</sheetData></worksheet>";
    if (!prefix.empty()) {
        // Every element of the sheet takes the prefix, and the namespace goes with it.
        std::string prefixed;
        for (std::size_t at = 0; at < sheet.size(); ++at) {
            prefixed += sheet[at];
            if (sheet[at] == '<') prefixed += sheet[at + 1] == '/' ? "/" + prefix + ":" : prefix + ":";
            if (sheet[at] == '<' && sheet[at + 1] == '/') ++at;
        }
        const std::string plain = "xmlns=";
        prefixed.replace(prefixed.find(plain), plain.size(), "xmlns:" + prefix + "=");
        sheet = prefixed;
    }
    return {
        {"xl/workbook.xml", "<workbook xmlns=\"" + kSheetNamespace + "\" xmlns:r=\"" + kRelationshipNamespace +
                                "\"><sheets><sheet name=\"S\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"},
        {"xl/_rels/workbook.xml.rels",
         "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
         "<Relationship Id=\"rId1\" Type=\"" + kRelationshipNamespace + "/worksheet\" Target=\"worksheets/sheet1.xml\"/>"
         "<Relationship Id=\"rId2\" Type=\"" + kRelationshipNamespace + "/sharedStrings\" Target=\"sharedStrings.xml\"/>"
         "<Relationship Id=\"rId3\" Type=\"" + kRelationshipNamespace + "/styles\" Target=\"styles.xml\"/>"
         "</Relationships>"},
        {"xl/styles.xml", kTextSectionStyles},
        {"xl/sharedStrings.xml", strings},
        {"xl/worksheets/sheet1.xml", sheet},
    };
}

std::string inlineCell(const std::string& text, int style = 0) {
    return "<c r=\"A1\" s=\"" + std::to_string(style) + "\" t=\"inlineStr\"><is><t xml:space=\"preserve\">" + text +
           "</t></is></c>";
}

class CellCharactersImportTest : public wordmltest::WordMLImportTest {};

TEST_F(CellCharactersImportTest, ACellsTabsAndLineEndsStayInTheCellAsItsOwnCodes) {
    const std::string hello = "Hello\nWorld\t!";
    const std::u16string helloStored = u"Hello\u0005World\u0004!";
    const struct {
        const char* title;
        std::string cell;
        std::vector<std::string> sharedStrings;
        std::u16string stored;  // the cell's text in the story
    } cases[] = {
        {"an inline string", inlineCell(hello), {}, helloStored},
        {"a shared string", "<c r=\"A1\" t=\"s\"><v>1</v></c>", {"<t>-</t>", "<t xml:space=\"preserve\">" + hello + "</t>"},
         helloStored},
        {"Excel's escapes in a shared string", "<c r=\"A1\" t=\"s\"><v>0</v></c>", {"<t>Hello_x000A_World_x0009_!</t>"},
         helloStored},
        {"Excel's escapes and a character reference in an inline string", inlineCell("Hello_x000D_&#10;World&#9;!"), {},
         helloStored},
        {"a cell of a tab only", inlineCell("\t"), {}, u"\u0004"},
        {"tabs side by side, at both ends", inlineCell("\t\ta\t"), {}, u"\u0004\u0004a\u0004"},
        {"a tab after CR LF", inlineCell("a&#13;\n\tb"), {}, u"a\u0005\u0004b"},
        {"a tab beside a quote", inlineCell("say \"hi\"\tthere"), {}, u"say \"hi\"\u0004there"},
        {"a tab beside a character beyond ASCII", inlineCell("\xC3\xA9\t\xD0\x96"), {}, u"\u00E9\u0004\u0416"},
        {"a rich text's tab at the end of a run", "<c r=\"A1\" t=\"inlineStr\"><is><r><t xml:space=\"preserve\">x\t</t>"
                                                  "</r><r><rPr><b/></rPr><t>y</t></r></is></c>",
         {}, u"x\u0004y"},
        {"a shared rich text's tab at the start of a run", "<c r=\"A1\" t=\"s\"><v>0</v></c>",
         {"<r><t>x</t></r><r><rPr><b/></rPr><t xml:space=\"preserve\">\ty</t></r>"}, u"x\u0004y"},
        {"a formula's text", "<c r=\"A1\" t=\"str\"><f>A2</f><v>a\tb</v></c>", {}, u"a\u0004b"},
        // The section's literals are made story text apart from the text, which keeps its own codes.
        {"under a text section", inlineCell(hello, 1), {}, u"x" + helloStored},
        {"a rich text under a text section", "<c r=\"A1\" s=\"1\" t=\"inlineStr\"><is><r><t xml:space=\"preserve\">"
                                             "a\t</t></r><r><rPr><b/></rPr><t>b\nc</t></r></is></c>",
         {}, u"xa\u0004b\u0005c"},
        {"a section's CR and LF quoted apart are one line end", inlineCell("a\tb", 2), {}, u"a\u0004b\u0005"},
        {"a section's literal tab is the cell's tab", inlineCell("a", 3), {}, u"a\u0004"},
    };
    for (const auto& c : cases) {
        for (const std::string prefix : {"", "x"}) {
            SCOPED_TRACE(std::string(c.title) + (prefix.empty() ? " (scanner)" : " (parser)"));
            ASSERT_EQ(importPackage(cellWorkbook(c.cell, prefix, c.sharedStrings), "Book.xlsx"), 0);
            EXPECT_EQ(story()->textString(), c.stored + u"\tz\r\r");
        }
    }
}

// The cell's tab is text of its cell's run, as the separating tab is: a sheet may hold one in every cell,
// and an anchor each would make a run of every cell. A cell of one format is one run.
TEST_F(CellCharactersImportTest, ACellsTabStaysInItsCellsRun) {
    ASSERT_EQ(importPackage(cellWorkbook(inlineCell("ab\tcd"), "", {}), "Book.xlsx"), 0);
    const auto stored = story();
    ASSERT_NE(stored, nullptr);
    ASSERT_EQ(stored->textString(), u"ab\u0004cd\tz\r\r");
    // No run starts inside the cell's text: an anchor would start one at the tab and another after it.
    for (const std::int32_t position : stored->formPositions()) EXPECT_TRUE(position == 0 || position > 5) << position;
}

}  // namespace
}  // namespace cellcharacters
