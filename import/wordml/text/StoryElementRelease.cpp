#include "import/wordml/text/StoryElementRelease.h"

#include "import/wordml/sections/SectionPropertiesShelf.h"
#include "import/wordml/text/TNodesArray.h"
#include "package/xml/XmlElementSearch.h"
#include "package/xml/XmlNodeHelpers.h"
#include "package/xml/XmlPieceParses.h"

void StoryElementRelease::keepHoldersOf(std::initializer_list<const TNodesArray*> storyLists) {
    for (const TNodesArray* list : storyLists) {
        if (list == nullptr) continue;
        for (std::size_t index = 0; index < list->count(); ++index) {
            const xmlNode* element = list->elementAt(index);
            if (element == nullptr) continue;
            // Ancestors shared by many stories (the body, a table's rows) are met again and again: the
            // climb stops at the first one kept already, whose own ancestors are kept with it.
            for (const xmlNode* holder = element->parent; holder != nullptr; holder = holder->parent) {
                if (!holders.insert(holder).second) break;
            }
        }
    }
}

void StoryElementRelease::clear() {
    holders.clear();
}

bool StoryElementRelease::releaseParagraph(xmlNode* paragraph) {
    if (paragraph == nullptr || holdsStory(paragraph)) return false;
    xmlNode* sectionHolder = sectionHolderOf(paragraph);
    if (sectionHolder == nullptr) {
        release(paragraph);
        giveBackHeapOfPiecesAsTreeShrinks();
        return true;
    }
    // The stories after it find their section through the paragraph that ends it: the paragraph stays with
    // the child that holds its section properties, and its text goes.
    const xmlNode* kept = sectionHolder;
    if (kept == paragraph) kept = xmlFindElement(paragraph->children, "w", "sectPr", 0);
    while (kept->parent != paragraph) kept = kept->parent;
    xmlNode* child = paragraph->children;
    while (child != nullptr) {
        xmlNode* next = child->next;
        if (child != kept) release(child);
        child = next;
    }
    // A holder of a story still to come (a Word 2003 header stands in its section's properties) keeps
    // them whole, in the tree.
    if (shelf != nullptr && !holdsStory(sectionHolder)) shelf->putAway(sectionHolder);
    return false;
}

xmlNode* StoryElementRelease::sectionHolderOf(xmlNode* element) const {
    if (shelf != nullptr && sectionsAtBodyLevel) return bodyLevelSectionHolderOf(element);
    if (shelf != nullptr) return shelf->firstHolderFrom(element->children);
    const xmlNode* properties = xmlFindElement(element->children, "w", "sectPr", 1);
    return properties != nullptr ? properties->parent : nullptr;
}

// With every section at the body's level, one below the element is a child of a paragraph properties
// child of it (in the tree, or put away with that child as its holder): the first such child is what a
// search through the whole element meets first. A row of a table, a paragraph of a cell, has none.
xmlNode* StoryElementRelease::bodyLevelSectionHolderOf(xmlNode* element) const {
    for (xmlNode* child = element->children; child != nullptr; child = child->next) {
        if (!xmlIsElement(child, "w", "pPr")) continue;
        if (shelf->holdsPutAwaySection(child) || xmlFindElement(child->children, "w", "sectPr", 0) != nullptr)
            return child;
    }
    return nullptr;
}

bool StoryElementRelease::releaseStory(xmlNode* element) {
    if (element == nullptr || holdsStory(element)) return false;
    release(element);
    return true;
}

bool StoryElementRelease::releaseRow(xmlNode* row) {
    if (row == nullptr || holdsStory(row) || sectionHolderOf(row) != nullptr) return false;
    release(row);
    return true;
}

void StoryElementRelease::release(xmlNode* element) {
    if (forgetElement) forgetElement(element);
    if (freeElement) freeElement(element);
    else xmlFreeElement(element);
}
