// Section properties reach their readers through the shelf alone. A section put away leaves the tree and
// comes back whole, at its place; a reader walking the tree meets a section whole or not at all; the
// shelf's walks find a put-away section where the tree had it; what another reader of the whole tree
// needs keeps a section in the tree.
#include <gtest/gtest.h>
#include <libxml/parser.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/CFail.h"
#include "foundation/SourceUnits.h"
#include "import/wordml/sections/SectionPropertiesShelf.h"
#include "package/xml/StoppableXmlRead.h"
#include "package/xml/XmlElementSearch.h"
#include "package/xml/XmlNodeHelpers.h"
#include "platform/process/AllocationFailure.h"
#include "tests/import/WordNamespaces.h"
#include "tests/support/SerializedXml.h"

namespace {

using ShelfTestDocument = std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)>;

using importtest::kWordprocessingMLNamespace;

std::string shelfTestMainPart(const std::string& body) {
    return std::string("<w:document xmlns:w=\"") + kWordprocessingMLNamespace +
           "\" xmlns:r=\"urn:r\"><w:body>" + body + "</w:body></w:document>";
}

// A main part of the given body, parsed whole.
ShelfTestDocument shelfTestDocument(const std::string& body) {
    const std::string text = shelfTestMainPart(body);
    return ShelfTestDocument(xmlReadMemory(text.data(), static_cast<int>(text.size()), nullptr, nullptr,
                                           XML_PARSE_NONET | XML_PARSE_COMPACT),
                             &xmlFreeDoc);
}

// A main part of the given body parsed as the .docx importer parses it: each paragraph's properties, once
// they end, have their section put away. Counts the sections put away.
ShelfTestDocument shelfTestDocumentPutAway(const std::string& body, SectionPropertiesShelf& shelf,
                                           int* putAway = nullptr) {
    const std::string text = shelfTestMainPart(body);
    const XmlElementEnd putSectionsAway = [&shelf, putAway](xmlNode* element) {
        if (xmlIsElement(element, "w", "pPr") && shelf.putAway(element) && putAway != nullptr) ++*putAway;
    };
    return ShelfTestDocument(readXmlTellingElementEnds(text.data(), static_cast<int>(text.size()), "document.xml",
                                                       XML_PARSE_NONET | XML_PARSE_COMPACT, nullptr, putSectionsAway),
                             &xmlFreeDoc);
}

xmlNode* bodyOfShelfTest(xmlDoc* document) {
    return xmlFindElement(xmlDocGetRootElement(document)->children, "w", "body", 0);
}

// Every w:sectPr the tree holds, in document order, as text.
void collectSectionTexts(xmlNode* first, std::vector<std::string>& texts) {
    for (xmlNode* node = first; node != nullptr; node = node->next) {
        if (xmlIsElement(node, "w", "sectPr")) texts.push_back(testsupport::serializedXml(node));
        collectSectionTexts(node->children, texts);
    }
}

std::vector<std::string> sectionTextsInTree(xmlDoc* document) {
    std::vector<std::string> texts;
    collectSectionTexts(xmlDocGetRootElement(document), texts);
    return texts;
}

// The last w:sectPr of the tree in document order.
xmlNode* lastSectionInTree(xmlNode* first) {
    xmlNode* last = nullptr;
    for (xmlNode* node = first; node != nullptr; node = node->next) {
        if (xmlIsElement(node, "w", "sectPr")) last = node;
        if (xmlNode* below = lastSectionInTree(node->children)) last = below;
    }
    return last;
}

