// Element names compared by their numbers answer exactly as names compared as text under the name rule:
// names the rule holds equal always share a number, elements a guarded read builds carry theirs, and two
// names that merely share a number are still told apart.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/text/NameCompare.h"
#include "package/xml/StoppableXmlRead.h"
#include "package/xml/XmlElementSearch.h"
#include "package/xml/XmlLocalName.h"
#include "tests/support/OwnedXmlDocument.h"

namespace {

using Document = testsupport::OwnedXmlDocument;
using testsupport::kQuietXmlOptions;

Document readGuarded(const std::string& text) {
    return Document(readXmlStoppably(text.data(), static_cast<int>(text.size()), nullptr, kQuietXmlOptions));
}

// Every name of up to `longest` characters from the letters given, the empty one first.
std::vector<std::string> namesOf(const std::string& letters, std::size_t longest) {
    std::vector<std::string> names{""};
    for (std::size_t from = 0; from < names.size(); ++from) {
        if (names[from].size() == longest) continue;
        for (char letter : letters) names.push_back(names[from] + letter);
    }
    return names;
}

// Case and dashes are what the rule reads past; runs of dashes are where it is easiest to get wrong, since
// the rule steps over every other dash of a run.
TEST(XmlLocalNameTest, NamesTheRuleHoldsEqualShareANumber) {
    const std::vector<std::string> names = namesOf("aAb-", 5);
    std::size_t equalPairs = 0;
    for (const std::string& one : names) {
        for (const std::string& other : names) {
            if (!sameName(one.c_str(), other.c_str())) continue;
            ++equalPairs;
            ASSERT_EQ(xmlname::numberOf(one.c_str()), xmlname::numberOf(other.c_str())) << one << " / " << other;
        }
    }
    EXPECT_GT(equalPairs, names.size());  // the table holds equal names spelled apart, not only each itself
    for (const std::string& name : names) {
        EXPECT_GE(xmlname::numberOf(name.c_str()), 1u);
        EXPECT_LE(xmlname::numberOf(name.c_str()), xmlname::kNumbers);
    }
}

TEST(XmlLocalNameTest, AGuardedReadNumbersItsElementsAndTheTestsAgreeWithTheRule) {
    const Document document = readGuarded(
        "<w:body xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" xmlns:x=\"urn:x\">"
        "<w:r/><w:R/><w:rPr/><w:r-/><w:r--/><w:txbx-Content/><w:TXBXCONTENT/><x:r/><r/><w:t xml:space=\"preserve\"/>"
        "</w:body>");
    ASSERT_NE(document, nullptr);
    constexpr XmlLocalName kNames[] = {"r", "rPr", "rpr", "r-", "-r", "r--", "txbxContent", "t", "body", "x"};
    int tested = 0;
    for (const xmlNode* node = xmlDocGetRootElement(document.get())->children; node != nullptr; node = node->next) {
        ASSERT_NE(stampedXmlName(node), 0) << node->name;
        for (const XmlLocalName& name : kNames) {
            for (const char* prefix : {static_cast<const char*>(nullptr), "w", "x"}) {
                EXPECT_EQ(xmlIsElement(node, prefix, name), xmlIsElementNamed(node, prefix, name.text))
                    << node->name << " against " << (prefix != nullptr ? prefix : "(any)") << ":" << name.text;
                ++tested;
            }
        }
    }
    EXPECT_EQ(tested, 10 * 10 * 3);
}

// A 14-bit number is shared by many names: one sharing "r"'s number is still no run, and one that merely
// begins with a name's bytes (read byte for byte against it, and past its end) is still another name.
TEST(XmlLocalNameTest, ANameThatOnlySharesTheNumberIsAnotherName) {
    struct Case {
        XmlLocalName name;
        const char* twinStart;  // the twin: this, then a number chosen so it shares the name's number
    };
    constexpr Case kRunNameCases[] = {{"r", "n"}, {"rPr", "rPr"}, {"txbxContent", "txbxContent"}};
    for (const Case& test : kRunNameCases) {
        std::string twin;
        for (int index = 0; twin.empty(); ++index) {
            const std::string candidate = test.twinStart + std::to_string(index);
            if (xmlname::numberOf(candidate.c_str()) == test.name.number) twin = candidate;
        }
        const Document document = readGuarded("<" + twin + "/>");
        ASSERT_NE(document, nullptr) << twin;
        const xmlNode* root = xmlDocGetRootElement(document.get());
        EXPECT_EQ(stampedXmlName(root), test.name.number) << twin;
        EXPECT_EQ(xmlIsElement(root, nullptr, test.name), 0) << twin << " against " << test.name.text;
        EXPECT_EQ(xmlIsElementNamed(root, nullptr, twin.c_str()), 1) << twin;
    }
}

// An element renamed after the read is stamped again, and one made by the program has no number and is
// tested by its name.
TEST(XmlLocalNameTest, RenamedAndMadeElementsAreTestedByTheirOwnNames) {
    const Document document = readGuarded("<p/>");
    ASSERT_NE(document, nullptr);
    xmlNode* root = xmlDocGetRootElement(document.get());
    root->extra |= 0x3;  // the marks of a skipped xml:space stay as they are
    xmlNodeSetName(root, reinterpret_cast<const xmlChar*>("tbl"));
    stampXmlName(root);
    EXPECT_EQ(root->extra & xmlname::kLowBits, 0x3);
    EXPECT_EQ(xmlIsElement(root, nullptr, "tbl"), 1);
    EXPECT_EQ(xmlIsElement(root, nullptr, "p"), 0);

    xmlNode* made = xmlNewDocNode(document.get(), nullptr, reinterpret_cast<const xmlChar*>("tc"), nullptr);
    ASSERT_NE(made, nullptr);
    xmlAddChild(root, made);
    EXPECT_EQ(stampedXmlName(made), 0);
    EXPECT_EQ(xmlIsElement(made, nullptr, "TC"), 1);
    EXPECT_EQ(xmlIsElement(made, nullptr, "tr"), 0);
}

}  // namespace
