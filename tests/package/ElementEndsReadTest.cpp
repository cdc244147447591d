// A read that tells of element ends tells each element once, after its whole subtree and before anything
// after it is read; what the element is made into then is what the tree keeps, and what the telling raises
// ends the read and comes out of it.
#include <gtest/gtest.h>
#include <libxml/parser.h>

#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "package/xml/StoppableXmlRead.h"
#include "platform/process/Heap.h"
#include "tests/support/OwnedXmlDocument.h"

namespace {

using Document = testsupport::OwnedXmlDocument;
using testsupport::kQuietXmlOptions;

int elementsBelow(const xmlNode* element) {
    int count = 0;
    for (const xmlNode* child = element->children; child != nullptr; child = child->next)
        if (child->type == XML_ELEMENT_NODE) count += 1 + elementsBelow(child);
    return count;
}

const std::string kElementTree = "<a><b><c/><c>text</c></b><d x=\"1\"><e/></d><b/></a>";

TEST(ElementEndsRead, EachElementIsToldOnceWithItsWholeSubtreeAndMayBeMadeSmaller) {
    std::vector<std::string> told;
    const Document document(readXmlTellingElementEnds(
        kElementTree.data(), static_cast<int>(kElementTree.size()), "part.xml", kQuietXmlOptions, nullptr,
        [&told](xmlNode* element) {
            told.push_back(reinterpret_cast<const char*>(element->name) + std::to_string(elementsBelow(element)));
            // Every d loses its children as soon as it ends.
            if (xmlStrEqual(element->name, reinterpret_cast<const xmlChar*>("d"))) {
                xmlFreeNodeList(element->children);
                element->children = nullptr;
                element->last = nullptr;
            }
        }));
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(told, (std::vector<std::string>{"c0", "c0", "b2", "e0", "d1", "b0", "a5"}))
        << "each after the elements inside it, with all of them";
    const xmlNode* d = xmlDocGetRootElement(document.get())->children->next;
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->children, nullptr);
    EXPECT_NE(d->next, nullptr) << "the read went on after the element was made smaller";
}

TEST(ElementEndsRead, WhatTheTellingRaisesEndsTheReadAndComesOutOfIt) {
    int told = 0;
    EXPECT_THROW(readXmlTellingElementEnds(kElementTree.data(), static_cast<int>(kElementTree.size()), "part.xml",
                                           kQuietXmlOptions, nullptr,
                                           [&told](xmlNode*) {
                                               if (++told == 3) throw std::runtime_error("enough");
                                           }),
                 std::runtime_error);
    EXPECT_EQ(told, 3);
}

struct JoinedTextCase {
    const char* name;
    std::string markup;    // inside <t>
    std::string expected;  // the text the element's text nodes hold, in order
};

std::string letters(std::size_t count, const std::string& unit) {
    std::string text;
    while (text.size() < count) text += unit;
    return text;
}

// The library joins a long text from pieces of a few hundred bytes, with room to spare; once its element
// ends the text is fitted to its length. Every byte is kept whatever the pieces: references, a text before
// a child element, a CDATA section after the text, characters of several bytes.
TEST(ElementEndsRead, ATextJoinedFromPiecesKeepsEveryByteInRoomFittedToIt) {
    const std::string han = letters(3000, "\xE4\xB8\xAD\xE6\x96\x87");
    const JoinedTextCase cases[] = {
        {"one piece", letters(200, "ab"), letters(200, "ab")},
        {"just past a piece", letters(301, "x"), letters(301, "x")},
        {"many pieces", letters(5000, "0123456789"), letters(5000, "0123456789")},
        {"references", letters(700, "a") + "&amp;&#x4E2D;" + letters(700, "b"),
         letters(700, "a") + "&\xE4\xB8\xAD" + letters(700, "b")},
        {"several bytes a character", han, han},
        {"a child between", letters(900, "c") + "<i/>" + letters(1200, "d"), letters(900, "c") + letters(1200, "d")},
        {"a CDATA section after", letters(800, "e") + "<![CDATA[cdata]]>", letters(800, "e") + "cdata"},
    };
    for (const JoinedTextCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string text = "<a><t>" + c.markup + "</t><u/></a>";
        const Document document(readXmlTellingElementEnds(text.data(), static_cast<int>(text.size()), "part.xml",
                                                          kQuietXmlOptions, nullptr, {}));
        ASSERT_NE(document, nullptr);
        const xmlNode* const t = xmlDocGetRootElement(document.get())->children;
        std::string held;
        for (const xmlNode* child = t->children; child != nullptr; child = child->next) {
            if (child->content != nullptr) held += reinterpret_cast<const char*>(child->content);
        }
        EXPECT_EQ(held, c.expected);
        const xmlNode* const last = t->last;
        if (last->type != XML_TEXT_NODE) continue;
        const std::size_t length = std::strlen(reinterpret_cast<const char*>(last->content));
        if (length < 300) continue;  // a text short enough may be kept where the heap does not tell its room
        EXPECT_LT(platform::plainBlockBytes(last->content), length + 1 + 32);
    }
}

}  // namespace