// A section of many kinds of content, between other paragraph properties.
const std::string kRichSection =
    "<w:sectPr w:rsidR=\"00A1\">\n  <w:headerReference w:type=\"default\" r:id=\"rId7\"/>"
    "<w:pgSz w:w=\"12240\" w:h=\"15840\" w:orient=\"portrait\"/>"
    "<w:pgMar w:top=\"1440\" w:right=\"1440\" w:bottom=\"-1440\" w:left=\"1440\" w:gutter=\"0\"/>"
    "<w:cols w:num=\"2\" w:space=\"720\"><w:col w:w=\"4000\" w:space=\"720\"/><w:col w:w=\"4320\"/></w:cols>"
    "<w:pgNumType w:fmt=\"lowerRoman\" w:chapSep=\"&amp; &lt;sep&gt; \xD0\x96\xE4\xB8\xAD and a long tail\"/>"
    "<w:docGrid w:linePitch=\"360\"/><w:vAlign w:val=\"\"/><w:paperSrc>text &amp; more</w:paperSrc>\n"
    "</w:sectPr>";

TEST(SectionPropertiesShelfTest, APutAwaySectionLeavesTheTreeAndComesBackWholeAtItsPlace) {
    const ShelfTestDocument document = shelfTestDocument(
        "<w:p><w:pPr><w:pStyle w:val=\"A\"/>" + kRichSection + "<w:jc w:val=\"left\"/></w:pPr></w:p>");
    ASSERT_NE(document, nullptr);
    xmlNode* properties = xmlFindElement(bodyOfShelfTest(document.get()), "w", "sectPr", 1);
    xmlNode* holder = properties->parent;
    xmlGiveTag(properties, 5);
    xmlGiveTag(properties->children->next, 7);  // the header reference, after the white space
    const std::string before = testsupport::serializedXml(document.get());

    SectionPropertiesShelf shelf;
    ASSERT_TRUE(shelf.putAway(holder));
    EXPECT_FALSE(shelf.putAway(holder)) << "put away once";
    EXPECT_TRUE(sectionTextsInTree(document.get()).empty()) << "no section in the tree, not even an emptied one";
    EXPECT_EQ(properties->parent, nullptr);
    EXPECT_EQ(shelf.firstHolderFrom(bodyOfShelfTest(document.get())), holder);
    EXPECT_EQ(shelf.keyOf(holder), properties) << "known by the same element";

    EXPECT_EQ(shelf.sectionOf(holder), properties);
    EXPECT_EQ(testsupport::serializedXml(document.get()), before) << "whole, at its place";
    EXPECT_EQ(properties->parent, holder);
    EXPECT_EQ(xmlGivenTag(properties), 5);
    EXPECT_EQ(xmlGivenTag(properties->children->next), 7);
    EXPECT_EQ(xmlGivenTag(properties->children->next->next), 0);
    EXPECT_EQ(shelf.sectionOf(holder), properties) << "given back once: a second call changes nothing";
    EXPECT_EQ(testsupport::serializedXml(document.get()), before);
}

