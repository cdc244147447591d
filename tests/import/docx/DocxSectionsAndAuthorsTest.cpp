// The walks of a Word 2007 main part that need no package: the revision authors gathered into the
// author table, and the header and footer tags written on each section.
#include <gtest/gtest.h>

#include <libxml/parser.h>

#include <string>
#include <vector>

#include "foundation/CFail.h"
#include "import/docx/HeaderFooterReferences.h"
#include "import/wordml/MainPartTree.h"
#include "import/docx/PartDocument.h"
#include "import/docx/RevisionAuthors.h"
#include "import/wordml/text/TNodesArray.h"
#include "import/wordml/text/UniqueTags.h"
#include "model/params/XParamBlock.h"
#include "model/tables/CAuthorArray.h"
#include "package/CRelationshipsTable.h"

namespace {

// Body fragments written as string literals are parsed in memory and walked, and the results
// compared: author names read back from the parameter block, story tags looked up by section. One
// helper wraps a fragment as a bare w:body for the author walk, the other as a whole w:document
// held by a MainPartTree for the reference walk. In the reference tests collect has to run before
// a tag is asked for, and inheritTags comes after the checks for zero, because it fills in the
// tags a section lacks.
const char* const kBodyNamespaces = "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
                                "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"";

PartDocument bodyOf(const std::string& content) {
    const std::string xml = std::string("<w:body ") + kBodyNamespaces + ">" + content + "</w:body>";
    return PartDocument(xmlReadMemory(xml.data(), static_cast<int>(xml.size()), nullptr, nullptr, XML_PARSE_NONET));
}

// A main part of that body, parsed without a census and held as a Word 2003 document's tree is.
struct MainPartOf {
    explicit MainPartOf(const std::string& body) {
        const std::string xml = std::string("<w:document ") + kBodyNamespaces + "><w:body>" + body + "</w:body></w:document>";
        // An ASSERT macro returns from its function, which a constructor does not allow, so a
        // failed opening is recorded and the test runs on.
        EXPECT_EQ(tree.hold(xmlReadMemory(xml.data(), static_cast<int>(xml.size()), nullptr, nullptr, XML_PARSE_NONET),
                            "document"),
                  MainPartTree::Opening::whole);
    }
    MainPartTree tree;
};

class DocxRevisionAuthorsTest : public ::testing::Test {
protected:
    DocxRevisionAuthorsTest() { initXParamBlock(nullptr, &block); }
    ~DocxRevisionAuthorsTest() override { disposeXParamBlock(&block); }
    std::vector<std::string> authors() const {
        std::vector<std::string> names;
        // Entries are read from index 1, and the first null ends the list, so a gap in the table
        // would hide the names after it.
        for (std::int16_t index = 1; const char* name = block.authors->get(index); ++index) names.emplace_back(name);
        return names;
    }
    XParamBlock block{};
};

TEST_F(DocxRevisionAuthorsTest, EachRevisionAndCommentAuthorEntersOnceInDocumentOrder) {
    // "Cy" stands on the paragraph mark's properties. The second "Ann" adds nothing, while w:DEL
    // counts as a deletion in spite of its capitals and brings in "ann". The w:ins without an
    // author adds no entry. The x:ins of another namespace gives no author, yet the walk goes into
    // it and finds "Eve".
    const PartDocument body = bodyOf(
        "<w:p><w:pPr><w:rPr><w:ins w:author=\"Cy\"/></w:rPr></w:pPr>"
        "<w:ins w:author=\"Ann\"><w:r><w:rPr><w:rPrChange w:author=\"Hidden\"/></w:rPr></w:r>"
        "<w:del w:author=\"Hidden\"/></w:ins>"
        "<w:DEL w:author=\"ann\"/><w:del w:author=\"Ann\"/><w:ins w:Author=\"Nobody\"/><w:ins/></w:p>"
        "<w:tbl><w:tr><w:trPr><w:ins w:author=\"Dee\"/><w:trPr-Change w:author=\"Fay\"/></w:trPr></w:tr></w:tbl>"
        "<x:ins xmlns:x=\"urn:other\" author=\"Other\"><w:comment w:author=\"Eve\"/></x:ins>");
    collectRevisionAuthors(xmlDocGetRootElement(body.get()), &block);
    // Names differ by case; an element inside a revision is not visited; "Author" is not "author"; an
    // element name with a '-' the name rule steps over is the same name.
    EXPECT_EQ(authors(), (std::vector<std::string>{"Cy", "Ann", "ann", "Dee", "Fay", "Eve"}));
}

TEST(DocxHeaderFooterReferencesTest, SectionsCarryTheirTagsAndInheritMissingOnes) {
    // The first section belongs to a paragraph, the second closes the body. The id rId4 inside the
    // recorded change is not among the relationships added below, so a walk that entered the
    // change would fail on it as on rId5 in the next test.
    MainPartOf mainPart(
        "<w:p><w:pPr><w:sectPr evenHeaderRefTag=\"77\"><w:headerReference w:type=\"Even\" r:id=\"rId1\"/>"
        "<w:footerReference w:type=\"odd\" r:id=\"rId2\"/><w:footerReference r:id=\"rId3\"/>"
        "<w:sectPrChange><w:sectPr><w:headerReference w:type=\"first\" r:id=\"rId4\"/></w:sectPr>"
        "</w:sectPrChange></w:sectPr></w:pPr></w:p>"
        "<w:sectPr><w:headerReference w:type=\"first\"/></w:sectPr>");
    // Relationships whose targets lie outside any package: a reference to one has no part to read.
    CRelationshipsTable noPackage;
    for (const char* id : {"rId1", "rId2", "rId3"})
        ASSERT_EQ(noPackage.addRelationship(new CRelationship(id, "https://example.com/h.xml", CRelationship::kExternal)), 1);
    TNodesArray headers;
    TNodesArray footers;
    UniqueTags tags;
    std::vector<PartDocument> parts;
    HeaderFooterReferences references(noPackage, headers, footers, tags, parts);
    references.collect(mainPart.tree);
    const std::vector<xmlNode*> sections = references.sectionElements();
    ASSERT_EQ(sections.size(), 2u) << "a section inside a recorded change is no section";

    using namespace sectionstory;
    // Minus one means that the list has no entry for the section, zero that the section is known
    // but has no reference of that side and kind.
    auto tag = [&](const xmlNode* section, int side, int kind) {
        const SectionStoryTags* stories = references.sectionList().storiesOf(section);
        return stories != nullptr ? (*stories)[side][kind] : -1;
    };
    const std::int32_t even = tag(sections[0], kHeaders, kEvenPages);
    const std::int32_t defaultFooter = tag(sections[0], kFooters, kDefaultPages);
    EXPECT_NE(even, 77) << "the file's own attribute of that name is no tag";
    EXPECT_GT(even, 0);
    EXPECT_GT(defaultFooter, 0) << "a reference without a type is the default one";
    // Header and footer tags are drawn from the same UniqueTags, so they differ even though rId1
    // and rId2 have the same target.
    EXPECT_NE(defaultFooter, even);
    EXPECT_EQ(tag(sections[0], kHeaders, kFirstPage), 0);
    EXPECT_EQ(tag(sections[0], kFooters, kEvenPages), 0) << "\"odd\" is no type of a .docx reference";
    EXPECT_EQ(tag(sections[1], kHeaders, kEvenPages), 0);
    const std::int32_t first = tag(sections[1], kHeaders, kFirstPage);
    EXPECT_GT(first, 0) << "a reference whose part cannot be had keeps its tag";

    // The second section takes over the first one's even header and default footer tags unchanged,
    // so both sections name the same stories; the first-page header tag it already has is not
    // overwritten.
    references.inheritTags();
    EXPECT_EQ(tag(sections[1], kHeaders, kEvenPages), even);
    EXPECT_EQ(tag(sections[1], kFooters, kDefaultPages), defaultFooter);
    EXPECT_EQ(tag(sections[1], kHeaders, kFirstPage), first);
    EXPECT_EQ(headers.count(), 0u);
    EXPECT_EQ(footers.count(), 0u);
}

// A header's text is content: a reference whose id names no relationship fails, naming the id; one
// without an id refers to nothing.
TEST(DocxHeaderFooterReferencesTest, AnIdThatNamesNoRelationshipFails) {
    MainPartOf mainPart("<w:sectPr><w:footerReference w:type=\"first\"/>"
                                     "<w:headerReference w:type=\"default\" r:id=\"rId5\"/></w:sectPr>");
    CRelationshipsTable emptyPackage;
    TNodesArray headers;
    TNodesArray footers;
    UniqueTags tags;
    std::vector<PartDocument> parts;
    HeaderFooterReferences references(emptyPackage, headers, footers, tags, parts);
    // The exception is caught by hand because its reason has to be examined, not just its type.
    try {
        references.collect(mainPart.tree);
        ADD_FAILURE() << "a header of no relationship was passed over";
    } catch (const CFail& failure) {
        ASSERT_NE(failure.reason, nullptr);
        EXPECT_NE(failure.reason->find(u"the relationship 'rId5'"), std::u16string::npos);
        EXPECT_NE(failure.reason->find(u"is missing"), std::u16string::npos);
    }
}

}  // namespace
