#pragma once
// The stories of one kind, gathered before any story is asked for. The import engine asks for the
// main story, then for headers, footers, comments and notes by a running index, then for graphics and
// tables; a WordprocessingML document keeps those stories scattered (headers inside section
// properties, notes inline in runs, text boxes inside shapes, tables anywhere), so each kind is
// gathered once into a list of TNodes in document order and handed out one by one.
#include <libxml/tree.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/CBase.h"
#include "import/wordml/text/StoryWalk.h"
#include "package/xml/XmlLocalName.h"

class TextBoxNames;
class UniqueTags;

struct TNode : public CBase {
    xmlNode* node = nullptr;  // the element that becomes the story; it belongs to a tree, not to the node
    StoryWalk walk = StoryWalk::paragraphs;  // how the story's element is walked: a table's by its rows
    std::string shapeId;       // a text box's name
    std::int32_t storyType = 0;  // headers and footers: 0 first page, 1 default ("odd"), 2 even
    std::int32_t storyMark = 0;  // the tag of a header or footer, or of the table
};

class TNodesArray : public CBase {
public:
    // Every element of that name (prefix "w") from first along its siblings and below them; a match
    // is not searched further.
    void collectElements(xmlNode* first, XmlLocalName name);
    // Notes ("footnote", "endnote") without a "type" attribute (separators carry one).
    void collectNotes(xmlNode* first, XmlLocalName name);
    // The text boxes, each named by the document's names (TextBoxNames.h), which the pictures of their
    // containers mark them by.
    void collectTextBoxes(xmlNode* first, TextBoxNames& names);
    // Tables, a table nested in a cell after its parent, down to kMaxTableNesting tables deep
    // (TableNesting.h): the writers follow no deeper. A table at that depth that holds tables in its
    // cells is walked as the deepest table (StoryWalk.h), so their text is kept in its cells.
    void collectTables(xmlNode* first, UniqueTags& tags, int enclosingTables = 0);
    // Whether some table gathered holds tables nested deeper than the writers follow.
    bool holdsTablesTooDeep() const { return tablesTooDeep; }
    // One story element with its kind and mark (a header or footer of a section).
    void appendStory(xmlNode* element, std::int32_t storyType, std::int32_t storyMark);

    // The next node not yet handed out, or null; keeps answering null at the end.
    const TNode* next();
    std::size_t count() const { return nodes.size(); }
    // The story element of the index-th node, handed out or not.
    const xmlNode* elementAt(std::size_t index) const { return nodes[index]->node; }

private:
    TNode& append(xmlNode* element);

    std::vector<std::unique_ptr<TNode>> nodes;
    std::size_t cursor = 0;
    bool tablesTooDeep = false;
};
