// A document written with several bodies, one after the other, is read whole: every body's paragraphs in
// order, in .docx and Word 2003 alike, and one closing section.
#include <string>

#include "tests/import/wordml/WordMLImportSupport.h"

namespace wordmltest {
namespace {

constexpr const char* kBodyNamespaces =
    "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"";

// Only the width varies between sections, so it serves as the mark that tells which body's section
// was kept.
std::string closingSection(int width) {
    return "<w:sectPr><w:pgSz w:w=\"" + std::to_string(width) + "\" w:h=\"15000\"/></w:sectPr>";
}

class DocumentBodiesTest : public WordMLImportTest {
protected:
    // The page width of the document's first section.
    std::int16_t pageWidth() {
        // Without a section the answer is -1, which matches no expected width, so the test reports
        // a mismatch and does not read past an empty list.
        const auto main = story();
        if (main == nullptr || main->pageCount < 1) return -1;
        return main->pages[0].pageWidth;
    }
};

TEST_F(DocumentBodiesTest, EveryBodyIsReadInOrder) {
    // The widths 11000 and 12000 tell the sections apart: with both present the first one must
    // win, and with none in the first body the 12000 of the second is expected. One case also has
    // a line break between two bodies, which must add nothing to the text.
    const struct {
        const char* title;
        std::string bodies;  // the root's content: bodies, and what else stands between them
        std::u16string text;
        std::int16_t pageWidth;
    } cases[] = {
        {"one body", "<w:body>" + paragraph("one") + closingSection(11000) + "</w:body>", u"one\r", 11000},
        {"three bodies, each closed by a section: the first body's closes the document",
         "<w:body>" + paragraph("one") + closingSection(11000) + "</w:body><w:body>" + paragraph("two") +
             paragraph("three") + closingSection(12000) + "</w:body>\n<w:body>" + paragraph("four") + "</w:body>",
         u"one\rtwo\rthree\rfour\r", 11000},
        {"a first body without a section: a later one's closes the document",
         "<w:body>" + paragraph("one") + "</w:body><w:body>" + paragraph("two") + closingSection(12000) +
             "</w:body><w:body>" + paragraph("three") + "</w:body>",
         u"one\rtwo\rthree\r", 12000},
    };
    for (const auto& c : cases) {
        for (const bool package : {true, false}) {
            SCOPED_TRACE(std::string(c.title) + (package ? " (.docx)" : " (Word 2003)"));
            const std::string& bodies = c.bodies;
            if (package) {
                ASSERT_EQ(importPackage({{"word/document.xml",
                                          std::string("<w:document ") + kBodyNamespaces + ">" + bodies + "</w:document>"}}),
                          0);
            } else {
                // The helper writes exactly one body, so only its opening up to that body is kept,
                // the case's bodies follow, and the root is closed by hand. This relies on the
                // helper writing the tag literally as "<w:body>": were it not found, substr would
                // keep the whole document and the bodies would land after its end.
                const std::string wrapped = wordDocument("");
                const std::string root = wrapped.substr(0, wrapped.find("<w:body>"));
                ASSERT_EQ(import(root + bodies + "</w:wordDocument>\n"), 0);
            }
            EXPECT_EQ(mainText(), c.text);
            EXPECT_EQ(pageWidth(), c.pageWidth);
        }
    }
}

}  // namespace
}  // namespace wordmltest