// Whatever a reader of the whole tree needs keeps a section in the tree, and so does a place where a
// section found at its holder would be found out of order, or where its holder could go before the tree.
// The case's section is the document's last w:sectPr; its holder is asked to put it away.
TEST(SectionPropertiesShelfTest, SectionsThatStayInTheTree) {
    struct Case {
        const char* name;
        const char* body;
    };
    const Case cases[] = {
        {"a comment", "<w:p><w:pPr><w:sectPr><w:pgSz w:w=\"1\"/><!-- kept --></w:sectPr></w:pPr></w:p>"},
        {"a namespace declared below",
         "<w:p><w:pPr><w:sectPr><w:cols><w:col xmlns:x=\"urn:x\" x:a=\"1\"/></w:cols></w:sectPr></w:pPr></w:p>"},
        {"a namespace declared on it", "<w:p><w:pPr><w:sectPr xmlns:x=\"urn:x\"><w:pgSz/></w:sectPr></w:pPr></w:p>"},
        {"a processing instruction", "<w:p><w:pPr><w:sectPr><?pi data?></w:sectPr></w:pPr></w:p>"},
        {"character data",
         "<w:p><w:pPr><w:sectPr><w:paperSrc><![CDATA[kept]]></w:paperSrc></w:sectPr></w:pPr></w:p>"},
        {"an attribute of the xml namespace", "<w:p><w:pPr><w:sectPr><w:pgSz xml:lang=\"en\"/></w:sectPr></w:pPr></w:p>"},
        {"a change, whose author the author table gathers",
         "<w:p><w:pPr><w:sectPr><w:pgSz w:w=\"1\"/><w:sectPrChange w:author=\"A\"/></w:sectPr></w:pPr></w:p>"},
        {"another vocabulary", "<w:p><w:pPr><w:sectPr><w:pgSz w:w=\"1\"/><r:extension/></w:sectPr></w:pPr></w:p>"},
        {"markup compatibility below a property",
         "<w:p><w:pPr><w:sectPr><w:cols><mc:AlternateContent xmlns:mc=\"urn:mc\"/></w:cols></w:sectPr></w:pPr></w:p>"},
        {"markup compatibility beside it, which may change its place",
         "<w:p><w:pPr><mc:AlternateContent xmlns:mc=\"urn:mc\"/><w:sectPr><w:pgSz/></w:sectPr></w:pPr></w:p>"},
        {"a tag the document wrote",
         "<w:p><w:pPr><w:sectPr><w:pgSz w:w=\"1\" AutoUniqueTag=\"12\"/></w:sectPr></w:pPr></w:p>"},
        {"a tag the document wrote on the section itself",
         "<w:p><w:pPr><w:sectPr AutoUniqueTag=\"12\"><w:pgSz/></w:sectPr></w:pPr></w:p>"},
        {"the body's own section", "<w:p/><w:sectPr><w:pgSz w:w=\"1\"/></w:sectPr>"},
        {"a section of a paragraph in a table",
         "<w:tbl><w:tr><w:tc><w:p><w:pPr><w:sectPr><w:pgSz/></w:sectPr></w:pPr></w:p></w:tc></w:tr></w:tbl>"},
        {"a section that is not the first below its holder",
         "<w:p><w:pPr><w:pPrChange><w:pPr><w:sectPr/></w:pPr></w:pPrChange><w:sectPr><w:pgSz/></w:sectPr>"
         "</w:pPr></w:p>"},
    };
    for (const Case& testCase : cases) {
        const ShelfTestDocument document = shelfTestDocument(testCase.body);
        ASSERT_NE(document, nullptr) << testCase.name;
        xmlNode* properties = lastSectionInTree(xmlDocGetRootElement(document.get()));
        ASSERT_NE(properties, nullptr) << testCase.name;
        const std::string before = testsupport::serializedXml(document.get());
        SectionPropertiesShelf shelf;
        EXPECT_FALSE(shelf.putAway(properties->parent)) << testCase.name;
        EXPECT_EQ(testsupport::serializedXml(document.get()), before) << testCase.name;
        EXPECT_EQ(shelf.sectionOf(properties->parent), properties) << testCase.name;
    }
}

