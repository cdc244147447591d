// The XML library's allocations count against the memory budget, and a tree whose elements alone would
// pass it is not begun.
#include <gtest/gtest.h>

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "foundation/memory/MemoryBudget.h"
#include "package/xml/CountedXmlMemory.h"
#include "package/xml/RootElementParse.h"
#include "package/xml/StoppableXmlRead.h"
#include "package/xml/XmlTreeMemory.h"
#include "tests/support/XmlParserCounts.h"

namespace {

std::string paragraphs(int count) {
    std::string text = "<?xml version=\"1.0\"?><body>";
    for (int i = 0; i < count; ++i) text += "<p>text of a paragraph</p>";
    return text + "</body>";
}

xmlDoc* read(const std::string& text) {
    return readXmlStoppably(text.data(), static_cast<int>(text.size()), "part.xml", 0);
}

// What the child's checks found: 0 when all held, else the first that failed.
enum ChildAnswer { kHeld = 0, kNotInstalled, kTreeNotCounted, kFreedNotUncounted, kNotRefused, kNotMarked };

// In a process of its own (the allocator is installed before the library's first use, once for the whole
// process): a parsed tree is counted while held and uncounted when freed, and past a budget the parse
// answers no tree and marks the conversion.
int countedParse() {
    if (!installCountedXmlMemory()) return kNotInstalled;
    // The library's own lasting state (its dictionaries' globals) is made by the first parse.
    xmlFreeDoc(read(paragraphs(1)));
    const std::int64_t before = countedMemoryBytes();
    xmlDoc* document = read(paragraphs(2000));
    // 2,000 elements and their text nodes, each a node of its own.
    if (document == nullptr || countedMemoryBytes() - before < 4000 * static_cast<std::int64_t>(sizeof(xmlNode)))
        return kTreeNotCounted;
    xmlFreeDoc(document);
    if (countedMemoryBytes() != before) return kFreedNotUncounted;

    // Past the budget on the text nodes, which the elements' least cost does not count.
    setMemoryBudget(std::uint64_t{1} << 20);
    startConversionBudget();
    const std::string longText = "<?xml version=\"1.0\"?><body><p>" + std::string(3 << 20, 'a') + "</p></body>";
    if (read(longText) != nullptr) return kNotRefused;
    if (!conversionPassedBudget()) return kNotMarked;
    // The library keeps its last error (its message and the part's name) until the next.
    xmlResetLastError();
    if (countedMemoryBytes() != before) return kFreedNotUncounted;
    return kHeld;
}

TEST(CountedXmlMemoryDeathTest, TheLibrarysTreeIsCountedUncountedAndRefusedPastTheBudget) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::_Exit(countedParse()), ::testing::ExitedWithCode(kHeld), "");
}

struct ElementCase {
    const char* text;
    std::size_t elements;
};

TEST(XmlTreeMemory, ElementsAreCountedByTheirStartTagsAlone) {
    const ElementCase cases[] = {
        {"", 0},
        {"<a/>", 1},
        {"<?xml version=\"1.0\"?><a><b>x</b><c/></a>", 3},
        {"<a><!-- <b><c> --><![CDATA[<d><e>]]><?pi <f>?></a>", 1},
        {"<a><!-- never closed <b><c>", 1},
        {"<!DOCTYPE a [<!ENTITY e \"<b>\">]><a/>", 1},
        {"<w:p/><w:p/><w:p/>", 3},
        {"<\xC3\xA9t\xC3\xA9/>", 1},
    };
    for (const ElementCase& c : cases) {
        EXPECT_EQ(countedXmlElements(c.text, std::strlen(c.text)), c.elements) << c.text;
    }
    EXPECT_EQ(countedXmlElements(nullptr, 4), 0u);
    // In UTF-16 every '<' has a zero byte beside it: no element is counted, so nothing is refused for it.
    const std::string utf16("<\0a\0>\0<\0/\0a\0>\0", 14);
    EXPECT_EQ(countedXmlElements(utf16.data(), utf16.size()), 0u);
    const std::string many = paragraphs(10);
    EXPECT_EQ(leastXmlTreeBytes(many.data(), many.size()), 11 * sizeof(xmlNode));
}

// A document type is stepped over, markup in its quoted literals, comments and instructions and all, and
// the elements after it are counted: as many as the parser reports.
TEST(XmlTreeMemory, ElementsAfterADocumentTypeAreCounted) {
    const char* const texts[] = {
        "<!DOCTYPE r [<!ENTITY e \"<a>]>\"><!ENTITY f '<a><a>'><!-- <a> ] > --><?pi <a> ]> ?>]><r><a/><a>x</a></r>",
        "<?xml version=\"1.0\"?><!DOCTYPE r SYSTEM \"r<a>.dtd\"><r><a/></r>",
        "<!DOCTYPE w:document [<!NOTATION n SYSTEM \"<w:p/>\"><!ATTLIST w:p w:a CDATA '>'>]>"
        "<w:document xmlns:w=\"urn:w\"><w:p/><w:p/><w:p/></w:document>",
    };
    for (const char* const text : texts) {
        SCOPED_TRACE(text);
        const testsupport::XmlParserCounts parser = testsupport::countWithParser(text);
        ASSERT_TRUE(parser.wellFormed);
        EXPECT_EQ(countedXmlElements(text, std::strlen(text)), parser.elements);
    }
}

// A text whose elements alone would pass the budget is refused before it is parsed, whole or for a look at
// its root before the whole read; within the budget it reads.
TEST(XmlTreeMemory, ATreeWhoseElementsAlonePassTheBudgetIsNotBegun) {
    const std::string text = paragraphs(10000);
    setMemoryBudget(std::uint64_t{1} << 20);
    startConversionBudget();
    EXPECT_EQ(read(text), nullptr);
    EXPECT_TRUE(conversionPassedBudget());
    startConversionBudget();
    EXPECT_EQ(readRootElementBeforeTree(text.data(), static_cast<int>(text.size()), "part.xml", 0), nullptr);
    EXPECT_TRUE(conversionPassedBudget());
    // The look at the root alone, with no tree to follow, is not held to it.
    startConversionBudget();
    xmlDoc* rootOnly = readRootElementOnly(text.data(), static_cast<int>(text.size()), "part.xml", 0);
    EXPECT_NE(rootOnly, nullptr);
    xmlFreeDoc(rootOnly);
    EXPECT_FALSE(conversionPassedBudget());

    setMemoryBudget(kDefaultMemoryBudgetBytes);
    startConversionBudget();
    xmlDoc* document = read(text);
    EXPECT_NE(document, nullptr);
    xmlFreeDoc(document);
    EXPECT_FALSE(conversionPassedBudget());
}

}  // namespace
