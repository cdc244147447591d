// Elements handed over are freed on the releasing thread, every one of them (the sanitizer build sees one
// left behind or freed twice), while the rest of their tree stays as it was; an element of another
// document is refused untouched.
#include <gtest/gtest.h>
#include <libxml/parser.h>

#include <memory>
#include <string>

#include "package/xml/DeferredTreeRelease.h"
#include "tests/support/OwnedXmlDocument.h"

namespace {

using testsupport::OwnedXmlDocument;

OwnedXmlDocument parsedForRelease(const std::string& xml) {
    return OwnedXmlDocument(xmlReadMemory(xml.data(), static_cast<int>(xml.size()), nullptr, nullptr, XML_PARSE_NONET));
}

// A body of paragraphs, each with attributes, runs, short and long texts (some of which the parser keeps
// in its dictionary, some not) and a namespace of its own.
std::string releasedParagraphs(int count) {
    std::string xml = "<body xmlns:w=\"urn:w\">";
    for (int index = 0; index < count; ++index) {
        const std::string number = std::to_string(index);
        xml += "<w:p w:id=\"" + number + "\" xmlns:x=\"urn:x" + number + "\"><w:r x:a=\"1\"><w:t>" + number +
               "</w:t></w:r><w:r><w:t xml:space=\"preserve\"> a longer text of paragraph " + number +
               " </w:t></w:r> </w:p>";
    }
    return xml + "</body>";
}

int childElementsLeft(const xmlNode* parent) {
    int count = 0;
    for (const xmlNode* child = parent->children; child != nullptr; child = child->next)
        if (child->type == XML_ELEMENT_NODE) ++count;
    return count;
}

TEST(DeferredTreeRelease, FreesWhatItIsHandedAndLeavesTheRestOfTheTree) {
    const OwnedXmlDocument document = parsedForRelease(releasedParagraphs(3000));
    const OwnedXmlDocument other = parsedForRelease(releasedParagraphs(2));
    ASSERT_TRUE(document && other);
    std::unique_ptr<DeferredTreeRelease> release = DeferredTreeRelease::start(document.get());
    if (!release) GTEST_SKIP() << "no thread of its own here";
    xmlNode* body = xmlDocGetRootElement(document.get());
    // Every other paragraph goes, more of them than may wait at once.
    int kept = 0;
    xmlNode* child = body->children;
    for (int index = 0; child != nullptr; ++index) {
        xmlNode* next = child->next;
        if (child->type == XML_ELEMENT_NODE) {
            if (index % 2 == 0) EXPECT_TRUE(release->take(child));
            else ++kept;
        }
        child = next;
    }
    EXPECT_FALSE(release->take(xmlDocGetRootElement(other.get())->children));
    release->settle();
    EXPECT_EQ(childElementsLeft(body), kept);
    EXPECT_EQ(childElementsLeft(xmlDocGetRootElement(other.get())), 2);
    // The tree left is whole: its paragraphs read as they were written.
    const xmlNode* first = body->children;
    ASSERT_NE(first, nullptr);
    xmlChar* id = xmlGetNsProp(first, reinterpret_cast<const xmlChar*>("id"), reinterpret_cast<const xmlChar*>("urn:w"));
    EXPECT_STREQ(reinterpret_cast<const char*>(id), "1");
    xmlFree(id);
}

// Dropped before it settles (a failure, Stop), the release still frees everything handed over.
TEST(DeferredTreeRelease, DroppedItFreesEverythingHandedOver) {
    const OwnedXmlDocument document = parsedForRelease(releasedParagraphs(2000));
    ASSERT_TRUE(document);
    std::unique_ptr<DeferredTreeRelease> release = DeferredTreeRelease::start(document.get());
    if (!release) GTEST_SKIP() << "no thread of its own here";
    xmlNode* body = xmlDocGetRootElement(document.get());
    while (body->children != nullptr) release->take(body->children);
    release.reset();
    EXPECT_EQ(body->children, nullptr);
}

// Freeing an ID attribute changes the document's table of IDs, which the walk's thread may read.
TEST(DeferredTreeRelease, ADocumentWithIdsIsNotTaken) {
    const OwnedXmlDocument document = parsedForRelease("<body><p xml:id=\"a\"/><p/></body>");
    ASSERT_TRUE(document);
    EXPECT_EQ(DeferredTreeRelease::start(document.get()), nullptr);
    EXPECT_EQ(DeferredTreeRelease::start(nullptr), nullptr);
}

}  // namespace
