#pragma once
// Fixture elements picked by an "id" attribute of their own, so that a test's XML names the elements it
// asks about.
#include <libxml/tree.h>

#include <string>

namespace testsupport {

// The first element at or below node (and its following siblings) whose "id" is id, or null.
inline xmlNode* elementWithId(xmlNode* node, const char* id) {
    for (; node != nullptr; node = node->next) {
        if (node->type != XML_ELEMENT_NODE) continue;
        xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>("id"));
        const bool found = value != nullptr && std::string(reinterpret_cast<const char*>(value)) == id;
        xmlFree(value);
        if (found) return node;
        if (xmlNode* inside = elementWithId(node->children, id)) return inside;
    }
    return nullptr;
}

// The id of the element, "-" for none and "?" for an element without one.
inline std::string idOf(const xmlNode* node) {
    if (node == nullptr) return "-";
    xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>("id"));
    std::string id = value != nullptr ? reinterpret_cast<const char*>(value) : "?";
    xmlFree(value);
    return id;
}

}  // namespace testsupport
