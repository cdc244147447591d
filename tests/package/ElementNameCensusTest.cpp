// A census noted as a part is parsed rules a name out only when no element (or attribute) of that part
// has it under the name rule, in any namespace, and only for nodes of that part; a census made useless
// rules out nothing.
#include <gtest/gtest.h>

#include <string>

#include "package/xml/ElementNameCensus.h"
#include "package/xml/StoppableXmlRead.h"
#include "tests/support/OwnedXmlDocument.h"

namespace {

using Document = testsupport::OwnedXmlDocument;
using testsupport::kQuietXmlOptions;

Document parsedNoting(const std::string& text, ElementNameCensus& census) {
    return Document(readXmlTellingElementEnds(text.data(), static_cast<int>(text.size()), "part.xml", kQuietXmlOptions,
                                              nullptr, [&census](xmlNode* element) { census.note(element); }));
}

const std::string kPart =
    "<w:document xmlns:w='urn:w' xmlns:v='urn:v'><w:body><w:p w:rsidR='00A1'><w:r><w:t>text</w:t></w:r>"
    "<w:ins w:author='Ann'><w:r/></w:ins><v:shape><v:textbox/></v:shape></w:p></w:body></w:document>";

TEST(ElementNameCensus, RulesOutOnlyTheNamesNoElementOrAttributeOfThePartHas) {
    ElementNameCensus census;
    const Document document = parsedNoting(kPart, census);
    ASSERT_NE(document, nullptr);
    const xmlNode* root = xmlDocGetRootElement(document.get());
    const xmlNode* deep = root->children->children;  // w:p
    struct Case {
        const char* name;
        bool element;
        bool ruledOut;
    };
    const Case cases[] = {
        {"ins", true, false},      {"INS", true, false},  // the name rule: case and a '-' do not count
        {"-ins", true, false},     {"textbox", true, false},  // in another namespace
        {"document", true, false}, {"drawing", true, true},
        {"txbx", true, true},      {"author", true, true},    // an attribute's name is not an element's
        {"author", false, false},  {"rsidR", false, false},
        {"AutoUniqueTag", false, true},
    };
    for (const Case& c : cases) {
        for (const xmlNode* inside : {root, deep}) {
            const bool ruledOut = c.element ? census.rulesOutElement(inside, c.name) : census.rulesOutAttribute(inside, c.name);
            EXPECT_EQ(ruledOut, c.ruledOut) << c.name << (c.element ? " element" : " attribute");
        }
    }
}

TEST(ElementNameCensus, RulesOutNothingElsewhereOrOnceForgotten) {
    ElementNameCensus census;
    const Document document = parsedNoting(kPart, census);
    ElementNameCensus other;
    const Document otherDocument = parsedNoting("<a/>", other);
    ASSERT_NE(document, nullptr);
    ASSERT_NE(otherDocument, nullptr);
    const xmlNode* root = xmlDocGetRootElement(document.get());
    EXPECT_FALSE(census.rulesOutElement(xmlDocGetRootElement(otherDocument.get()), "drawing"))
        << "a node of another document";
    EXPECT_FALSE(census.rulesOutElement(nullptr, "drawing"));
    EXPECT_FALSE(ElementNameCensus{}.rulesOutElement(root, "drawing")) << "a census that noted nothing";

    // An element of another document noted into the census makes it useless, as forgetting does.
    ElementNameCensus mixed = census;
    mixed.note(xmlDocGetRootElement(otherDocument.get()));
    EXPECT_FALSE(mixed.rulesOutElement(root, "drawing"));
    census.forget();
    EXPECT_FALSE(census.rulesOutElement(root, "drawing"));
    EXPECT_FALSE(census.rulesOutAttribute(root, "AutoUniqueTag"));
    census.note(root);
    EXPECT_FALSE(census.rulesOutElement(root, "drawing")) << "a forgotten census stays forgotten";
}

// Censuses of parts of one document merged answer as one census that noted every element; a census
// that can no longer tell, or one of another document, makes the merged one rule out nothing.
TEST(ElementNameCensus, MergedCensusesAnswerAsOneThatNotedEveryElement) {
    ElementNameCensus whole;
    const Document document = parsedNoting(kPart, whole);
    ElementNameCensus other;
    const Document otherDocument = parsedNoting("<a/>", other);
    ASSERT_NE(document, nullptr);
    ASSERT_NE(otherDocument, nullptr);
    const xmlNode* root = xmlDocGetRootElement(document.get());
    // The first half noted: w:document, w:body and w:p; the second: everything below w:p.
    ElementNameCensus outer;
    for (const xmlNode* node = root; node != nullptr; node = node->children) {
        outer.note(node);
        if (xmlStrEqual(node->name, BAD_CAST "p")) break;
    }
    ElementNameCensus inner;
    const auto noteBelow = [&inner](const xmlNode* node, const auto& self) -> void {
        for (const xmlNode* child = node->children; child != nullptr; child = child->next) {
            inner.note(child);
            self(child, self);
        }
    };
    noteBelow(root->children->children, noteBelow);

    ElementNameCensus merged;
    merged.merge(outer);
    merged.merge(ElementNameCensus{});  // noted nothing: changes nothing
    merged.merge(inner);
    for (const char* name : {"ins", "textbox", "document", "drawing", "txbx", "author"})
        EXPECT_EQ(merged.rulesOutElement(root, name), whole.rulesOutElement(root, name)) << name;
    for (const char* name : {"author", "rsidR", "AutoUniqueTag"})
        EXPECT_EQ(merged.rulesOutAttribute(root, name), whole.rulesOutAttribute(root, name)) << name;
    EXPECT_TRUE(merged.rulesOutElement(root, "drawing"));

    ElementNameCensus forgotten = inner;
    forgotten.forget();
    struct Case {
        const char* title;
        const ElementNameCensus& added;
    };
    const Case useless[] = {{"a forgotten census", forgotten}, {"another document's census", other}};
    for (const Case& c : useless) {
        ElementNameCensus spoiled = merged;
        spoiled.merge(c.added);
        EXPECT_FALSE(spoiled.rulesOutElement(root, "drawing")) << c.title;
        spoiled.merge(whole);
        EXPECT_FALSE(spoiled.rulesOutElement(root, "drawing")) << c.title << ", then merged with a good one";
    }
}

// A part of more distinct names than a census keeps (as one whose names were not shared would be) rules
// out nothing.
TEST(ElementNameCensus, APartOfTooManyNamesRulesOutNothing) {
    std::string text = "<root>";
    for (int i = 0; i < 5000; ++i) text += "<e" + std::to_string(i) + "/>";
    text += "</root>";
    ElementNameCensus census;
    const Document document = parsedNoting(text, census);
    ASSERT_NE(document, nullptr);
    EXPECT_FALSE(census.rulesOutElement(xmlDocGetRootElement(document.get()), "drawing"));
}

}  // namespace
