// A run's row, cell and paragraph, found in one walk up its ancestors: the same elements the three
// searches of their own find (the nearest row and cell unless a text box comes first, the nearest
// paragraph whatever comes first). A paragraph hands out its runs with the part of that walk above it
// taken from what it found for itself: the same elements again.
#include <gtest/gtest.h>
#include <libxml/parser.h>

#include <memory>
#include <string>

#include "import/wordml/text/ParagraphRunWalk.h"
#include "import/wordml/text/TParagraph.h"
#include "package/xml/XmlElementSearch.h"
#include "tests/support/XmlElementsById.h"

namespace {

using testsupport::elementWithId;
using testsupport::idOf;

constexpr const char* kBodyStart = "<w:body xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
                                   "xmlns:v=\"urn:schemas-microsoft-com:vml\" "
                                   "xmlns:aml=\"http://schemas.microsoft.com/aml/2001/core\">";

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
        const std::string text = kBodyStart + std::string(c.body) + "</w:body>";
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

TEST(TRunPlaceTest, RunsHandedOutByTheirParagraphHaveThePlaceTheirOwnSearchesFind) {
    const struct {
        const char* title;
        const char* body;
        const char* paragraph;  // the id of the element walked
        bool loose;             // walked as the run-level content of a cell from it to the cell's end
        const char* expected;   // per run: its id, then the ids of its row, cell, paragraph and section
    } cases[] = {
        {"runs of a plain paragraph, one in a link and one in an insertion",
         "<w:p w:id=\"p\"><w:r w:id=\"a\"/><w:hyperlink><w:r w:id=\"b\"/></w:hyperlink><w:ins><w:r w:id=\"c\"/>"
         "</w:ins></w:p>",
         "p", false, "a - - p p, b - - p p, c - - p p"},
        {"runs of a paragraph of a table cell",
         "<w:tbl><w:tr w:id=\"r\"><w:tc w:id=\"c\"><w:p w:id=\"p\"><w:r w:id=\"a\"/><w:smartTag><w:r w:id=\"b\"/>"
         "</w:smartTag></w:p></w:tc></w:tr></w:tbl>",
         "p", false, "a r c p p, b r c p p"},
        {"a paragraph of a text box in a cell lies in no row or cell",
         "<w:tbl><w:tr><w:tc><w:p><w:r><w:pict><v:textbox><w:txbxContent><w:p w:id=\"p\"><w:r w:id=\"a\"/></w:p>"
         "</w:txbxContent></v:textbox></w:pict></w:r></w:p></w:tc></w:tr></w:tbl>",
         "p", false, "a - - p p"},
        {"runs of an annotation among the paragraphs of a cell have no paragraph",
         "<w:tbl><w:tr w:id=\"r\"><w:tc w:id=\"c\"><aml:annotation w:id=\"n\"><w:r w:id=\"a\"/></aml:annotation>"
         "</w:tc></w:tr></w:tbl>",
         "n", false, "a r c - -"},
        {"loose runs of a cell take their first element as paragraph, and its section",
         "<w:tbl><w:tr w:id=\"r\"><w:tc w:id=\"c\"><w:tcPr/><w:r w:id=\"a\"/><w:hyperlink w:id=\"h\"><w:r w:id=\"b\"/>"
         "</w:hyperlink></w:tc></w:tr></w:tbl>",
         "a", true, "a r c a a, b r c a a"},
    };
    // The section of a paragraph is the paragraph itself here, so the finder shows what it was handed.
    const SectionFinder sectionIsParagraph = [](xmlNode* paragraph) { return paragraph; };
    for (const auto& c : cases) {
        const std::string text = kBodyStart + std::string(c.body) + "</w:body>";
        xmlDoc* document = xmlReadMemory(text.data(), static_cast<int>(text.size()), nullptr, nullptr, XML_PARSE_NONET);
        ASSERT_NE(document, nullptr) << c.title;
        xmlNode* element = elementWithId(xmlDocGetRootElement(document), c.paragraph);
        ASSERT_NE(element, nullptr) << c.title;
        std::unique_ptr<TParagraph> paragraph = c.loose ? TParagraph::forLooseRuns(sectionIsParagraph, element, nullptr)
                                                        : std::make_unique<TParagraph>(sectionIsParagraph, element, 0, 0);
        ParagraphRunWalk runWalk;
        std::string found;
        for (RunStep step = paragraph->nextRun(runWalk); step.kind == RunStep::kRun; step = paragraph->nextRun(runWalk)) {
            const TRun& run = *step.run;
            if (!found.empty()) found += ", ";
            found += idOf(run.node) + " " + idOf(run.row) + " " + idOf(run.cell) + " " + idOf(run.paragraph) + " " +
                     idOf(run.sectionNode);
            EXPECT_EQ(run.row, enclosingRow(run.node)) << c.title;
            EXPECT_EQ(run.cell, enclosingCell(run.node)) << c.title;
            if (!c.loose) {
                EXPECT_EQ(run.paragraph, xmlNextElement(run.node, "w", "p")) << c.title;
            }
        }
        EXPECT_EQ(found, c.expected) << c.title;
        paragraph.reset();
        xmlFreeDoc(document);
    }
}

}  // namespace
