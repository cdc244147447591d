// A cell's own tabs and line ends in a sheet's story: the story's tab and paragraph end shape the grid,
// so a tab the cell holds is stored as the cell's tab code and a line end as the line break, where they
// stood between the cell's characters, whatever the cell's kind (inline, shared, rich text, a formula's
// text, Excel's escapes) and under a format's text section; every other control character is kept as an
// escaped unit. The writers take each for the cell's own character.
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/params/ParamBlockHost.h"
#include "model/records/character/XForm.h"
#include "model/story/EscapedUnit.h"
#include "model/story/StoryKinds.h"
#include "tests/support/CellEscapes.h"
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

// The story form of a cell's text as the import makes it: a line end (CR LF, CR or LF) the line break, a
// tab the cell's tab, every other unit the story takes for a code the escaped unit's code; and the
// characters those escaped units stand for, in order.
struct StoryForm {
    std::u16string text;
    std::u16string escaped;
};
StoryForm storyFormOf(const std::u16string& cell) {
    StoryForm form;
    for (std::size_t index = 0; index < cell.size(); ++index) {
        const char16_t unit = cell[index];
        if (unit == u'\r' || unit == u'\n') {
            if (unit == u'\r' && index + 1 < cell.size() && cell[index + 1] == u'\n') ++index;
            form.text += storycode::kLineBreak;
        } else if (unit == u'\t') {
            form.text += storycode::kCellTab;
        } else if (unit >= 1 && unit <= 31) {
            form.text += storycode::kEscapedUnit;
            form.escaped += unit;
        } else {
            form.text += unit;
        }
    }
    return form;
}

// A cell's control characters reach the story as its own characters, each escaped unit a run of one unit
// whose record carries its character; the runs of the text around them, the cell's separator and the
// next cell included, carry none. Whatever kind of cell holds them, in pieces at a rich text's runs or a
// long cell's cuts, and under a text section.
TEST_F(CellCharactersImportTest, EveryControlCharacterOfACellIsKeptAsAnEscapedUnit) {
    std::u16string controls;
    for (char16_t unit = 1; unit <= 31; ++unit) controls += unit;
    const std::string written = "a" + testsupport::cellEscapesOf(controls) + "b";
    const std::u16string cellText = u"a" + controls + u"b";
    const std::size_t pieceUnits = kTaskTextBufferUnits - 1;
    const std::u16string longText =
        std::u16string(pieceUnits - 1, u'a') + u"\u000B" + std::u16string(pieceUnits + 1, u'b') + u"\u000C";
    const struct {
        const char* title;
        std::string cell;
        std::vector<std::string> sharedStrings;
        std::u16string shown;  // the cell's text as the workbook shows it
    } cases[] = {
        {"an inline string", inlineCell(written), {}, cellText},
        {"a shared string", "<c r=\"A1\" t=\"s\"><v>0</v></c>", {"<t>" + written + "</t>"}, cellText},
        {"a shared rich text cut between two of them", "<c r=\"A1\" t=\"s\"><v>0</v></c>",
         {"<r><t>a_x0001_</t></r><r><rPr><b/></rPr><t>_x0002_b</t></r>"}, u"a\u0001\u0002b"},
        {"an inline rich text ending with one", "<c r=\"A1\" t=\"inlineStr\"><is><r><t>a</t></r><r><rPr><b/></rPr>"
                                                "<t>_x001C__x001C_</t></r></is></c>", {}, u"a\u001C\u001C"},
        {"a cell of one alone", inlineCell("_x000B_"), {}, u"\u000B"},
        {"under a text section", inlineCell(written, 1), {}, u"x" + cellText},
        {"a long cell with one at each end of a cut", inlineCell(std::string(pieceUnits - 1, 'a') + "_x000B_" +
                                                                   std::string(pieceUnits + 1, 'b') + "_x000C_"),
         {}, longText},
    };
    for (const auto& c : cases) {
        for (const std::string prefix : {"", "x"}) {
            SCOPED_TRACE(std::string(c.title) + (prefix.empty() ? " (scanner)" : " (parser)"));
            ASSERT_EQ(importPackage(cellWorkbook(c.cell, prefix, c.sharedStrings), "Book.xlsx"), 0);
            const auto stored = story();
            ASSERT_NE(stored, nullptr);
            const StoryForm expected = storyFormOf(c.shown);
            const std::u16string text = stored->textString();
            ASSERT_EQ(text, expected.text + u"\tz\r\r");
            std::u16string escaped;
            for (std::int32_t index = 0; index + 1 < stored->formCount; ++index) {
                const XForm& form = stored->forms[index];
                const std::int32_t length = stored->forms[index + 1].position - form.position;
                if (const std::optional<char16_t> character = escapedUnitOf(form, text.data() + form.position, length)) {
                    escaped += *character;
                } else {
                    EXPECT_EQ(form.txtData, 0) << "the run at " << form.position;
                    EXPECT_EQ(std::u16string_view(text).substr(static_cast<std::size_t>(form.position),
                                                               static_cast<std::size_t>(length))
                                  .find(storycode::kEscapedUnit),
                              std::u16string_view::npos)
                        << "the run at " << form.position;
                }
            }
            EXPECT_EQ(escaped, expected.escaped);
        }
    }
}

}  // namespace
}  // namespace cellcharacters
