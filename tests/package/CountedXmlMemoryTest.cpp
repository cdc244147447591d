// The XML library's allocations count against the memory budget, and a tree whose least cost would pass it
// is not begun.
#include <gtest/gtest.h>

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlmemory.h>
#include <libxml/xmlerror.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/memory/BlockPool.h"
#include "foundation/memory/CountedBlocks.h"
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

// The count goes back to where it was when a tree is freed, but for the chunk the thread carves from
// (foundation/memory/BlockPool.h), which stays with it: the chunk the count started with may have been
// given back with the tree, and another kept instead.
bool countBackWithin(std::int64_t before) {
    const std::int64_t now = countedMemoryBytes();
    const auto chunk = static_cast<std::int64_t>(blockpool::kChunkBytes) + 64;
    return now >= before - chunk && now <= before + chunk;
}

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
    if (!countBackWithin(before)) return kFreedNotUncounted;

    // Past the budget on one long text, which the least cost of the tree counts too.
    setMemoryBudget(std::uint64_t{1} << 20);
    startConversionBudget();
    const std::string longText = "<?xml version=\"1.0\"?><body><p>" + std::string(3 << 20, 'a') + "</p></body>";
    if (read(longText) != nullptr) return kNotRefused;
    if (!conversionPassedBudget()) return kNotMarked;
    // The library keeps its last error (its message and the part's name) until the next.
    xmlResetLastError();
    if (!countBackWithin(before)) return kFreedNotUncounted;
    return kHeld;
}

TEST(CountedXmlMemoryDeathTest, TheLibrarysTreeIsCountedUncountedAndRefusedPastTheBudget) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::_Exit(countedParse()), ::testing::ExitedWithCode(kHeld), "");
}

// Texts whose every kind of node, attribute, declaration and text run the least cost of a tree counts,
// with the ways the library shares, folds or leaves out what a walk of the bytes finds.
const char* const kTreeShapes[] = {
    "<?xml version=\"1.0\"?><a/>",
    "<w:document xmlns:w=\"urn:w\" xmlns=\"urn:d\"><w:p w:rsidR=\"00A1\" w:x=\"\"><w:t>short</w:t></w:p></w:document>",
    "<r>\n  <p>a text long enough to be copied out of its node</p>\n  <p>  </p>\n</r>",
    "<r>folded &amp; joined &#x41; by references, long enough to copy</r>",
    "<r>lines\r\nthat end in CR LF, long enough to be copied\r\n</r>",
    "<r><![CDATA[one]]><![CDATA[two, joined to the first]]><!-- a comment --><?pi data?>text after them all</r>",
    "<!-- before --><?pi before?><!DOCTYPE r [<!ENTITY e \"<a>]>\"><!ATTLIST r d CDATA 'v'>]><r xml:space=\"preserve\"> x </r>",
    "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r>\xE9t\xE9 in Latin-1, long enough to copy</r>",
    "<r a='1' b=\"2\" xmlns:c=\"urn:c\" c:d='3'>\xC3\xA9t\xC3\xA9 in UTF-8, long enough to copy</r>",
};

// The bytes of the library's blocks held now, block by block: the budget counts the chunks they are carved
// from, too coarse a measure for one small tree.
std::int64_t heldBlockBytes = 0;

void* tallyingMalloc(std::size_t bytes) {
    void* const block = countedMalloc(bytes);
    heldBlockBytes += static_cast<std::int64_t>(countedBlockBytes(block));
    return block;
}

void* tallyingRealloc(void* block, std::size_t bytes) {
    const auto held = static_cast<std::int64_t>(countedBlockBytes(block));
    void* const resized = countedRealloc(block, bytes);
    if (resized != nullptr) heldBlockBytes += static_cast<std::int64_t>(countedBlockBytes(resized)) - held;
    return resized;
}

void tallyingFree(void* block) {
    heldBlockBytes -= static_cast<std::int64_t>(countedBlockBytes(block));
    countedFree(block);
}

char* tallyingStrdup(const char* text) {
    char* const copy = countedStrdup(text);
    heldBlockBytes += static_cast<std::int64_t>(countedBlockBytes(copy));
    return copy;
}

// In a process of its own, under the counted allocator with a tally of its blocks: the least cost of each
// text's tree is no more than the blocks the library takes for the tree it builds. The exit code names the
// first text whose cost passed it.
int leastCostAgainstCountedTrees() {
    if (xmlMemSetup(tallyingFree, tallyingMalloc, tallyingRealloc, tallyingStrdup) != 0) return 100;
    xmlFreeDoc(read(paragraphs(1)));
    int shape = 0;
    for (const char* const text : kTreeShapes) {
        ++shape;
        const std::string bytes(text);
        const std::int64_t before = heldBlockBytes;
        xmlDoc* document = read(bytes);
        if (document == nullptr) return 100 + shape;
        const std::int64_t counted = heldBlockBytes - before;
        xmlFreeDoc(document);
        if (static_cast<std::int64_t>(leastXmlTreeBytes(bytes.data(), bytes.size())) > counted) return shape;
    }
    return 0;
}