// Parsed as the importer parses, a document's sections are put away as soon as their paragraphs'
// properties end. A reader that walks the tree then meets each section whole or not at all, and the
// shelf's walks meet every section, whole, in the order a walk of the unshelved tree does: the sections
// that stay in the tree (one whose change names an author, the body's own) among those put away, a
// section kept in another after it. They are put away again after their visits.
TEST(SectionPropertiesShelfTest, TheTreeShowsEachSectionWholeOrNotAtAllAndTheWalksMeetThemInOrder) {
    const std::string body =
        "<w:p><w:pPr><w:sectPr><w:pgSz w:w=\"1\"/><w:pgMar w:top=\"2\"/></w:sectPr></w:pPr><w:r><w:t>a</w:t></w:r></w:p>"
        "<w:p><w:r><w:t>b</w:t></w:r></w:p>"
        "<w:p><w:pPr><w:sectPr><w:pgSz w:w=\"3\"/><w:sectPrChange w:author=\"Cy\"><w:sectPr><w:pgSz w:w=\"4\"/>"
        "</w:sectPr></w:sectPrChange></w:sectPr></w:pPr></w:p>"
        "<w:p><w:pPr><w:sectPr><w:cols w:num=\"2\"/><w:headerReference r:id=\"rId1\"/></w:sectPr><w:pPrChange "
        "w:author=\"Dee\"><w:pPr><w:sectPr><w:pgSz w:w=\"5\"/></w:sectPr></w:pPr></w:pPrChange></w:pPr></w:p>"
        "<w:sectPr><w:pgSz w:w=\"6\"/></w:sectPr>";
    const ShelfTestDocument unshelved = shelfTestDocument(body);
    ASSERT_NE(unshelved, nullptr);
    const std::vector<std::string> everySection = sectionTextsInTree(unshelved.get());
    std::vector<std::string> sections;  // what a walk of the unshelved tree stops at
    SectionPropertiesShelf treeOnly;
    treeOnly.forEachSection(xmlDocGetRootElement(unshelved.get()),
                            [&sections](xmlNode* section) { sections.push_back(testsupport::serializedXml(section)); });
    ASSERT_EQ(sections.size(), 5u);

    SectionPropertiesShelf shelf;
    const ShelfTestDocument document = shelfTestDocumentPutAway(body, shelf);
    ASSERT_NE(document, nullptr);
    const std::vector<std::string> inTree = sectionTextsInTree(document.get());
    EXPECT_EQ(inTree, (std::vector<std::string>{everySection[1], everySection[2], everySection[4], everySection[5]}))
        << "the first and the fourth section are put away; every other one is whole";

    std::vector<std::string> visited;
    shelf.forEachSection(xmlDocGetRootElement(document.get()),
                         [&visited](xmlNode* section) { visited.push_back(testsupport::serializedXml(section)); });
    EXPECT_EQ(visited, sections);
    EXPECT_EQ(sectionTextsInTree(document.get()), inTree) << "put away again after their visits";

    xmlNode* documentBody = bodyOfShelfTest(document.get());
    xmlNode* fourth = documentBody->children->next->next->next;
    xmlNode* fourthHolder = fourth->children;
    EXPECT_EQ(shelf.firstHolderFrom(documentBody->children), documentBody->children->children);
    EXPECT_EQ(shelf.firstHolderFrom(fourth->children), fourthHolder) << "before the one kept in its change";
    EXPECT_EQ(testsupport::serializedXml(shelf.firstSectionFrom(fourth->children)), everySection[3]);
    EXPECT_EQ(testsupport::serializedXml(shelf.firstSectionFrom(documentBody->children)), everySection[0]);
    EXPECT_EQ(testsupport::serializedXml(document.get()), testsupport::serializedXml(unshelved.get()))
        << "each section is back at its place, the fourth before its paragraph's change";
}

// A reader of the whole section has it for its read, a header reference's tag included, and the section
// is put away again after; one never put away stays in the tree.
TEST(SectionPropertiesShelfTest, AReaderOfTheWholeSectionHasItForItsReadAndItIsPutAwayAgain) {
    const ShelfTestDocument document = shelfTestDocument(
        "<w:p><w:pPr><w:sectPr><w:headerReference w:type=\"default\" r:id=\"rId1\"/><w:pgSz w:w=\"1\"/></w:sectPr>"
        "</w:pPr></w:p><w:p><w:pPr><w:sectPr><w:pgSz w:w=\"2\"/></w:sectPr></w:pPr></w:p>");
    xmlNode* body = bodyOfShelfTest(document.get());
    xmlNode* holder = body->children->children;
    xmlNode* properties = holder->children;
    xmlGiveTag(properties->children, 7);
    SectionPropertiesShelf shelf;
    ASSERT_TRUE(shelf.putAway(holder));

    std::string seen;
    shelf.readWhole(holder, [&](xmlNode* section) {
        EXPECT_EQ(section, properties);
        EXPECT_EQ(section->parent, holder);
        seen = testsupport::serializedXml(section);
    });
    EXPECT_NE(seen.find("headerReference"), std::string::npos);
    EXPECT_EQ(holder->children, nullptr) << "put away again";
    EXPECT_EQ(xmlGivenTag(shelf.sectionOf(holder)->children), 7);

    xmlNode* otherHolder = body->children->next->children;
    xmlNode* other = otherHolder->children;
    shelf.readWhole(otherHolder, [&](xmlNode* section) { EXPECT_EQ(section, other); });
    EXPECT_EQ(otherHolder->children, other) << "never put away, it stays";
    bool read = false;
    shelf.readWhole(body->children->next, [&read](xmlNode*) { read = true; });
    EXPECT_FALSE(read) << "a paragraph holds no section of its own";
}

