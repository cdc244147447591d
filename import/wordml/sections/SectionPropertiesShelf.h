#pragma once
// A document's section properties (w:sectPr), handed to every reader through this one accessor. In a
// document of many sections the sections' properties are most of the tree: a page size and four margins
// are eleven elements and attributes of the library, some two kilobytes, for sixty bytes of XML. So the
// properties of a section that no reader needs at the moment leave the tree and are kept here as a few
// bytes (SectionPropertiesRecords.h): as soon as the main part's parser has read a paragraph's
// properties, and again once the story walk is past the paragraph that ends the section.
//
// A put-away section is never in the tree, not even emptied: it exists only here, so a reader that walks
// the tree meets a section whole or not at all. Readers ask for a section by its holder, the element the
// w:sectPr is a child of (a paragraph's w:pPr, the body), and get it whole and back in the tree
// (sectionOf, readWhole); the walks that look for sections find the put-away ones at their holders
// (firstHolderFrom, forEachSection), in the order the tree had them. The w:sectPr element stays the same
// element throughout, so the look-ups keyed by it (the section list, the tag it was given) still answer.
//
// A section is put away only when it stands in the w:pPr of a paragraph of the body and is the first
// section properties below that w:pPr: a paragraph of the body is freed by the story walk alone, which
// keeps the holder of a section, and a section found at its holder is found where the tree had it. And
// only when neither it nor its place holds what another reader of the whole tree needs or changes
// (SectionPropertiesShelf.cpp says which, and why).
#include <libxml/tree.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "foundation/SourceUnits.h"
#include "foundation/StopPollCounter.h"
#include "package/xml/XmlElementSearch.h"

class SectionPropertiesShelf {
public:
    SectionPropertiesShelf() = default;
    SectionPropertiesShelf(const SectionPropertiesShelf&) = delete;
    SectionPropertiesShelf& operator=(const SectionPropertiesShelf&) = delete;

    // Reading a section.
    // The section properties the holder holds (its first w:sectPr child), whole and in the tree: given
    // back when they were put away, and left there. Null when the holder is null or holds none. Raises
    // CFail out of memory when memory is lacking to give them back; they stay put away, for a later try.
    xmlNode* sectionOf(xmlNode* holder);
    // read(properties) with the holder's section whole (sectionOf), put away again after when it was put
    // away; read is not called when the holder holds none.
    template <typename Read>
    void readWhole(xmlNode* holder, Read&& read);
    // The first section properties from first along its siblings, depth first in document order, whole
    // (sectionOf); null when there are none.
    xmlNode* firstSectionFrom(xmlNode* first) { return sectionOf(firstHolderFrom(first)); }
    // visit(properties) for each section properties from first along its siblings, depth first in
    // document order, each whole for its visit (readWhole). What a section holds is not searched: a
    // w:sectPr kept inside another (in w:sectPrChange) is no section.
    template <typename Visit>
    void forEachSection(xmlNode* first, Visit&& visit) {
        forEachSectionFrom(first, nullptr, visit);
    }

    // Finding a section without giving it back.
    // The holder of the first section properties from first along its siblings, depth first in
    // document order (a node before its descendants, its descendants before its following siblings),
    // whether they are in the tree or put away; null when there are none.
    xmlNode* firstHolderFrom(xmlNode* first) const;
    bool holdsSection(xmlNode* holder) { return keyOf(holder) != nullptr; }
    // Whether the node holds a section put away (not one in the tree).
    bool holdsPutAwaySection(const xmlNode* node) const { return isPutAwayHolder(node); }
    // How many sections are put away.
    std::size_t putAwayCount() const { return putAwayByHolder.size(); }
    // The element the holder's section is known by in the look-ups keyed by it (the section list), without
    // giving the section back: to compare with, never to read, since what it holds may be put away. Null
    // when the holder holds none.
    const xmlNode* keyOf(xmlNode* holder);

    // Called before a section is given back into the tree: whoever else reads the tree's dictionary
    // meanwhile (a thread freeing its elements) waits for nothing of it then.
    void setBeforeGivingBack(std::function<void()> wait) { beforeGivingBack = std::move(wait); }

    // Takes the holder's section out of the tree and puts it away; false when it stays (see above), and
    // when memory is lacking to put it away.
    bool putAway(xmlNode* holder);

    // For an element about to be freed: a section it holds put away goes with it, and whatever is known
    // of it is forgotten.
    void forget(const xmlNode* element);
    // Frees the put-away sections and forgets every look-up, for the next document. A put-away section
    // holds nothing of its tree, so this may come before the tree is freed or after.
    void clear();

private:
    // A put-away w:sectPr element holds nothing but its identity: no name, namespace, tag, document,
    // attribute or child, and no link to the tree; freeing it frees nothing else.
    struct FreeEmptiedSection {
        void operator()(xmlNode* properties) const { xmlFreeNode(properties); }
    };
    struct PutAwaySection {
        std::unique_ptr<xmlNode, FreeEmptiedSection> properties;
        std::uint32_t place = 0;  // among the holder's children
        std::string records;
    };

    // Asked of every node a walk of the tree meets: a holder is always a w:pPr element (putAway), so any
    // other node (a w:p, a w:pStyle) is told apart by its name before the table is searched.
    bool isPutAwayHolder(const xmlNode* node) const {
        return !putAwayByHolder.empty() && xmlIsElement(node, "w", "pPr") && putAwayByHolder.count(node) != 0;
    }
    xmlNode* sectionInTree(xmlNode* holder);
    void giveBack(xmlNode* holder, PutAwaySection& section);
    xmlNode* firstHolderBelow(xmlNode* node, int depth) const;

    // forEachSection, passing over skip: a section given back for its visit that memory lacked to put
    // away again is in the tree, below its holder, and is visited once.
    template <typename Visit>
    // Every element is looked at: Stop is asked on the way.
    void forEachSectionFrom(xmlNode* first, const xmlNode* skip, Visit& visit) {
        for (xmlNode* node = first; node != nullptr; node = node->next) {
            stepTreeWalkStopPoll(__LINE__, unit::kWordMLImport);
            if (node->type != XML_ELEMENT_NODE || node == skip) continue;
            if (xmlIsElement(node, "w", "sectPr")) {
                visit(node);
                continue;
            }
            // A put-away section was the first below its holder: it comes before the holder's children.
            const xmlNode* visited = nullptr;
            if (isPutAwayHolder(node)) {
                readWhole(node, [&visit, &visited](xmlNode* properties) {
                    visited = properties;
                    visit(properties);
                });
            }
            if (node->children != nullptr) forEachSectionFrom(node->children, visited, visit);
        }
    }

    std::unordered_map<const xmlNode*, PutAwaySection> putAwayByHolder;
    // For each holder asked about, its first w:sectPr child in the tree (or null). The body of the last
    // section has every paragraph among its children: searching them for each run made a long document
    // quadratic.
    std::unordered_map<const xmlNode*, xmlNode*> sectionInTreeByHolder;
    // Where records are written first, to be kept at their exact size.
    std::string scratchRecords;
    std::function<void()> beforeGivingBack;
};

template <typename Read>
void SectionPropertiesShelf::readWhole(xmlNode* holder, Read&& read) {
    const bool wasPutAway = isPutAwayHolder(holder);
    xmlNode* properties = sectionOf(holder);
    if (properties == nullptr) return;
    read(properties);
    if (wasPutAway) putAway(holder);
}
