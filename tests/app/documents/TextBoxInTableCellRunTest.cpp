// A text box placed in a table cell's paragraph, and a cell wrapped in a content control or custom XML,
// through the program to RTF: the box's paragraphs are its own, never the cell's, so the box's text ends
// as a paragraph in the first cell and every cell of the table stays a cell (a box paragraph written as a cell's end would
// close the cell inside the shape, and a reader then drops the cells after it). The status is 0 and
// every word reaches the output.
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "tests/app/ProgramRunSupport.h"
#include "tests/app/documents/AuthoredDocuments.h"
#include "tests/support/FileBytes.h"

namespace {

using apptest::RunResult;
using apptest::authored::cell;
using apptest::authored::paragraph;

std::string vmlTextBox(const std::string& text) {
    return "<w:pict><v:shape id=\"Box1\" style=\"position:absolute;width:144pt;height:36pt\"><v:textbox><w:txbxContent>" +
           paragraph(text) + "</w:txbxContent></v:textbox></v:shape></w:pict>";
}

std::string inlineDrawingTextBox(const std::string& text) {
    return "<w:drawing><wp:inline><wp:extent cx=\"1828800\" cy=\"457200\"/><wp:docPr id=\"8\" name=\"Text Box 8\"/>"
           "<a:graphic><a:graphicData uri=\"http://schemas.microsoft.com/office/word/2010/wordprocessingShape\">"
           "<wps:wsp><wps:txbx><w:txbxContent>" + paragraph(text) + "</w:txbxContent></wps:txbx></wps:wsp>"
           "</a:graphicData></a:graphic></wp:inline></w:drawing>";
}

std::string drawingWithVmlFallback(const std::string& text) {
    return "<mc:AlternateContent><mc:Choice Requires=\"wps\">" + apptest::authored::drawingTextBox(text) +
           "</mc:Choice><mc:Fallback>" + vmlTextBox(text) + "</mc:Fallback></mc:AlternateContent>";
}

// A cell whose paragraph holds "R1C1" and then the box.
std::string boxCell(const std::string& box) {
    return cell("<w:p><w:r><w:t>R1C1</w:t></w:r><w:r>" + box + "</w:r></w:p>");
}

std::string contentControlAround(const std::string& content) {
    return "<w:sdt><w:sdtPr><w:id w:val=\"5\"/></w:sdtPr><w:sdtContent>" + content + "</w:sdtContent></w:sdt>";
}

std::string customXmlAround(const std::string& content) {
    return "<w:customXmlAround w:uri=\"urn:example\" w:element=\"item\">" + content + "</w:customXmlAround>";
}

// A table of three rows of two cells ("R<row>C<column>"), its first row given.
std::string tableAfterFirstRow(const std::string& firstRow) {
    std::string rows = "<w:tr>" + firstRow + "</w:tr>";
    for (const char* row : {"2", "3"})
        rows += std::string("<w:tr>") + cell(paragraph(std::string("R") + row + "C1")) +
                cell(paragraph(std::string("R") + row + "C2")) + "</w:tr>";
    return paragraph("Before") + "<w:tbl><w:tblGrid><w:gridCol w:w=\"2000\"/><w:gridCol w:w=\"2000\"/></w:tblGrid>" +
           rows + "</w:tbl>" + paragraph("After");
}

// How many times the control word stands in the RTF (not as the start of a longer one: "\\cellx").
std::size_t rtfControlWords(const std::string& rtf, const std::string& word) {
    const std::regex control("\\\\" + word + "(?![a-z])");
    return static_cast<std::size_t>(std::distance(std::sregex_iterator(rtf.begin(), rtf.end(), control), std::sregex_iterator()));
}

struct BoxedCellCase {
    const char* what;
    std::string firstRow;
    bool boxed;  // whether a box's text is in the first cell
};

class TextBoxInTableCellRunTest : public apptest::ProgramRunTest {};

TEST_F(TextBoxInTableCellRunTest, EveryCellStaysACellAndTheBoxKeepsItsText) {
    const std::string secondCell = cell(paragraph("R1C2"));
    const std::vector<BoxedCellCase> cases = {
        {"an anchored drawing's text box", boxCell(apptest::authored::drawingTextBox("Boxed")) + secondCell, true},
        {"an inline drawing's text box", boxCell(inlineDrawingTextBox("Boxed")) + secondCell, true},
        {"a VML text box", boxCell(vmlTextBox("Boxed")) + secondCell, true},
        {"a drawing with its VML fallback", boxCell(drawingWithVmlFallback("Boxed")) + secondCell, true},
        {"a content control around a boxed cell", contentControlAround(boxCell(drawingWithVmlFallback("Boxed"))) + secondCell, true},
        {"a content control around a cell", contentControlAround(cell(paragraph("R1C1"))) + secondCell, false},
        {"custom XML around a cell", customXmlAround(cell(paragraph("R1C1"))) + secondCell, false},
        {"custom XML and a content control around the last cell", cell(paragraph("R1C1")) + customXmlAround(contentControlAround(secondCell)),
         false},
    };
    convertDocumentsTo("RTF");
    for (std::size_t at = 0; at < cases.size(); ++at) {
        const BoxedCellCase& c = cases[at];
        SCOPED_TRACE(c.what);
        const std::string stem = "cell" + std::to_string(at);
        ASSERT_TRUE(apptest::authored::writeDocx(temporary.file(stem + ".docx"), tableAfterFirstRow(c.firstRow), ""));
        const RunResult result = run({stem + ".docx"});
        ASSERT_EQ(result.status, 0) << result.errors;
        const std::string rtf = testsupport::readBytes(temporary.file(stem + ".rtf"));
        EXPECT_EQ(rtfControlWords(rtf, "cell"), 6u) << rtf;
        EXPECT_EQ(rtfControlWords(rtf, "row"), 3u) << rtf;
        for (const char* word : {"Before", "R1C1", "R1C2", "R2C1", "R2C2", "R3C1", "R3C2", "After"})
            EXPECT_NE(rtf.find(word), std::string::npos) << word;
        if (!c.boxed) continue;
        // The box's paragraph ends as a paragraph of the first cell, never as the cell's end.
        const std::size_t boxed = rtf.find("Boxed");
        ASSERT_NE(boxed, std::string::npos) << rtf;
        EXPECT_EQ(rtfControlWords(rtf.substr(0, boxed), "cell"), 0u) << rtf;
        EXPECT_LT(rtf.find("\\par", boxed), rtf.find("\\cell}", boxed)) << rtf.substr(boxed, 400);
    }
}

}  // namespace
