#pragma once
// Every element of a subtree, the top included, visited depth first without recursion: a storage can nest
// as deep as its documents' tables. The walk ends at the first visit that answers false.
#include <libxml/tree.h>

template <typename Visit>
bool everyElementOf(xmlNode* top, Visit visit) {
    xmlNode* at = top;
    while (at != nullptr) {
        if (at->type == XML_ELEMENT_NODE && !visit(at)) return false;
        if (at->type == XML_ELEMENT_NODE && at->children != nullptr) {
            at = at->children;
            continue;
        }
        while (at != nullptr && at != top && at->next == nullptr) at = at->parent;
        if (at == nullptr || at == top) return true;
        at = at->next;
    }
    return true;
}
