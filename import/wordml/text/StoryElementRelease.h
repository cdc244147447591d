#pragma once
// Input elements given back once every story that reads them has been delivered. A long document's
// parsed tree is most of what a conversion holds, and the storage grows while the tree is walked: the
// paragraphs the main story has passed, the rows a table's story has passed, and the notes, comments and
// tables whose stories are done, are freed as the walk goes on, so the two are not held whole together.
//
// An element stays while it holds a story still to be gathered or delivered (a table, a text box, a note,
// a comment or a header gathered before the walk: every ancestor of each is kept). A paragraph that ends
// a section keeps the child that holds its section properties, which the stories after it look up, and
// loses the rest; the properties are put away (SectionPropertiesShelf.h) until a story asks for them.
// Freeing unlinks the element from its siblings first, so the walks that go on from the elements after
// it never meet it.
#include <libxml/tree.h>

#include <functional>
#include <initializer_list>
#include <unordered_set>

class SectionPropertiesShelf;
class TNodesArray;

class StoryElementRelease {
public:
    // Called with an element just before it is freed, for look-ups keyed by it to forget it.
    using Forget = std::function<void(const xmlNode*)>;

    // Keeps every ancestor of each story element of the lists (null lists are passed over).
    void keepHoldersOf(std::initializer_list<const TNodesArray*> storyLists);
    void setForget(Forget forget) { forgetElement = std::move(forget); }
    // Unlinks and frees an element (by default at once, xmlFreeElement): the tree's owner may free its
    // own elements elsewhere.
    using Free = std::function<void(xmlNode*)>;
    void setFree(Free free) { freeElement = std::move(free); }
    // Where a passed paragraph's section properties are looked for and put away; without one (null) they
    // are looked for in the tree and stay there. The shelf, like every look-up keyed by an element,
    // forgets a freed element through the forget callback.
    void setSectionShelf(SectionPropertiesShelf* sectionShelf) { shelf = sectionShelf; }
    // Tells that every section of the tree stands, or is put away, at the body's level: a child of the
    // body, or a child of a paragraph properties element that is a grandchild of the body (as
    // MainPartTree::sectionsAtBodyLevel finds). The tree only loses elements while it is walked and a
    // section comes back where it was put away from, so this stays true; a passed element is then searched
    // for a section among its own children, not through everything below them.
    void setSectionsAtBodyLevel(bool atBodyLevel) { sectionsAtBodyLevel = atBodyLevel; }
    // Forgets the kept elements, for the next document.
    void clear();

    // A paragraph the walk has passed: freed unless it holds a story; one that holds section properties
    // keeps them (and the paragraph) alone. Answers whether the paragraph was freed.
    bool releaseParagraph(xmlNode* paragraph);
    // A story element whose story is delivered (a note, a comment, a table): freed unless it holds a
    // story still to come.
    bool releaseStory(xmlNode* element);
    // A row of a table whose story is being delivered, once the walk has passed it: freed unless it holds
    // a story still to come or section properties (which the stories after it may look up). Answers
    // whether the row was freed.
    bool releaseRow(xmlNode* row);

private:
    bool holdsStory(const xmlNode* element) const { return holders.count(element) != 0; }
    // The element holding the first section properties below the element (a paragraph, a row), in the
    // tree or put away; null for none.
    xmlNode* sectionHolderOf(xmlNode* element) const;
    // The same when every section stands at the body's level: the child of the element that holds one.
    xmlNode* bodyLevelSectionHolderOf(xmlNode* element) const;
    void release(xmlNode* element);

    std::unordered_set<const xmlNode*> holders;
    Forget forgetElement;
    Free freeElement;
    SectionPropertiesShelf* shelf = nullptr;
    bool sectionsAtBodyLevel = false;
};
