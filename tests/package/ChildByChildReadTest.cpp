// A read child by child hands over every child of the root that a whole parse would give, once each and
// in order, never holding more than the children since the last hand-over; it accepts and refuses exactly
// the texts a whole parse does, and what the hand-over raises comes out of the read.
#include <gtest/gtest.h>
#include <libxml/parser.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "package/xml/StoppableXmlRead.h"
#include "tests/support/OwnedXmlDocument.h"
#include "tests/support/SerializedXml.h"

namespace {

// Both ways of reading get these same options, so a difference in result comes from the way of
// reading. Parser errors and warnings are kept quiet because some tests feed broken text on
// purpose.
constexpr int kOptions = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_COMPACT;

using Document = testsupport::OwnedXmlDocument;

// The root's own tag is left out, so pieces gathered at several hand-overs can be joined and
// compared with one whole tree. A root without children gives an empty string; a null root is not
// allowed.
std::string childrenOf(xmlNode* root) {
    std::string text;
    for (xmlNode* child = root->children; child != nullptr; child = child->next) text += testsupport::serializedXml(child);
    return text;
}

struct ChildByChild {
    // Null when the text was refused, even if children had been handed over before the error was
    // met.
    Document document;
    std::string children;  // every child handed over, serialized in order
    int handOvers = 0;
    int mostElementsAtOnce = 0;
};

ChildByChild readChildByChild(const std::string& text) {
    ChildByChild read;
    // The children are serialized inside the callback, while they still hang under the root; the
    // finished document is expected to hold only what was not handed over.
    read.document.reset(readXmlChildByChild(text.data(), static_cast<int>(text.size()), "part.xml", kOptions, nullptr,
                                            [&read](xmlNode* root) {
                                                ++read.handOvers;
                                                int elements = 0;
                                                // Only elements count. Whitespace, comments and
                                                // processing instructions between two children may
                                                // arrive with the next one, so "\n  " followed by
                                                // one element is two nodes but counts as 1.
                                                for (xmlNode* child = root->children; child != nullptr; child = child->next)
                                                    elements += child->type == XML_ELEMENT_NODE ? 1 : 0;
                                                read.mostElementsAtOnce = std::max(read.mostElementsAtOnce, elements);
                                                read.children += childrenOf(root);
                                            }));
    return read;
}

const std::string kOpen = "<w:numbering xmlns:w=\"urn:w\" xmlns:r=\"urn:r\" w:a=\"1\">";

struct Case {
    const char* name;
    std::string text;
};

TEST(ChildByChildRead, HandsOverWhatAWholeParseHoldsOneChildAtATime) {
    const Case cases[] = {
        {"children of every depth",
         kOpen + "\n  <w:abstractNum w:abstractNumId=\"0\"><w:lvl w:ilvl=\"0\"><w:start w:val=\"1\"/>"
                 "<w:lvlText w:val=\"&amp;%1.\"/></w:lvl></w:abstractNum>\n  <w:num w:numId=\"1\">"
                 "<w:abstractNumId w:val=\"0\"/></w:num><!-- c --><?pi x?><w:x r:id=\"\xD0\x96\xE4\xB8\xAD\">t<![CDATA[a<b]]></w:x>"
                 "\n</w:numbering>"},
        {"no children", kOpen + "</w:numbering>"},
        {"text alone", kOpen + "only text</w:numbering>"},
        {"a child declaring its own namespace", kOpen + "<x:a xmlns:x=\"urn:x\"><x:b/></x:a><w:c/></w:numbering>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The whole parse is the reference; asserting that it succeeds keeps two refusals from
        // passing as agreement.
        const Document whole(readXmlStoppably(c.text.data(), static_cast<int>(c.text.size()), "part.xml", kOptions));
        ASSERT_NE(whole, nullptr);
        const ChildByChild read = readChildByChild(c.text);
        ASSERT_NE(read.document, nullptr);
        xmlNode* root = xmlDocGetRootElement(read.document.get());
        ASSERT_NE(root, nullptr);
        // The order of the two parts matters: text after the last child, such as the "\n" before
        // the closing tag, is still under the root and belongs at the end. A child handed over and
        // also left in the tree would appear twice here and fail.
        EXPECT_EQ(read.children + childrenOf(root), childrenOf(xmlDocGetRootElement(whole.get())))
            << "what was handed over, then what follows the last child";
        EXPECT_LE(read.mostElementsAtOnce, 1);
        // The closing '>' is cut off because a root left without children is serialized as an
        // empty element, ending in "/>".
        const std::string start = kOpen.substr(0, kOpen.size() - 1);
        EXPECT_EQ(testsupport::serializedXml(root).substr(0, start.size()), start) << "the root keeps its namespaces and attributes";
    }
}

TEST(ChildByChildRead, RefusesWhatAWholeParseRefuses) {
    // The first text breaks only after a complete child, so a child may already have been handed
    // over when the read is refused; the null document is what tells the caller.
    const Case cases[] = {
        {"broken after whole children", kOpen + "<w:num w:numId=\"1\"/><w:num"},
        {"broken inside a child", kOpen + "<w:num><w:a></w:num></w:numbering>"},
        {"an undeclared entity", kOpen + "<w:num/>&nothing;</w:numbering>"},
        {"a declared entity", "<!DOCTYPE w:numbering [<!ENTITY e \"x\">]>" + kOpen + "&e;</w:numbering>"},
        {"empty", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Document whole(readXmlStoppably(c.text.data(), static_cast<int>(c.text.size()), "part.xml", kOptions));
        EXPECT_EQ(whole, nullptr);
        EXPECT_EQ(readChildByChild(c.text).document, nullptr);
    }
}

TEST(ChildByChildRead, WhatTheHandOverRaisesEndsTheReadAndComesOutOfIt) {
    const std::string text = kOpen + "<w:a/><w:b/><w:c/></w:numbering>";
    int handOvers = 0;
    EXPECT_THROW(readXmlChildByChild(text.data(), static_cast<int>(text.size()), "part.xml", kOptions, nullptr,
                                     [&handOvers](xmlNode*) {
                                         // Raising at the second of three children leaves one
                                         // over: a read that carried on would bring the count to
                                         // 3.
                                         if (++handOvers == 2) throw std::runtime_error("stopped by the reader");
                                     }),
                 std::runtime_error);
    EXPECT_EQ(handOvers, 2) << "no child is handed over after the one whose hand-over raised";
}

}  // namespace