// A holder freed takes its put-away section along: the section is not given back into another element
// that comes to lie at the same address.
TEST(SectionPropertiesShelfTest, AForgottenHolderTakesItsSectionAlong) {
    const ShelfTestDocument document =
        shelfTestDocument("<w:p><w:pPr><w:sectPr><w:pgSz w:w=\"1\"/></w:sectPr></w:pPr></w:p>");
    xmlNode* holder = bodyOfShelfTest(document.get())->children->children;
    SectionPropertiesShelf shelf;
    ASSERT_TRUE(shelf.putAway(holder));
    shelf.forget(holder);
    EXPECT_EQ(shelf.keyOf(holder), nullptr);
    EXPECT_EQ(shelf.sectionOf(holder), nullptr);
    EXPECT_EQ(holder->children, nullptr);
}

// A section put away holds nothing of its tree: a parse that fails after putting sections away frees its
// tree, and the shelf is cleared after it (the sanitized build checks that nothing freed is read).
TEST(SectionPropertiesShelfTest, SectionsPutAwayOutliveTheTreeTheyCameFrom) {
    SectionPropertiesShelf shelf;
    int putAway = 0;
    const ShelfTestDocument broken = shelfTestDocumentPutAway(
        "<w:p><w:pPr><w:sectPr w:rsidR=\"1\"><w:pgSz w:w=\"1\"/></w:sectPr></w:pPr></w:p><w:p>", shelf, &putAway);
    EXPECT_EQ(broken, nullptr);
    EXPECT_EQ(putAway, 1);
    shelf.clear();
}

// Memory lacking while a section is given back fails with CFail 12 of the WordprocessingML importer, and
// leaves the section put away, never emptied in the tree; a later try gives it back whole.
TEST(SectionPropertiesShelfTest, LackingMemoryToGiveASectionBackFailsAndLeavesItPutAway) {
    const ShelfTestDocument document = shelfTestDocument("<w:p><w:pPr>" + kRichSection + "</w:pPr></w:p>");
    xmlNode* holder = bodyOfShelfTest(document.get())->children->children;
    xmlNode* properties = holder->children;
    const std::string before = testsupport::serializedXml(document.get());
    SectionPropertiesShelf shelf;
    ASSERT_TRUE(shelf.putAway(holder));
    bool givenBack = false;
    int failures = 0;
    for (std::int64_t n = 1; !givenBack && n < 100; ++n) {
        try {
            platform::ScopedAllocationFailure lacking(n);
            givenBack = shelf.sectionOf(holder) == properties;
        } catch (const CFail& failure) {
            ++failures;
            EXPECT_EQ(failure.error, result::kOutOfMemory) << n;
            EXPECT_STREQ(failure.fileName, unit::kWordMLImport) << n;
            EXPECT_TRUE(sectionTextsInTree(document.get()).empty()) << n;
            EXPECT_EQ(shelf.keyOf(holder), properties) << n;
        }
    }
    ASSERT_TRUE(givenBack);
    EXPECT_GT(failures, 0);
    EXPECT_EQ(testsupport::serializedXml(document.get()), before);
}

}  // namespace
