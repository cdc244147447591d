#pragma once
// A parsed document or one of its nodes as text, for tests that compare the tree one read built with
// another's, or a node before and after a change.
#include <libxml/tree.h>

#include <string>

namespace testsupport {

inline std::string serializedXml(xmlDoc* document) {
    if (document == nullptr) return "(none)";
    xmlChar* text = nullptr;
    int size = 0;
    xmlDocDumpMemory(document, &text, &size);
    std::string out(reinterpret_cast<const char*>(text), static_cast<std::size_t>(size));
    xmlFree(text);
    return out;
}

// The node and everything below it, without indenting.
inline std::string serializedXml(xmlNode* node) {
    if (node == nullptr) return "(none)";
    xmlBuffer* buffer = xmlBufferCreate();
    xmlNodeDump(buffer, node->doc, node, 0, 0);
    std::string out(reinterpret_cast<const char*>(xmlBufferContent(buffer)));
    xmlBufferFree(buffer);
    return out;
}

}  // namespace testsupport