TEST(CountedXmlMemoryDeathTest, TheLeastCostOfATreeIsNoMoreThanTheLibraryTakes) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::_Exit(leastCostAgainstCountedTrees()), ::testing::ExitedWithCode(0), "");
}

// What the walk finds: each kind counted where the library makes a node or block of it, and nothing for
// blank runs, a CDATA section joined to the one before, the document type's subset, or a short text.
TEST(XmlTreeMemory, TheTallyCountsWhatTheTreeHolds) {
    const XmlTreeTally namespaced = tallyXmlTree(kTreeShapes[1], std::strlen(kTreeShapes[1]));
    EXPECT_EQ(namespaced.elements, 3u);
    EXPECT_EQ(namespaced.namespaces, 2u);
    EXPECT_EQ(namespaced.attributes, 1u);
    EXPECT_EQ(namespaced.emptyAttributes, 1u);
    EXPECT_EQ(namespaced.texts, 1u);
    EXPECT_EQ(namespaced.copiedTextBytes, 0u);

    const XmlTreeTally blanks = tallyXmlTree(kTreeShapes[2], std::strlen(kTreeShapes[2]));
    EXPECT_EQ(blanks.texts, 1u);
    EXPECT_EQ(blanks.copiedTextBytes, std::strlen("a text long enough to be copied out of its node") + 1);

    // References and CR LF fold in the parse: their runs are nodes whose copies are not counted.
    for (const char* const folded : {kTreeShapes[3], kTreeShapes[4]}) {
        const XmlTreeTally tally = tallyXmlTree(folded, std::strlen(folded));
        EXPECT_EQ(tally.texts, 1u) << folded;
        EXPECT_EQ(tally.copiedTextBytes, 0u) << folded;
    }

    const XmlTreeTally others = tallyXmlTree(kTreeShapes[5], std::strlen(kTreeShapes[5]));
    EXPECT_EQ(others.otherNodes, 3u);
    EXPECT_EQ(others.texts, 1u);

    // The space directive is not counted: a read may leave it out of the tree.
    const XmlTreeTally typed = tallyXmlTree(kTreeShapes[6], std::strlen(kTreeShapes[6]));
    EXPECT_EQ(typed.elements, 1u);
    EXPECT_EQ(typed.otherNodes, 2u);
    EXPECT_EQ(typed.attributes, 0u);
    EXPECT_EQ(typed.texts, 1u);
}

// The bound that spares the walk holds for every text, the densest ones too: one-letter elements with a
// letter of text between, attributes packed in a tag, declarations, and runs just long enough to copy.
TEST(XmlTreeMemory, NoTextCostsMoreThanTheBoundOfItsSize) {
    std::vector<std::string> texts(std::begin(kTreeShapes), std::end(kTreeShapes));
    std::string letters = "<a>";
    std::string attributes = "<a";
    std::string declarations = "<a";
    std::string copied = "<a>";
    for (int index = 0; index < 200; ++index) {
        letters += "x<a>";
        attributes += " b" + std::to_string(index) + "='1'";
        declarations += " xmlns:n" + std::to_string(index) + "='u'";
        copied += "<a>" + std::string(2 * sizeof(void*), 'y') + "</a>";
    }
    texts.push_back(letters);
    texts.push_back(attributes + "/>");
    texts.push_back(declarations + "/>");
    texts.push_back(copied + "</a>");
    texts.push_back("<a b=''/>");
    // Names and values cut short, stray '=' and '<', markup inside quotes and comments.
    texts.push_back("<a=====b=c=><<<a<b x<a x>y</a>z");
    texts.push_back("<a b='<c>' d=\"=\"><!-- <e f='g'> --><![CDATA[<h>]]><?i j='k'?>l</a>");
    texts.push_back("x<a>" + std::string(40, 'y') + "<b/>" + std::string(2 * sizeof(void*), 'z'));
    for (const std::string& text : texts) {
        const std::size_t least = leastXmlTreeBytes(text.data(), text.size());
        EXPECT_LE(least, mostLeastXmlTreeBytes(text.size())) << text;
        EXPECT_LE(least, markupCountXmlTreeBytes(text.data(), text.size())) << text;
    }
}

// The bound from the '<' and '=' counts is what spares the walk of a long part: it stays near the tally
// of ordinary markup, far below the bound of the size alone.
TEST(XmlTreeMemory, TheMarkupCountBoundStaysNearTheTallyOfParagraphs) {
    const std::string text = paragraphs(1000);
    const std::size_t least = leastXmlTreeBytes(text.data(), text.size());
    const std::size_t counted = markupCountXmlTreeBytes(text.data(), text.size());
    EXPECT_LE(least, counted);
    EXPECT_LE(counted, 3 * least);
    EXPECT_LT(counted, mostLeastXmlTreeBytes(text.size()) / 4);
    EXPECT_EQ(markupCountXmlTreeBytes(nullptr, 10), 0u);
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
    // Ten paragraphs of a text long enough to be copied out of its node: 21 nodes and ten copies.
    const std::string many = paragraphs(10);
    EXPECT_EQ(leastXmlTreeBytes(many.data(), many.size()),
              21 * sizeof(xmlNode) + 10 * (std::strlen("text of a paragraph") + 1));
}

