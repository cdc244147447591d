// What of a parsed document is freed while its stories are imported: only what no story still to come
// reads, and a paragraph only once the walk is past the paragraph after it.
#include <gtest/gtest.h>
#include <libxml/parser.h>

#include <memory>
#include <string>
#include <vector>

#include "import/wordml/sections/SectionPropertiesShelf.h"
#include "import/wordml/text/StoryElementRelease.h"
#include "import/wordml/text/TNodesArray.h"
#include "import/wordml/text/TParagraphsArray.h"
#include "import/wordml/text/UniqueTags.h"
#include "package/xml/XmlElementSearch.h"
#include "package/xml/XmlNodeHelpers.h"

namespace {

using DocumentHolder = std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)>;

// A document whose body holds the given elements.
DocumentHolder bodyDocument(const std::string& body) {
    const std::string text = "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
                             "<w:body>" + body + "</w:body></w:document>";
    return DocumentHolder(xmlReadMemory(text.data(), static_cast<int>(text.size()), nullptr, nullptr, XML_PARSE_NONET),
                          &xmlFreeDoc);
}

xmlNode* bodyOf(xmlDoc* document) {
    return xmlDocGetRootElement(document)->children;
}

// The body's children by the "id" attribute each carries.
xmlNode* childWithId(xmlNode* body, const char* id) {
    for (xmlNode* child = body->children; child != nullptr; child = child->next) {
        xmlChar* value = xmlGetProp(child, reinterpret_cast<const xmlChar*>("id"));
        const bool match = value != nullptr && std::string(reinterpret_cast<char*>(value)) == id;
        xmlFree(value);
        if (match) return child;
    }
    return nullptr;
}

std::string idsOf(xmlNode* body) {
    std::string ids;
    for (xmlNode* child = body->children; child != nullptr; child = child->next) {
        xmlChar* value = xmlGetProp(child, reinterpret_cast<const xmlChar*>("id"));
        ids += value != nullptr ? reinterpret_cast<char*>(value) : "?";
        xmlFree(value);
    }
    return ids;
}

TEST(StoryElementReleaseTest, WhatHoldsAStoryOrSectionPropertiesStaysAndTheRestIsFreed) {
    const DocumentHolder document = bodyDocument(
        "<w:p id='a'><w:r><w:t>plain</w:t></w:r></w:p>"
        "<w:p id='b'><w:pPr><w:sectPr/></w:pPr><w:r><w:t>ends a section</w:t></w:r></w:p>"
        "<w:p id='c'><w:r><w:pict><w:txbxContent><w:p/></w:txbxContent></w:pict></w:r></w:p>"
        "<w:tbl id='d'><w:tr><w:tc><w:tbl><w:tr><w:tc><w:p/></w:tc></w:tr></w:tbl></w:tc></w:tr></w:tbl>"
        "<w:tbl id='e'><w:tr><w:tc><w:p/></w:tc></w:tr></w:tbl>");
    ASSERT_NE(document, nullptr);
    xmlNode* body = bodyOf(document.get());
    xmlNode* nested = xmlFindElement(childWithId(body, "d")->children, "w", "tbl", 1);
    TNodesArray textBoxes;
    textBoxes.appendStory(xmlFindElement(childWithId(body, "c")->children, "w", "txbxContent", 1), 0, 0);
    TNodesArray tables;
    UniqueTags tags;
    tables.collectTables(body->children, tags);
    ASSERT_EQ(tables.count(), 3u);

    StoryElementRelease release;
    std::vector<const xmlNode*> forgotten;
    release.setForget([&forgotten](const xmlNode* element) { forgotten.push_back(element); });
    release.keepHoldersOf({&textBoxes, nullptr, &tables});

    xmlNode* plain = childWithId(body, "a");
    EXPECT_TRUE(release.releaseParagraph(plain));
    xmlNode* sectionEnd = childWithId(body, "b");
    EXPECT_FALSE(release.releaseParagraph(sectionEnd)) << "later stories look its section up";
    ASSERT_NE(sectionEnd->children, nullptr);
    EXPECT_TRUE(xmlIsElement(sectionEnd->children, "w", "pPr")) << "its properties stay";
    EXPECT_EQ(sectionEnd->children->next, nullptr) << "its text goes";
    EXPECT_FALSE(release.releaseParagraph(childWithId(body, "c"))) << "its text box is a story still to come";
    EXPECT_FALSE(release.releaseStory(childWithId(body, "d"))) << "the table nested in it is a story of its own";
    EXPECT_TRUE(release.releaseStory(nested));
    EXPECT_TRUE(release.releaseStory(childWithId(body, "e")));
    EXPECT_EQ(idsOf(body), "bcd") << "freed elements leave their siblings linked";
    EXPECT_EQ(forgotten.size(), 4u);
    EXPECT_EQ(forgotten.front(), plain) << "look-ups forget an element before it is freed";
    EXPECT_EQ(xmlFindElement(childWithId(body, "d")->children, "w", "tbl", 1), nullptr);
}

