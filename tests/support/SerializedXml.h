#pragma once
// A parsed document as text, for tests that compare the tree one read built with another's.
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

}  // namespace testsupport
