// A run's row, cell and paragraph, found in one walk up its ancestors: the same elements the three
// searches of their own find (the nearest row and cell unless a text box comes first, the nearest
// paragraph whatever comes first).
#include <gtest/gtest.h>
#include <libxml/parser.h>

#include <string>

#include "import/wordml/text/TParagraph.h"
#include "package/xml/XmlElementSearch.h"
#include "tests/support/XmlElementsById.h"

namespace {

using testsupport::elementWithId;
using testsupport::idOf;

TEST(TRunPlaceTest, RowCellAndParagraphAreThoseTheirOwnSearchesFind) {
    const struct {
        const char* title;
        const char* body;
        const char* expected;  // the ids of row, cell and paragraph of run "x", then of its section
    } cases[] = {
        {"a run of a plain paragraph", "<w:p w:id=\"p\"><w:r w:id=\"x\"/></w:p>", "- - p p"},
        {"a run inside a link of a table cell",
         "<w:tbl><w:tr w:id=\"r\"><w:tc w:id=\"c\"><w:p w:id=\"p\"><w:hyperlink><w:r w:id=\"x\"/></w:hyperlink>"
         "</w:p></w:tc></w:tr></w:tbl>",
         "r c p p"},
        {"a text box in a cell keeps its runs out of the outer row and cell, not out of their paragraph",
         "<w:tbl><w:tr w:id=\"r\"><w:tc w:id=\"c\"><w:p w:id=\"o\"><w:r><w:pict><v:textbox><w:txbxContent>"
         "<w:p w:id=\"p\"><w:r w:id=\"x\"/></w:p></w:txbxContent></v:textbox></w:pict></w:r></w:p></w:tc></w:tr>"
         "</w:tbl>",
         "- - p p"},
        {"a table in a text box in a cell gives the inner row and cell",
         "<w:tbl><w:tr w:id=\"o\"><w:tc w:id=\"d\"><w:p><w:r><w:pict><v:textbox><w:txbxContent><w:tbl>"
         "<w:tr w:id=\"r\"><w:tc w:id=\"c\"><w:p w:id=\"p\"><w:r w:id=\"x\"/></w:p></w:tc></w:tr></w:tbl>"
         "</w:txbxContent></v:textbox></w:pict></w:r></w:p></w:tc></w:tr></w:tbl>",
         "r c p p"},
        {"a run outside any paragraph", "<w:r w:id=\"x\"/>", "- - - -"},
    };
    for (const auto& c : cases) {
        const std::string text = "<w:body xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
                                 "xmlns:v=\"urn:schemas-microsoft-com:vml\">" + std::string(c.body) + "</w:body>";
        xmlDoc* document = xmlReadMemory(text.data(), static_cast<int>(text.size()), nullptr, nullptr, XML_PARSE_NONET);
        ASSERT_NE(document, nullptr) << c.title;
        xmlNode* run = elementWithId(xmlDocGetRootElement(document), "x");
        ASSERT_NE(run, nullptr) << c.title;
        // The section of a paragraph is the paragraph itself here, so the finder shows what it was handed.
        const TRun found([](xmlNode* paragraph) { return paragraph; }, run);
        EXPECT_EQ(idOf(found.row) + " " + idOf(found.cell) + " " + idOf(found.paragraph) + " " + idOf(found.sectionNode),
                  c.expected)
            << c.title;
        EXPECT_EQ(found.row, enclosingRow(run)) << c.title;
        EXPECT_EQ(found.cell, enclosingCell(run)) << c.title;
        EXPECT_EQ(found.paragraph, xmlNextElement(run, "w", "p")) << c.title;
        EXPECT_EQ(found.node, run) << c.title;
        xmlFreeDoc(document);
    }
}

}  // namespace