// A row a table's story has passed goes unless it holds a story still to come (a nested table) or
// section properties, which later stories look up.
TEST(StoryElementReleaseTest, APassedRowIsFreedUnlessItHoldsAStoryOrSectionProperties) {
    const DocumentHolder document = bodyDocument(
        "<w:tbl><w:tr id='plain'><w:tc><w:p/></w:tc></w:tr>"
        "<w:tr id='nesting'><w:tc><w:tbl><w:tr><w:tc><w:p/></w:tc></w:tr></w:tbl><w:p/></w:tc></w:tr>"
        "<w:tr id='section'><w:tc><w:p><w:pPr><w:sectPr/></w:pPr></w:p></w:tc></w:tr></w:tbl>");
    ASSERT_NE(document, nullptr);
    xmlNode* table = bodyOf(document.get())->children;
    TNodesArray tables;
    UniqueTags tags;
    tables.collectTables(table, tags);
    ASSERT_EQ(tables.count(), 2u);

    SectionPropertiesShelf shelf;
    StoryElementRelease release;
    release.setSectionShelf(&shelf);
    std::vector<const xmlNode*> forgotten;
    release.setForget([&forgotten](const xmlNode* element) { forgotten.push_back(element); });
    release.keepHoldersOf({&tables});

    xmlNode* plain = childWithId(table, "plain");
    EXPECT_TRUE(release.releaseRow(plain));
    EXPECT_FALSE(release.releaseRow(childWithId(table, "nesting"))) << "its nested table is a story to come";
    EXPECT_FALSE(release.releaseRow(childWithId(table, "section"))) << "later stories look its section up";
    EXPECT_EQ(idsOf(table), "nestingsection");
    EXPECT_EQ(forgotten, std::vector<const xmlNode*>{plain}) << "look-ups forget a row before it is freed";
}

// A passed paragraph's section properties are put away until a story asks for them, unless they hold a
// story still to come (a Word 2003 header stands in its section's properties).
TEST(StoryElementReleaseTest, APassedSectionsPropertiesArePutAwayUntilAskedForUnlessTheyHoldAStory) {
    const DocumentHolder document = bodyDocument(
        "<w:p id='a'><w:pPr><w:sectPr><w:pgSz w:w='12240' w:h='15840'/></w:sectPr></w:pPr></w:p>"
        "<w:p id='b'><w:pPr><w:sectPr><w:hdr><w:p/></w:hdr><w:pgSz w:w='11906'/></w:sectPr></w:pPr></w:p>");
    ASSERT_NE(document, nullptr);
    xmlNode* body = bodyOf(document.get());
    xmlNode* plain = xmlFindElement(childWithId(body, "a")->children, "w", "sectPr", 1);
    xmlNode* withHeader = xmlFindElement(childWithId(body, "b")->children, "w", "sectPr", 1);
    TNodesArray headers;
    headers.appendStory(xmlFindElement(withHeader->children, "w", "hdr", 0), 0, 0);

    SectionPropertiesShelf shelf;
    StoryElementRelease release;
    release.setSectionShelf(&shelf);
    release.keepHoldersOf({&headers});
    xmlNode* plainHolder = plain->parent;
    xmlNode* withHeaderHolder = withHeader->parent;
    EXPECT_FALSE(release.releaseParagraph(childWithId(body, "a")));
    EXPECT_FALSE(release.releaseParagraph(childWithId(body, "b")));
    EXPECT_EQ(xmlFindElement(childWithId(body, "a")->children, "w", "sectPr", 1), nullptr) << "put away";
    EXPECT_EQ(shelf.firstHolderFrom(childWithId(body, "a")->children), plainHolder) << "found at its holder";
    EXPECT_EQ(xmlFindElement(childWithId(body, "b")->children, "w", "sectPr", 1), withHeader)
        << "its header is a story to come";

    EXPECT_EQ(shelf.sectionOf(plainHolder), plain);
    const xmlNode* size = xmlFindElement(plain->children, "w", "pgSz", 0);
    ASSERT_NE(size, nullptr);
    std::int16_t present = 0;
    EXPECT_EQ(xmlGetAttrInt(size, nullptr, "h", &present), 15840);
    EXPECT_EQ(shelf.sectionOf(withHeaderHolder), withHeader);
    EXPECT_NE(xmlFindElement(withHeader->children, "w", "pgSz", 0), nullptr);
}

