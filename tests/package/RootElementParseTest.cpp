// The root-only read must answer as a whole parse does: null for exactly the texts a whole parse
// refuses, and otherwise the same root element with its namespace and attributes, with nothing under it.
#include <gtest/gtest.h>
#include <libxml/parser.h>

#include <memory>
#include <string>

#include "package/xml/RootElementParse.h"
#include "package/xml/StoppableXmlRead.h"
#include "tests/support/OwnedXmlDocument.h"

namespace {

constexpr const char* kWordNamespace = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";

using Document = testsupport::OwnedXmlDocument;
using testsupport::kQuietXmlOptions;

Document parseWhole(const std::string& text) {
    return Document(readXmlStoppably(text.data(), static_cast<int>(text.size()), "part.xml", kQuietXmlOptions));
}

Document parseRoot(const std::string& text) {
    return Document(readRootElementOnly(text.data(), static_cast<int>(text.size()), "part.xml", kQuietXmlOptions));
}

std::string namespaceOf(const xmlNode* element) {
    return element->ns != nullptr ? reinterpret_cast<const char*>(element->ns->href) : "";
}

struct ParseCase {
    const char* name;
    std::string text;
};

const std::string kDocumentOpen =
    std::string("<w:document xmlns:w=\"") + kWordNamespace + "\" w:conformance=\"strict\">";

const ParseCase kCases[] = {
    {"plain", kDocumentOpen + "<w:body><w:p><w:r><w:t>text</w:t></w:r></w:p></w:body></w:document>"},
    {"every kind of content", "<?xml version=\"1.0\"?>\n<!-- before -->" + kDocumentOpen +
                                  "<!-- c --><?pi x?><![CDATA[a<b]]>&amp;&#65;<w:body/>  \n</w:document><!-- after -->"},
    {"declared entity", "<!DOCTYPE w:document [<!ENTITY e \"<w:p>x</w:p>\">]>" + kDocumentOpen + "&e;</w:document>"},
    {"other root", "<w:styles xmlns:w=\"urn:x\"><w:style/></w:styles>"},
    {"no namespace", "<document><body/></document>"},
    {"broken deep inside", kDocumentOpen + "<w:body><w:p><w:r></w:p></w:body></w:document>"},
    {"cut short", kDocumentOpen + "<w:body><w:p>"},
    {"undeclared entity", kDocumentOpen + "&nothing;</w:document>"},
    {"text after the root", kDocumentOpen + "</w:document>tail"},
    {"no root", "<?xml version=\"1.0\"?>"},
    {"empty", ""},
    {"bad attribute deep inside", kDocumentOpen + "<w:body a=\"1\" a=\"2\"/></w:document>"},
};

TEST(RootElementParse, AnswersAsAWholeParseWithTheRootAlone) {
    for (const ParseCase& c : kCases) {
        SCOPED_TRACE(c.name);
        const Document whole = parseWhole(c.text);
        const Document root = parseRoot(c.text);
        ASSERT_EQ(whole == nullptr, root == nullptr);
        if (whole == nullptr) continue;
        const xmlNode* wholeRoot = xmlDocGetRootElement(whole.get());
        const xmlNode* onlyRoot = xmlDocGetRootElement(root.get());
        ASSERT_NE(onlyRoot, nullptr);
        EXPECT_STREQ(reinterpret_cast<const char*>(onlyRoot->name), reinterpret_cast<const char*>(wholeRoot->name));
        EXPECT_EQ(namespaceOf(onlyRoot), namespaceOf(wholeRoot));
        EXPECT_EQ(onlyRoot->children, nullptr);
        EXPECT_EQ(onlyRoot->next, nullptr);
    }
}

TEST(RootElementParse, KeepsTheRootsAttributes) {
    const Document root = parseRoot(kDocumentOpen + "<w:body/></w:document>");
    ASSERT_NE(root, nullptr);
    xmlChar* value = xmlGetNsProp(xmlDocGetRootElement(root.get()), reinterpret_cast<const xmlChar*>("conformance"),
                                  reinterpret_cast<const xmlChar*>(kWordNamespace));
    ASSERT_NE(value, nullptr);
    EXPECT_STREQ(reinterpret_cast<const char*>(value), "strict");
    xmlFree(value);
}

// The look as far as the root's start tag: the root (attributes kept, nothing under it) wherever the
// text is well-formed up to the tag's end, whatever comes after it; null where it is not.
TEST(RootElementParse, TheStartTagLookEndsAtTheRootsStartTag) {
    struct StartCase {
        const char* name;
        std::string text;
        const char* root;  // null: no document
    };
    const StartCase cases[] = {
        {"plain", kDocumentOpen + "<w:body><w:p/></w:body></w:document>", "document"},
        {"empty root", "<document/>", "document"},
        {"comment, instruction and blanks before the root", "<?xml version=\"1.0\"?>\n<!-- c --><?pi x?>\n<book> x", "book"},
        {"text first under the root", "<book>text", "book"},
        {"a comment first under the root", kDocumentOpen + "<!-- c --><w:body/></w:document>", "document"},
        {"comments alone under the root", "<book><!-- a --><!-- b --></book>", "book"},
        {"broken after the root's start tag", kDocumentOpen + "<w:body><w:p><w:r></w:p>", "document"},
        {"cut inside the root's start tag", "<workbook", nullptr},
        {"cut inside an attribute of the root", "<workbook a=\"1", nullptr},
        {"root's attribute twice", "<workbook a=\"1\" a=\"2\"><sheets/></workbook>", nullptr},
        {"no root", "<?xml version=\"1.0\"?><!-- c -->", nullptr},
        {"empty", "", nullptr},
    };
    for (const StartCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Document document(
            readRootStartTag(c.text.data(), static_cast<int>(c.text.size()), "part.xml", kQuietXmlOptions));
        if (c.root == nullptr) {
            EXPECT_EQ(document, nullptr);
            continue;
        }
        ASSERT_NE(document, nullptr);
        const xmlNode* root = xmlDocGetRootElement(document.get());
        ASSERT_NE(root, nullptr);
        EXPECT_STREQ(reinterpret_cast<const char*>(root->name), c.root);
        EXPECT_EQ(root->children, nullptr);
    }
}

}  // namespace
