// The main part's tree keeps its census and its sections true across the edit the importer makes: a walk
// the census spares must still find what an embedded document brought into the body, and the sections
// must still be the host's own.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/text/PascalWString.h"
#include "import/docx/AltChunks.h"
#include "import/docx/MainPartTree.h"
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
        shelf.clear();
        if (document != nullptr) xmlFreeDoc(document);
        if (package != nullptr) package->closePackage();
        disposeXParamBlock(&block);
    }

    // Writes the host package and parses its main part, as the importer opens it.
    void parseHost(const Parts& parts) {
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
    xmlDoc* document = nullptr;
    ElementNameCensus census;
    SectionPropertiesShelf shelf;
    MainPartTree tree{document, census, shelf};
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

}  // namespace
