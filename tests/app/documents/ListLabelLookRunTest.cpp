// The look of a list's labels in the RTF list table, which readers that take a label's look from the
// list table alone draw it in: a level that names no colour takes the one its paragraphs' marks share,
// and the automatic colour where the marks have none of their own, as Word draws a number beside
// coloured text. A paragraph made only of a link of several runs (a link spelt as a field in the
// storage) keeps its mark's own look, so the bullet is not drawn in the link's colour.
#include <iterator>
#include <regex>
#include <string>

#include "tests/app/ProgramRunSupport.h"
#include "tests/app/documents/AuthoredDocuments.h"
#include "tests/support/FileBytes.h"

namespace {

using apptest::authored::part;
using apptest::authored::relationship;
using apptest::authored::writeDocx;

const std::string kStyles =
    "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Normal\"><w:name w:val=\"Normal\"/></w:style>"
    "<w:style w:type=\"character\" w:styleId=\"Hyperlink\"><w:name w:val=\"Hyperlink\"/><w:rPr>"
    "<w:color w:val=\"0000FF\"/><w:u w:val=\"single\"/></w:rPr></w:style>";
const std::string kBullets =
    "<w:abstractNum w:abstractNumId=\"1\"><w:lvl w:ilvl=\"0\"><w:start w:val=\"1\"/><w:numFmt w:val=\"bullet\"/>"
    "<w:lvlText w:val=\"\xE2\x80\xA2\"/></w:lvl></w:abstractNum><w:num w:numId=\"1\"><w:abstractNumId w:val=\"1\"/></w:num>";
// A numbered list whose level names no colour for its number.
const std::string kNumbers =
    "<w:abstractNum w:abstractNumId=\"1\"><w:lvl w:ilvl=\"0\"><w:start w:val=\"1\"/><w:numFmt w:val=\"decimal\"/>"
    "<w:lvlText w:val=\"%1.\"/><w:pPr><w:ind w:left=\"720\" w:hanging=\"360\"/></w:pPr></w:lvl></w:abstractNum>"
    "<w:num w:numId=\"1\"><w:abstractNumId w:val=\"1\"/></w:num>";

// A bulleted paragraph holding one internal link of the runs given.
std::string linkedItem(const std::string& runs) {
    return "<w:p><w:pPr><w:numPr><w:ilvl w:val=\"0\"/><w:numId w:val=\"1\"/></w:numPr></w:pPr>"
           "<w:hyperlink w:anchor=\"Target\">" + runs + "</w:hyperlink></w:p>";
}
std::string linkRun(const std::string& text) {
    return "<w:r><w:rPr><w:rStyle w:val=\"Hyperlink\"/></w:rPr><w:t xml:space=\"preserve\">" + text + "</w:t></w:r>";
}

std::string numberedItem(const std::string& markProperties, const std::string& runs) {
    return "<w:p><w:pPr><w:numPr><w:ilvl w:val=\"0\"/><w:numId w:val=\"1\"/></w:numPr>" + markProperties + "</w:pPr>" +
           runs + "</w:p>";
}
std::string redRun(const std::string& text) {
    return "<w:r><w:rPr><w:color w:val=\"FF0000\"/></w:rPr><w:t xml:space=\"preserve\">" + text + "</w:t></w:r>";
}

// The colour the first list level names with "\cf": its colour table entry ("\redR\greenG\blueB"),
// "automatic" for colour 0, or empty when it names none.
std::string firstLevelColour(const std::string& rtf) {
    std::smatch level;
    if (!std::regex_search(rtf, level, std::regex("\\{\\\\listlevel[^{}]*(\\{[^{}]*\\}[^{}]*)*\\\\cf([0-9]+)"))) return {};
    const int index = std::stoi(level[2]);
    if (index == 0) return "automatic";
    std::smatch table;
    if (!std::regex_search(rtf, table, std::regex("\\{\\\\colortbl;([^}]*)\\}"))) return {};
    const std::string entries = table[1];
    std::size_t start = 0;
    for (int i = 1; i < index && start != std::string::npos; ++i) start = entries.find(';', start) + 1;
    return entries.substr(start, entries.find(';', start) - start);
}

class ListLabelLookRunTest : public apptest::ProgramRunTest {};

TEST_F(ListLabelLookRunTest, ALevelWithoutAColourTakesItsMarksColourOrTheAutomaticOne) {
    const std::string target = "<w:p><w:bookmarkStart w:id=\"0\" w:name=\"Target\"/><w:r><w:t>Target</w:t></w:r>"
                               "<w:bookmarkEnd w:id=\"0\"/></w:p>";
    const std::string redMark = "<w:rPr><w:color w:val=\"FF0000\"/></w:rPr>";
    const struct {
        const char* what;
        std::string numbering;
        std::string body;
        const char* colour;
    } cases[] = {
        {"bullets of linked items", kBullets,
         linkedItem(linkRun("First ") + linkRun("link")) + linkedItem(linkRun("Second ") + linkRun("link")) + target,
         "automatic"},
        {"numbers of red text", kNumbers, numberedItem("", redRun("Red ") + redRun("words")) + numberedItem("", redRun("More")),
         "automatic"},
        {"numbers of red marks", kNumbers, numberedItem(redMark, redRun("Red")) + numberedItem(redMark, redRun("More")),
         "\\red255\\green0\\blue0"},
    };
    convertDocumentsTo("RTF");
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].what);
        const std::string stem = "list" + std::to_string(i);
        ASSERT_TRUE(writeDocx(temporary.file(stem + ".docx"), cases[i].body,
                              relationship("rIdS", "styles", "styles.xml") + relationship("rIdN", "numbering", "numbering.xml"),
                              {{"word/styles.xml", part("styles", kStyles)},
                               {"word/numbering.xml", part("numbering", cases[i].numbering)}}));
        const apptest::RunResult result = run({stem + ".docx"});
        ASSERT_EQ(result.status, 0) << result.errors;
        const std::string rtf = testsupport::readBytes(temporary.file(stem + ".rtf"));
        EXPECT_EQ(firstLevelColour(rtf), cases[i].colour) << rtf;
    }
}

}  // namespace
