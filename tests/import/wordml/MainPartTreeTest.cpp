// The main part's tree keeps its census and its sections true across the edit the importer makes: a walk
// the census spares must still find what an embedded document brought into the body, and the sections
// must still be the host's own. Cleared, it keeps nothing of one document to answer for the next.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/text/PascalWString.h"
#include "import/docx/AltChunks.h"
#include "import/wordml/MainPartTree.h"
#include "import/docx/RevisionAuthors.h"
#include "model/params/XParamBlock.h"
#include "model/tables/CAuthorArray.h"
#include "package/CRelationshipsTable.h"
#include "tests/import/docx/ChunkPackages.h"
#include "tests/package/ZipBuilder.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TemporaryFolder.h"

namespace {

using namespace chunkpackages;

// A host whose body embeds one document (word/chunk.docx) between two paragraphs.
Parts hostEmbedding(const std::string& hostSection, const std::string& embeddedBody,
                    const testsupport::TemporaryFolder& folder) {
    const std::string embedded = zipBytes(folder, {{"word/document.xml", mainPart(embeddedBody)}});
    return packageWith(paragraph("Before") + chunkElement("rIdchunk.docx") + paragraph("After") + hostSection,
                       {{"chunk.docx", {kDocxType, embedded}}});
}

class MainPartTreeTest : public ::testing::Test {
protected:
    MainPartTreeTest() { initXParamBlock(nullptr, &block); }
    ~MainPartTreeTest() override {
        if (package != nullptr) package->closePackage();
        disposeXParamBlock(&block);
    }

    // Writes the host package and parses its main part, as the importer opens it.
    void parseHost(const Parts& parts) {
        if (package != nullptr) package->closePackage();
        package = openHostPackage(folder, parts);
        tree.parse(*package);
        package->loadRelationships("document.xml", 1);
    }

    std::vector<std::string> sectionWidths() {
        std::vector<std::string> widths;
        tree.forEachSection([&widths](xmlNode* section) {
            for (xmlNode* child = section->children; child != nullptr; child = child->next) {
                if (child->type != XML_ELEMENT_NODE) continue;
                xmlChar* width = xmlGetProp(child, reinterpret_cast<const xmlChar*>("w"));
                widths.emplace_back(width != nullptr ? reinterpret_cast<const char*>(width) : "");
                xmlFree(width);
            }
        });
        return widths;
    }