// Told that every section stands at the body's level, the release looks for a passed element's section
// among its own children only: it keeps and frees what the search through the whole element would, for
// a section in the tree, one put away already, and none.
TEST(StoryElementReleaseTest, SectionsAtTheBodysLevelAreFoundAmongAPassedElementsChildrenAlike) {
    for (const bool atBodyLevel : {false, true}) {
        SCOPED_TRACE(atBodyLevel ? "searched among the children" : "searched through the whole element");
        const DocumentHolder document = bodyDocument(
            "<w:p id='a'><w:r><w:rPr><w:b/></w:rPr><w:t>plain</w:t></w:r></w:p>"
            "<w:p id='b'><w:pPr><w:jc w:val='left'/><w:sectPr><w:pgSz w:w='12240'/></w:sectPr></w:pPr>"
            "<w:r><w:t>ends a section</w:t></w:r></w:p>"
            "<w:p id='c'><w:pPr><w:sectPr><w:pgSz w:w='11906'/></w:sectPr></w:pPr><w:r><w:t>put away</w:t></w:r></w:p>"
            "<w:tbl id='d'><w:tr id='row'><w:tc><w:p><w:r><w:t>cell</w:t></w:r></w:p></w:tc></w:tr></w:tbl>");
        ASSERT_NE(document, nullptr);
        xmlNode* body = bodyOf(document.get());
        SectionPropertiesShelf shelf;
        xmlNode* putAwayHolder = childWithId(body, "c")->children;
        ASSERT_TRUE(shelf.putAway(putAwayHolder));
        StoryElementRelease release;
        release.setSectionShelf(&shelf);
        release.setSectionsAtBodyLevel(atBodyLevel);

        EXPECT_TRUE(release.releaseParagraph(childWithId(body, "a")));
        xmlNode* sectionEnd = childWithId(body, "b");
        xmlNode* inTreeHolder = sectionEnd->children;
        EXPECT_FALSE(release.releaseParagraph(sectionEnd));
        EXPECT_EQ(sectionEnd->children, inTreeHolder) << "its properties stay";
        EXPECT_EQ(inTreeHolder->next, nullptr) << "its text goes";
        EXPECT_TRUE(shelf.holdsPutAwaySection(inTreeHolder)) << "its section is put away";
        xmlNode* putAwayEnd = childWithId(body, "c");
        EXPECT_FALSE(release.releaseParagraph(putAwayEnd)) << "its section, put away, is found at its holder";
        EXPECT_EQ(putAwayEnd->children, putAwayHolder);
        EXPECT_EQ(putAwayHolder->next, nullptr);
        EXPECT_TRUE(release.releaseRow(childWithId(body, "d")->children));
        EXPECT_EQ(idsOf(body), "bcd");
    }
}