// A document type is stepped over, markup in its quoted literals, comments and instructions and all, and
// the elements after it are counted: as many as the parser reports.
TEST(XmlTreeMemory, ElementsAfterADocumentTypeAreCounted) {
    const char* const texts[] = {
        "<!DOCTYPE r [<!ENTITY e \"<a>]>\"><!ENTITY f '<a><a>'><!-- <a> ] > --><?pi <a> ]> ?>]><r><a/><a>x</a></r>",
        "<?xml version=\"1.0\"?><!DOCTYPE r SYSTEM \"r<a>.dtd\"><r><a/></r>",
        ("<!DOCTYPE w:document [<!NOTATION n SYSTEM \"<w:p/>\"><!ATTLIST w:p w:a CDATA '>'>]>"
         "<w:document xmlns:w=\"urn:w\"><w:p/><w:p/><w:p/></w:document>"),
    };
    for (const char* const text : texts) {
        SCOPED_TRACE(text);
        const testsupport::XmlParserCounts parser = testsupport::countWithParser(text);
        ASSERT_TRUE(parser.wellFormed);
        EXPECT_EQ(countedXmlElements(text, std::strlen(text)), parser.elements);
    }
}

// A text whose elements alone fit the budget, but not with its attributes and the nodes and copies of its
// text, is refused before it is parsed (the allocator is not counted in this process: only the check ahead
// of the parser refuses), whatever document type stands before its root; within the budget it reads.
TEST(XmlTreeMemory, ATreeWhoseTextAndAttributesPassTheBudgetIsNotBegun) {
    std::string paragraphsWithAttributes;
    for (int i = 0; i < 2000; ++i) paragraphsWithAttributes += "<p id=\"p\">text of a paragraph</p>";
    const std::size_t elementBytes = 2001 * sizeof(xmlNode);
    for (const char* const prologue : {"", "<!DOCTYPE body>", "<!DOCTYPE body [<!ENTITY e \"x\">]>"}) {
        SCOPED_TRACE(prologue);
        const std::string text = std::string("<?xml version=\"1.0\"?>") + prologue + "<body>" +
                                 paragraphsWithAttributes + "</body>";
        ASSERT_EQ(countedXmlElements(text.data(), text.size()) * sizeof(xmlNode), elementBytes);
        setMemoryBudget(2 * elementBytes);
        startConversionBudget();
        EXPECT_EQ(read(text), nullptr);
        EXPECT_TRUE(conversionPassedBudget());

        setMemoryBudget(8 * elementBytes);
        startConversionBudget();
        xmlDoc* document = read(text);
        EXPECT_NE(document, nullptr);
        xmlFreeDoc(document);
        EXPECT_FALSE(conversionPassedBudget());
    }
    setMemoryBudget(kDefaultMemoryBudgetBytes);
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
    EXPECT_EQ(readRootStartTag(text.data(), static_cast<int>(text.size()), "part.xml", 0), nullptr);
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

// The markup of a text known by its identity is counted once: a later read under the same identity takes
// the count kept (these bytes differ from the first only to show which count is answered), any other
// identity or other bytes are counted, and outside a known text every text is.
TEST(XmlTreeMemory, AKnownTextIsCountedOnceForItsIdentity) {
    const std::string few = paragraphs(10);
    const std::string many = paragraphs(1000);
    const std::size_t fewCount = markupCountXmlTreeBytes(few.data(), few.size());
    const std::size_t manyCount = markupCountXmlTreeBytes(many.data(), many.size());
    ASSERT_NE(fewCount, manyCount);
    {
        const KnownMarkupText known(few.data(), few.size(), "word/document.xml 1/2/3");
        EXPECT_EQ(KnownMarkupText::markupCount(few.data(), few.size()), fewCount);
        EXPECT_EQ(KnownMarkupText::markupCount(many.data(), many.size()), manyCount);
    }
    {
        const KnownMarkupText again(many.data(), many.size(), "word/document.xml 1/2/3");
        EXPECT_EQ(KnownMarkupText::markupCount(many.data(), many.size()), fewCount);
    }
    {
        const KnownMarkupText other(many.data(), many.size(), "word/document.xml 1/2/4");
        EXPECT_EQ(KnownMarkupText::markupCount(many.data(), many.size()), manyCount);
    }
    EXPECT_EQ(KnownMarkupText::markupCount(few.data(), few.size()), fewCount);
}

}  // namespace
