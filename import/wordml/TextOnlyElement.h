#pragma once
// Whether an element holds nothing but its text, as a run's w:t does. The walks that look for tables or
// sections below an element skip such an element: no element lies under it, so stepping into it finds
// nothing, and most of a document's elements are of this kind.
#include <libxml/tree.h>

// The element must have children (callers ask only of an element that has some).
inline bool holdsOnlyText(const xmlNode* element) {
    return element->children->type == XML_TEXT_NODE && element->children->next == nullptr;
}
