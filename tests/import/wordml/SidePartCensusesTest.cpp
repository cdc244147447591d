/*
 * Checks that what is known about the element names of one side part is applied to that part only.
 * Each case parses a notes document, notes its elements in a census and hands that census over
 * together with its document. Nodes of the notes and of a separate header are then looked up,
 * first with the census kept and again after clearing. A picture may be ruled out only by a census
 * that covers the node's own document; without one the answer is false.
 */
#include <gtest/gtest.h>

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <memory>
#include <string>

#include "import/wordml/SidePartCensuses.h"

namespace {

struct DocumentFree {
    void operator()(xmlDoc* document) const { xmlFreeDoc(document); }
};
using Document = std::unique_ptr<xmlDoc, DocumentFree>;

const std::string kWord = " xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"";

// Gives a null holder when the XML cannot be parsed, so callers assert on it before use.
Document parse(const std::string& xml) {
    return Document(xmlReadMemory(xml.data(), static_cast<int>(xml.size()), nullptr, nullptr, XML_PARSE_NONET));
}

// Notes every element as the parser would, children before their parent.
void noteAll(ElementNameCensus& census, const xmlNode* element) {
    for (const xmlNode* child = element->children; child != nullptr; child = child->next)
        if (child->type == XML_ELEMENT_NODE) noteAll(census, child);
    census.note(element);
}

// Follows first children only, and may end on a text node, as with the "a" of the first case. The
// element passed in must not be null.
const xmlNode* deepestFirst(const xmlNode* element) {
    while (element->children != nullptr) element = element->children;
    return element;
}

// A census answers for the elements of its own part alone: a header's picture is never ruled out by the
// notes' census, and a part's picture anywhere in it rules pictures in for every one of its notes.
TEST(SidePartCensuses, AnswerOnlyForTheElementsOfTheirOwnPart) {
    struct Case {
        const char* title;
        std::string notes;
        bool picturesRuledOut;
    };
    const Case cases[] = {
        {"no picture", "<w:footnotes" + kWord + "><w:footnote><w:p><w:r><w:t>a</w:t></w:r></w:p></w:footnote></w:footnotes>",
         true},
        {"a picture in the last note",
         "<w:footnotes" + kWord + "><w:footnote><w:p/></w:footnote><w:footnote><w:p><w:r><w:drawing/></w:r></w:p>"
         "</w:footnote></w:footnotes>",
         false},
    };
    // Has no picture, but its census is never kept, so pictures must still not be ruled out for
    // it.
    const Document header = parse("<w:hdr" + kWord + "><w:p><w:r><w:t>h</w:t></w:r></w:p></w:hdr>");
    ASSERT_NE(header, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        const Document notes = parse(c.notes);
        ASSERT_NE(notes, nullptr);
        const xmlNode* root = xmlDocGetRootElement(notes.get());
        ElementNameCensus census;
        noteAll(census, root);
        SidePartCensuses censuses;
        censuses.keep(std::move(census), notes.get());

        const xmlNode* firstNote = root->children;
        EXPECT_NE(censuses.of(deepestFirst(root)), nullptr);
        // In the second case the first note is empty and the picture stands in the other note; the
        // answer covers the whole part.
        EXPECT_EQ(censuses.rulesOutPictures(firstNote), c.picturesRuledOut);
        EXPECT_EQ(censuses.rulesOutPictures(firstNote), c.picturesRuledOut) << "asked again";
        const xmlNode* headerRoot = xmlDocGetRootElement(header.get());
        EXPECT_EQ(censuses.of(headerRoot), nullptr);
        EXPECT_FALSE(censuses.rulesOutPictures(headerRoot));
        // The notes document is still alive here, so the lookups below fail only because the
        // census is gone.
        censuses.clear();
        EXPECT_EQ(censuses.of(firstNote), nullptr);
        EXPECT_FALSE(censuses.rulesOutPictures(firstNote));
    }
}

}  // namespace
