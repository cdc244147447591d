#pragma once
// A parent element's children found by name without walking them all. A sheet of the storage holds a
// story element for every note and comment of the document, each looked for by its name; a walk along
// the siblings for each would make a document's time grow with the square of its notes.
//
// The index maps each name to the parent's first child element of that name. The storage only ever
// appends children, so children added since the last look-up (through any stream) are taken in when the
// parent's last child has changed; a removal anywhere in the storage (rare: an empty story) makes every
// index build afresh at its next look-up.
#include <libxml/tree.h>

#include <cstdint>
#include <string_view>
#include <unordered_map>

class ChildNameIndex {
public:
    // The first child element of parent named name; null for none.
    xmlNode* find(xmlNode* parent, const char* name);

    // The storage is about to free an element: every index is stale.
    static void noteRemoval();
    // How many elements the storage has been about to free so far: whoever keeps an element between
    // calls knows it may be gone when the count has changed.
    static std::uint64_t removalCount();

private:
    void rebuild(xmlNode* parent);
    void takeChildrenFrom(xmlNode* first);

    const xmlNode* indexedParent = nullptr;
    const xmlNode* lastTaken = nullptr;  // the parent's last child when the index last caught up
    std::uint64_t removalsSeen = 0;
    std::unordered_map<std::string_view, xmlNode*> firstByName;
};
