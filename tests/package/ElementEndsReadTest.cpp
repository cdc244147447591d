// A read that tells of element ends tells each element once, after its whole subtree and before anything
// after it is read; what the element is made into then is what the tree keeps, and what the telling raises
// ends the read and comes out of it.
#include <gtest/gtest.h>
#include <libxml/parser.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "package/xml/StoppableXmlRead.h"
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

}  // namespace