// A paragraph is handed over once the walk has passed the paragraph after it; a table never is (its rows
// are a story still to come), nor is a paragraph of a table's cells. Each handed paragraph is freed at
// once, as the importer frees it, so a walk that still read it would read freed memory.
TEST(StoryElementReleaseTest, TheWalkHandsOverEachParagraphOfItsContainerOnceItIsTwoParagraphsPast) {
    const DocumentHolder document = bodyDocument(
        "<w:p id='1'><w:r><w:t>one</w:t></w:r><w:r><w:t>two</w:t></w:r></w:p>"
        "<w:p id='2'/>"
        "<w:tbl id='t'><w:tr><w:tc><w:p><w:r><w:t>cell</w:t></w:r></w:p></w:tc></w:tr></w:tbl>"
        "<w:p id='3'><w:r><w:t>three</w:t></w:r></w:p>"
        "<w:p id='4'><w:r><w:t>four</w:t></w:r></w:p>");
    ASSERT_NE(document, nullptr);
    xmlNode* body = bodyOf(document.get());
    UniqueTags tags;
    TParagraphsArray walk([body](xmlNode*) { return body; }, tags);
    walk.fill(body, StoryWalk::paragraphs);
    std::string handed;
    walk.releaseWalkedParagraphs([&handed](xmlNode* paragraph) {
        xmlChar* id = xmlGetProp(paragraph, reinterpret_cast<const xmlChar*>("id"));
        handed += reinterpret_cast<char*>(id);
        xmlFree(id);
        xmlUnlinkNode(paragraph);
        xmlFreeNode(paragraph);
    });

    // Each item with what had been handed over before it.
    std::vector<std::string> seen;
    WalkItem item{};
    while (walk.nextItem(item)) {
        xmlChar* id = xmlGetProp(item.paragraph, reinterpret_cast<const xmlChar*>("id"));
        seen.push_back(std::string(reinterpret_cast<char*>(id)) + ":" + handed);
        xmlFree(id);
    }
    const std::vector<std::string> expected = {"1:", "1:", "2:", "t:1", "3:12", "4:12"};
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(idsOf(body), "t34");

    // A walk over a table's rows hands nothing over.
    xmlNode* table = childWithId(body, "t");
    walk.clear();
    walk.fill(table, StoryWalk::tableRows);
    bool handedAny = false;
    walk.releaseWalkedParagraphs([&handedAny](xmlNode*) { handedAny = true; });
    while (walk.nextItem(item)) {
    }
    EXPECT_FALSE(handedAny);
}

// A walk over a table's rows hands each row over once it has passed the row's last item and the item
// after it; never the last row, whose table goes whole once its story is done. A paragraph in a text box
// of a cell belongs to no row but stands in one: its row is not handed over before it is passed. Each
// handed row is freed at once, so a walk that still read it would read freed memory.
TEST(StoryElementReleaseTest, ATableWalkHandsOverEachRowOnceItIsAnItemPastItsLast) {
    const DocumentHolder document = bodyDocument(
        "<w:tbl xmlns:v='urn:schemas-microsoft-com:vml'>"
        "<w:tr id='A'><w:tc><w:p id='a1'/></w:tc><w:tc><w:p id='a2'><w:r><w:t>x</w:t></w:r></w:p></w:tc></w:tr>"
        "<w:tr id='B'><w:tc><w:p id='b1'/><w:p id='b2'/></w:tc></w:tr>"
        "<w:tr id='C'><w:tc><w:p id='c1'/><v:textbox><w:p id='c2'/></v:textbox><w:p id='c3'/></w:tc></w:tr>"
        "<w:tr id='D'><w:tc/></w:tr>"
        "<w:tr id='E'><w:tc><w:p id='e1'/></w:tc></w:tr></w:tbl>");
    ASSERT_NE(document, nullptr);
    xmlNode* table = bodyOf(document.get())->children;
    UniqueTags tags;
    TParagraphsArray walk([](xmlNode*) { return nullptr; }, tags);
    walk.fill(table, StoryWalk::tableRows);
    std::string handed;
    walk.releaseWalkedRows([&handed](xmlNode* row) {
        xmlChar* id = xmlGetProp(row, reinterpret_cast<const xmlChar*>("id"));
        handed += reinterpret_cast<char*>(id);
        xmlFree(id);
        xmlUnlinkNode(row);
        xmlFreeNode(row);
    });

    // Each item (a paragraph's id, "cell" for the cell without one) with the rows handed over before it.
    std::vector<std::string> seen;
    WalkItem item{};
    while (walk.nextItem(item)) {
        xmlChar* id = xmlGetProp(item.paragraph, reinterpret_cast<const xmlChar*>("id"));
        seen.push_back(std::string(id != nullptr ? reinterpret_cast<char*>(id) : "cell") + ":" + handed);
        xmlFree(id);
    }
    const std::vector<std::string> expected = {"a1:",     "a2:",     "b1:",     "b2:A",   "c1:A",
                                               "c2:AB",   "c3:AB",   "cell:AB", "e1:ABC"};
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(handed, "ABCD") << "E is the last row";
    EXPECT_EQ(idsOf(table), "E");
}

}  // namespace
