// Section properties put away while no story reads them come back exactly as they were; properties the
// shelf cannot write back exactly stay as elements.
#include <gtest/gtest.h>
#include <libxml/parser.h>

#include <memory>
#include <string>

#include "import/wordml/sections/SectionPropertiesShelf.h"
#include "package/xml/XmlElementSearch.h"
#include "package/xml/XmlNodeHelpers.h"
#include "tests/import/WordNamespaces.h"
#include "tests/support/SerializedXml.h"

namespace {

using DocumentHolder = std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)>;

using importtest::kWordprocessingMLNamespace;

// A document of one paragraph whose properties are given.
DocumentHolder propertiesDocument(const std::string& properties) {
    const std::string text = std::string("<w:document xmlns:w=\"") + kWordprocessingMLNamespace +
                             "\" xmlns:r=\"urn:r\"><w:body><w:p><w:pPr>" + properties +
                             "</w:pPr></w:p></w:body></w:document>";
    return DocumentHolder(xmlReadMemory(text.data(), static_cast<int>(text.size()), nullptr, nullptr,
                                        XML_PARSE_NONET | XML_PARSE_COMPACT),
                          &xmlFreeDoc);
}

xmlNode* sectionPropertiesOf(xmlDoc* document) {
    return xmlFindElement(xmlDocGetRootElement(document)->children, "w", "sectPr", 1);
}

TEST(SectionPropertiesShelfTest, PutAwayPropertiesComeBackAsTheyWereWithTheirNamespaces) {
    const DocumentHolder document = propertiesDocument(
        "<w:sectPr w:rsidR=\"00A1\">\n  <w:headerReference w:type=\"default\" r:id=\"rId7\"/>"
        "<w:pgSz w:w=\"12240\" w:h=\"15840\" w:orient=\"portrait\"/>"
        "<w:pgMar w:top=\"1440\" w:right=\"1440\" w:bottom=\"-1440\" w:left=\"1440\" w:gutter=\"0\"/>"
        "<w:cols w:num=\"2\" w:space=\"720\"><w:col w:w=\"4000\" w:space=\"720\"/><w:col w:w=\"4320\"/></w:cols>"
        "<w:pgNumType w:fmt=\"lowerRoman\" w:chapSep=\"&amp; &lt;sep&gt; \xD0\x96\xE4\xB8\xAD\"/>"
        "<w:docGrid w:linePitch=\"360\"/><w:vAlign w:val=\"\"/><w:paperSrc>text &amp; more</w:paperSrc>\n"
        "</w:sectPr>");
    ASSERT_NE(document, nullptr);
    xmlNode* properties = sectionPropertiesOf(document.get());
    const std::string before = testsupport::serializedXml(properties);

    SectionPropertiesShelf shelf;
    ASSERT_TRUE(shelf.shelve(properties));
    EXPECT_EQ(properties->children, nullptr);
    EXPECT_EQ(properties->last, nullptr);
    EXPECT_FALSE(shelf.shelve(properties)) << "put away once";

    shelf.restore(properties);
    EXPECT_EQ(testsupport::serializedXml(properties), before);
    const xmlNode* size = xmlFindElement(properties->children, "w", "pgSz", 0);
    ASSERT_NE(size, nullptr);
    std::int16_t present = 0;
    EXPECT_EQ(xmlGetAttrInt(size, nullptr, "w", &present), 12240);
    EXPECT_EQ(size->parent, properties);
    EXPECT_EQ(properties->last->next, nullptr);

    shelf.restore(properties);
    EXPECT_EQ(testsupport::serializedXml(properties), before) << "given back once: a second call changes nothing";
}

TEST(SectionPropertiesShelfTest, PropertiesTheShelfCannotWriteBackExactlyStayAsElements) {
    struct Case {
        const char* name;
        const char* properties;
    };
    const Case cases[] = {
        {"a comment", "<w:sectPr><w:pgSz w:w=\"1\"/><!-- kept --></w:sectPr>"},
        {"a namespace declared below", "<w:sectPr><w:cols><w:col xmlns:x=\"urn:x\" x:a=\"1\"/></w:cols></w:sectPr>"},
        {"a processing instruction", "<w:sectPr><?pi data?></w:sectPr>"},
        {"character data", "<w:sectPr><w:paperSrc><![CDATA[kept]]></w:paperSrc></w:sectPr>"},
        {"no children", "<w:sectPr/>"},
        {"a change, which names its author", "<w:sectPr><w:pgSz w:w=\"1\"/><w:sectPrChange w:author=\"A\"/></w:sectPr>"},
        {"another vocabulary", "<w:sectPr><w:pgSz w:w=\"1\"/><r:extension/></w:sectPr>"},
        {"markup compatibility below a property",
         "<w:sectPr><w:cols><mc:AlternateContent xmlns:mc=\"urn:mc\"/></w:cols></w:sectPr>"},
        {"a tag the document wrote", "<w:sectPr><w:pgSz w:w=\"1\" AutoUniqueTag=\"12\"/></w:sectPr>"},
    };
    for (const Case& testCase : cases) {
        const DocumentHolder document = propertiesDocument(testCase.properties);
        ASSERT_NE(document, nullptr) << testCase.name;
        xmlNode* properties = sectionPropertiesOf(document.get());
        const std::string before = testsupport::serializedXml(properties);
        SectionPropertiesShelf shelf;
        EXPECT_FALSE(shelf.shelve(properties)) << testCase.name;
        EXPECT_EQ(testsupport::serializedXml(properties), before) << testCase.name;
    }

}

// A header reference carries the tag its story is marked with: it keeps it, put away and back, and a
// reader that needs the children has them and puts them away again.
TEST(SectionPropertiesShelfTest, AChildsTagComesBackWithItAndAReaderHasTheChildrenForItsRead) {
    const DocumentHolder document = propertiesDocument(
        "<w:sectPr><w:headerReference w:type=\"default\" r:id=\"rId1\"/><w:pgSz w:w=\"1\"/></w:sectPr>");
    xmlNode* properties = sectionPropertiesOf(document.get());
    xmlGiveTag(properties->children, 7);
    SectionPropertiesShelf shelf;
    ASSERT_TRUE(shelf.shelve(properties));
    std::string seen;
    shelf.readWhole(properties, [&] { seen = testsupport::serializedXml(properties); });
    EXPECT_NE(seen.find("headerReference"), std::string::npos);
    EXPECT_EQ(properties->children, nullptr) << "put away again";
    shelf.restore(properties);
    EXPECT_EQ(xmlGivenTag(properties->children), 7);
    EXPECT_EQ(xmlGivenTag(properties->children->next), 0);
}

TEST(SectionPropertiesShelfTest, ForgottenPropertiesAreNotRestoredIntoAnotherElement) {
    const DocumentHolder document = propertiesDocument("<w:sectPr><w:pgSz w:w=\"1\"/></w:sectPr>");
    xmlNode* properties = sectionPropertiesOf(document.get());
    SectionPropertiesShelf shelf;
    ASSERT_TRUE(shelf.shelve(properties));
    shelf.forget(properties);
    shelf.restore(properties);
    EXPECT_EQ(properties->children, nullptr);
}

}  // namespace
