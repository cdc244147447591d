// A document of many sections converts as if none had ever been put away: the .docx importer puts each
// paragraph's section away as the main part is parsed, both importers put it away again once the walk is
// past it, and every reader still reads each section whole: its page size, margins and columns, and the
// header and footer references, own or inherited.
#include <array>
#include <map>
#include <string>
#include <vector>

#include "tests/import/wordml/WordMLImportSupport.h"

namespace wordmltest {
namespace {

constexpr int kPutAwaySections = 6;

struct PutAwaySectionPage {
    std::int16_t width;
    std::int16_t height;
    std::int16_t top;
    std::int16_t left;
    std::int16_t columns;
};

PutAwaySectionPage pageOfPutAwaySection(int index) {
    const auto step = static_cast<std::int16_t>(index * 10);
    return {static_cast<std::int16_t>(11000 + step), static_cast<std::int16_t>(15000 + step),
            static_cast<std::int16_t>(700 + step), static_cast<std::int16_t>(900 + step),
            static_cast<std::int16_t>(1 + index % 3)};
}

// The page setup of a section, then what else it holds.
std::string putAwaySectionXml(int index, const std::string& more = "") {
    const PutAwaySectionPage page = pageOfPutAwaySection(index);
    return "<w:sectPr w:rsidR=\"00A" + std::to_string(index) + "\">" + more + "<w:pgSz w:w=\"" +
           std::to_string(page.width) + "\" w:h=\"" + std::to_string(page.height) + "\"/><w:pgMar w:top=\"" +
           std::to_string(page.top) + "\" w:left=\"" + std::to_string(page.left) +
           "\" w:right=\"800\" w:bottom=\"800\"/><w:cols w:num=\"" + std::to_string(page.columns) +
           "\" w:space=\"300\"/></w:sectPr>";
}

// Sections that end paragraphs, some with header or footer references (0 a header, 2 a footer, 4 both,
// 3 a change that names its author, which keeps it in the tree), then the body's own.
std::string putAwaySectionsDocxBody() {
    std::string body;
    for (int index = 0; index < kPutAwaySections; ++index) {
        const std::string number = std::to_string(index);
        std::string references;
        if (index == 0 || index == 4) references += "<w:headerReference w:type=\"default\" r:id=\"rIdH" + number + "\"/>";
        if (index == 2 || index == 4) references += "<w:footerReference w:type=\"default\" r:id=\"rIdF" + number + "\"/>";
        if (index == 3) references += "<w:sectPrChange w:id=\"9\" w:author=\"Cy\"><w:sectPr/></w:sectPrChange>";
        body += paragraph("text " + number) + "<w:p><w:pPr>" + putAwaySectionXml(index, references) +
                "</w:pPr><w:r><w:t>end " + number + "</w:t></w:r></w:p>";
    }
    return body + paragraph("last") + putAwaySectionXml(kPutAwaySections);
}

std::string putAwaySectionsRelationships() {
    std::string xml = "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
    for (const char* id : {"H0", "H4", "F2", "F4"}) {
        const bool header = id[0] == 'H';
        xml += std::string("<Relationship Id=\"rId") + id + "\" Type=\"http://schemas.openxmlformats.org/officeDocument/"
               "2006/relationships/" + (header ? "header" : "footer") + "\" Target=\"" + id + ".xml\"/>";
    }
    return xml + "</Relationships>";
}

class SectionsPutAwayImportTest : public WordMLImportTest {
protected:
    void expectEverySectionsPage(std::size_t sections) {
        const auto main = story();
        ASSERT_NE(main, nullptr);
        ASSERT_GE(main->pageCount, static_cast<std::int32_t>(sections));
        for (std::size_t index = 0; index < sections; ++index) {
            const XPage& page = main->pages[index];
            const PutAwaySectionPage expected = pageOfPutAwaySection(static_cast<int>(index));
            EXPECT_EQ((std::array<std::int16_t, 5>{page.pageWidth, page.pageHeight, page.topMargin, page.leftMargin,
                                                   page.columns}),
                      (std::array<std::int16_t, 5>{expected.width, expected.height, expected.top, expected.left,
                                                   expected.columns}))
                << "section " << index;
        }
    }

    // The marks of the stories of one kind, by their text.
    std::map<std::u16string, std::int32_t> marksByText(std::int16_t kind) {
        std::map<std::u16string, std::int32_t> marks;
        for (std::int32_t index = 0;; ++index) {
            const auto loaded = story(kind, index);
            if (loaded == nullptr) return marks;
            marks[loaded->textString()] = loaded->storyMark;
        }
    }
};

TEST_F(SectionsPutAwayImportTest, EveryReaderOfADocxReadsEachSectionWhole) {
    std::map<std::string, std::string> parts = {
        {"word/document.xml",
         "<w:document" + kWordNamespaces + "><w:body>" + putAwaySectionsDocxBody() + "</w:body></w:document>"},
        {"word/_rels/document.xml.rels", putAwaySectionsRelationships()},
    };
    for (const char* id : {"H0", "H4"})
        parts[std::string("word/") + id + ".xml"] = "<w:hdr" + kWordNamespaces + ">" + paragraph(id) + "</w:hdr>";
    for (const char* id : {"F2", "F4"})
        parts[std::string("word/") + id + ".xml"] = "<w:ftr" + kWordNamespaces + ">" + paragraph(id) + "</w:ftr>";
    ASSERT_EQ(importPackage(parts), 0);
    expectEverySectionsPage(kPutAwaySections + 1);

    std::map<std::u16string, std::int32_t> headers = marksByText(storykind::kHeader);
    std::map<std::u16string, std::int32_t> footers = marksByText(storykind::kFooter);
    ASSERT_EQ(headers.size(), 2u);
    ASSERT_EQ(footers.size(), 2u);
    const auto main = story();
    // Each section's own references, and those it inherits from the sections before it.
    const std::int32_t expectedHeaders[] = {headers[u"H0\r"], headers[u"H0\r"], headers[u"H0\r"], headers[u"H0\r"],
                                            headers[u"H4\r"], headers[u"H4\r"], headers[u"H4\r"]};
    const std::int32_t expectedFooters[] = {0, 0, footers[u"F2\r"], footers[u"F2\r"], footers[u"F4\r"],
                                            footers[u"F4\r"], footers[u"F4\r"]};
    for (int index = 0; index <= kPutAwaySections; ++index) {
        EXPECT_EQ(main->pages[index].defaultHeaderRef, expectedHeaders[index]) << "section " << index;
        EXPECT_EQ(main->pages[index].defaultFooterRef, expectedFooters[index]) << "section " << index;
    }
    EXPECT_NE(headers[u"H0\r"], headers[u"H4\r"]);
}

// A Word 2003 document's sections are put away by the walk alone.
TEST_F(SectionsPutAwayImportTest, EveryReaderOfAWord2003DocumentReadsEachSectionWhole) {
    std::string body;
    for (int index = 0; index < kPutAwaySections; ++index)
        body += paragraph("text " + std::to_string(index)) +
                paragraph("end " + std::to_string(index), "<w:pPr>" + putAwaySectionXml(index) + "</w:pPr>");
    ASSERT_EQ(import(wordDocument(body + paragraph("last") + putAwaySectionXml(kPutAwaySections))), 0);
    expectEverySectionsPage(kPutAwaySections + 1);
}

}  // namespace
}  // namespace wordmltest
