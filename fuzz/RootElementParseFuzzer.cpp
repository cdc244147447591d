// The root-only read of XML over any bytes, against the program's whole read of the same bytes: both refuse the
// same texts, and where they take one they find the same root element (name and namespace), the root-only
// read with nothing under it. The look as far as the root's start tag finds that root too wherever the whole
// read takes the text. A disagreement traps, and so does an element count from the bytes (XmlTreeMemory.h)
// above the elements of the tree the whole read built: it must bound the tree from below.
#include <libxml/parser.h>

#include <climits>
#include <cstdint>
#include <string>

#include "package/xml/RootElementParse.h"
#include "package/xml/StoppableXmlRead.h"
#include "package/xml/XmlTreeMemory.h"

namespace {

// Those of the package reader.
constexpr int kOptions = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;

std::string namespaceOf(const xmlNode* element) {
    return element->ns != nullptr && element->ns->href != nullptr ? reinterpret_cast<const char*>(element->ns->href)
                                                                  : "";
}

bool sameRoot(const xmlDoc* whole, const xmlDoc* rootOnly) {
    if (whole == nullptr || rootOnly == nullptr) return whole == rootOnly;
    const xmlNode* wholeRoot = xmlDocGetRootElement(whole);
    const xmlNode* onlyRoot = xmlDocGetRootElement(rootOnly);
    if (wholeRoot == nullptr || onlyRoot == nullptr) return wholeRoot == onlyRoot;
    return xmlStrEqual(wholeRoot->name, onlyRoot->name) != 0 && namespaceOf(wholeRoot) == namespaceOf(onlyRoot) &&
           onlyRoot->children == nullptr;
}

std::size_t elementsUnder(const xmlNode* node) {
    std::size_t count = 0;
    for (; node != nullptr; node = node->next) {
        if (node->type == XML_ELEMENT_NODE) count += 1 + elementsUnder(node->children);
    }
    return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > INT_MAX) return 0;
    const auto* bytes = reinterpret_cast<const char*>(data);
    const int length = static_cast<int>(size);
    xmlDoc* whole = readXmlStoppably(bytes, length, "part.xml", kOptions);
    xmlDoc* rootOnly = readRootElementOnly(bytes, length, "part.xml", kOptions);
    xmlDoc* rootStart = readRootStartTag(bytes, length, "part.xml", kOptions);
    const bool agree = sameRoot(whole, rootOnly) && (whole == nullptr || sameRoot(whole, rootStart)) &&
                       (whole == nullptr || countedXmlElements(bytes, size) <= elementsUnder(whole->children));
    xmlFreeDoc(whole);
    xmlFreeDoc(rootOnly);
    xmlFreeDoc(rootStart);
    if (!agree) __builtin_trap();
    return 0;
}
