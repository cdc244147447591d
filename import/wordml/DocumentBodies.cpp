#include "import/wordml/DocumentBodies.h"

#include "package/xml/XmlElementSearch.h"

namespace {

// The body's closing section properties: its last element, when that is a w:sectPr.
xmlNode* closingSectionOf(xmlNode* body) {
    xmlNode* last = body->last;
    while (last != nullptr && last->type != XML_ELEMENT_NODE) last = last->prev;
    return xmlIsElement(last, "w", "sectPr") ? last : nullptr;
}

// Moves every child of the later body into the first, before the first's closing section properties.
void joinBody(xmlNode* first, xmlNode* later) {
    xmlNode* laterClosing = closingSectionOf(later);
    for (xmlNode* child = later->children; child != nullptr;) {
        xmlNode* next = child->next;
        xmlUnlinkNode(child);
        xmlNode* firstClosing = closingSectionOf(first);
        if (child == laterClosing && firstClosing != nullptr) {
            xmlFreeNode(child);
        } else if (child != laterClosing && firstClosing != nullptr) {
            xmlAddPrevSibling(firstClosing, child);
        } else {
            xmlAddChild(first, child);
        }
        child = next;
    }
}

}  // namespace

xmlNode* joinedDocumentBody(xmlNode* root) {
    if (root == nullptr) return nullptr;
    xmlNode* first = xmlFindElement(root->children, "w", "body", 0);
    if (first == nullptr) return nullptr;
    for (xmlNode* node = first->next; node != nullptr;) {
        xmlNode* next = node->next;
        if (xmlIsElement(node, "w", "body")) {
            joinBody(first, node);
            xmlUnlinkNode(node);
            xmlFreeNode(node);
        }
        node = next;
    }
    return first;
}