    testsupport::TemporaryFolder folder;
    XParamBlock block{};
    std::unique_ptr<CRelationshipsTable> package;
    MainPartTree tree;
};

// The host has no revision; the embedded document has one. The authors' walk is spared only while the
// census rules revisions out, so it finds the embedded author only when the embedding told the census.
TEST_F(MainPartTreeTest, AWalkTheCensusSparesFindsWhatAnEmbeddedDocumentBrought) {
    parseHost(hostEmbedding("<w:sectPr><w:pgSz w:w=\"11906\"/></w:sectPr>",
                            "<w:p><w:ins w:author=\"Embedded author\"><w:r><w:t>Inserted</w:t></w:r></w:ins></w:p>"
                            "<w:p><w:pPr><w:sectPr><w:pgSz w:w=\"9999\"/></w:sectPr></w:pPr></w:p>"
                            "<w:sectPr><w:pgSz w:w=\"8888\"/></w:sectPr>",
                            folder));
    ASSERT_NE(tree.body(), nullptr);
    ASSERT_TRUE(rulesOutRevisionAuthors(tree.census(), tree.body())) << "the host alone holds no revision";
    EXPECT_TRUE(tree.sectionsOnlyInBody());

    AltChunks chunks(block);
    tree.embedDocuments(chunks, *package);
    if (!rulesOutRevisionAuthors(tree.census(), tree.body())) collectRevisionAuthors(tree.body(), &block);
    ASSERT_NE(block.authors->get(1), nullptr) << "the census still spared the walk after the embedding";
    EXPECT_STREQ(block.authors->get(1), "Embedded author");

    // The embedded document's sections are not the host's: the host's own section alone is found, and
    // the sections are looked for in the whole tree now that the census cannot tell.
    EXPECT_FALSE(tree.sectionsOnlyInBody());
    EXPECT_EQ(sectionWidths(), std::vector<std::string>{"11906"});
    ASSERT_NE(tree.firstSection(), nullptr);
}

// A paragraph whose properties end a section of the given width (put away as the parse meets it).
std::string sectionParagraph(const std::string& width) {
    return "<w:p><w:pPr><w:sectPr><w:pgSz w:w=\"" + width + "\"/></w:sectPr></w:pPr></w:p>";
}

// The sections in document order, wherever they stand: put away from the body's paragraphs, kept in a
// paragraph's properties (a change of them names an author), the body's own, and one in a table cell
// (which no reading of the body's paragraphs alone meets). A section kept inside another's change is none.
TEST_F(MainPartTreeTest, SectionsAreVisitedInDocumentOrderWhereverTheyStand) {
    const std::string keptInTree =
        "<w:p><w:pPr><w:sectPr><w:pgSz w:w=\"2000\"/><w:sectPrChange w:author=\"A\" w:id=\"1\"/></w:sectPr>"
        "</w:pPr></w:p>";
    const std::string changeHoldingOld =
        "<w:p><w:pPr><w:sectPr><w:pgSz w:w=\"2500\"/><w:sectPrChange w:author=\"A\" w:id=\"2\">"
        "<w:sectPr><w:pgSz w:w=\"1\"/></w:sectPr></w:sectPrChange></w:sectPr></w:pPr></w:p>";
    const std::string inCell = "<w:tbl><w:tr><w:tc>" + sectionParagraph("2700") + "</w:tc></w:tr></w:tbl>";
    const std::string last = "<w:sectPr><w:pgSz w:w=\"3000\"/></w:sectPr>";
    struct Case {
        const char* name;
        std::string body;
        std::vector<std::string> widths;
    };
    const Case cases[] = {
        {"body paragraphs only", sectionParagraph("1000") + paragraph("One") + keptInTree + last,
         {"1000", "2000", "", "3000"}},
        {"an old section inside a change", sectionParagraph("1000") + changeHoldingOld + last,
         {"1000", "2500", "", "3000"}},
        {"one in a table cell", sectionParagraph("1000") + inCell + keptInTree + last,
         {"1000", "2700", "2000", "", "3000"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        parseHost(packageWith(c.body, {}));
        ASSERT_NE(tree.body(), nullptr);
        EXPECT_EQ(sectionWidths(), c.widths);
        EXPECT_EQ(sectionWidths(), c.widths) << "a section read once is read again alike";
    }
}

// The second document is read by the same tree after clear: its sections, the section look-ups and the
// census answer for it alone, with nothing left of the first (whose nodes are freed, and whose look-ups
// and put-away sections were keyed by them).
TEST_F(MainPartTreeTest, ClearLeavesNothingOfTheDocumentBefore) {
    parseHost(packageWith(sectionParagraph("1000") + paragraph("One") + sectionParagraph("2000") +
                              "<w:sectPr><w:pgSz w:w=\"3000\"/></w:sectPr>",
                          {}));
    ASSERT_NE(tree.body(), nullptr);
    EXPECT_FALSE(tree.sectionsOnlyInBody());
    for (xmlNode* child = tree.body()->children; child != nullptr; child = child->next) tree.nextSectionHolder(child);
    ASSERT_NE(tree.bodySectionHolder(), nullptr);
    EXPECT_EQ(sectionWidths(), (std::vector<std::string>{"1000", "2000", "3000"}));

    tree.clear();
    EXPECT_EQ(tree.root(), nullptr);
    EXPECT_EQ(tree.body(), nullptr);
    EXPECT_EQ(tree.firstSection(), nullptr);
    EXPECT_EQ(tree.bodySectionHolder(), nullptr);
    EXPECT_TRUE(sectionWidths().empty());

    // No section in a paragraph, none in the body: nothing may be found, though the first document's
    // paragraphs held several.
    parseHost(packageWith(paragraph("Alone") + paragraph("Again") + paragraph("Third"), {}));
    ASSERT_NE(tree.body(), nullptr);
    EXPECT_TRUE(tree.sectionsOnlyInBody());
    EXPECT_TRUE(rulesOutRevisionAuthors(tree.census(), tree.body())) << "the census is the second document's";
    for (xmlNode* child = tree.body()->children; child != nullptr; child = child->next)
        EXPECT_EQ(tree.nextSectionHolder(child), nullptr);
    EXPECT_EQ(tree.bodySectionHolder(), nullptr);
    EXPECT_EQ(tree.firstSection(), nullptr);
    EXPECT_TRUE(sectionWidths().empty());
}

}  // namespace
