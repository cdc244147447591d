#pragma once
// Whether the XML parser library, reading a text as far as its root's start tag as the program does
// (RootElementParse.h), finds a Word 2003 root: w:wordDocument in the namespace the importer's "w" stands
// for, matched by the importer's rules. For holding the quick signature (Word2003Signature.h) against it.
#include <libxml/parser.h>

#include <climits>
#include <optional>
#include <string_view>

#include "foundation/text/NameCompare.h"
#include "package/xml/RootElementParse.h"
#include "package/xml/XmlNamespaces.h"

namespace testsupport {

// None when the parser finds no root (the text is not well-formed before the root's start tag ends).
inline std::optional<bool> parserFindsWord2003Root(std::string_view text) {
    if (text.size() > INT_MAX) return std::nullopt;
    xmlDoc* document = readRootElementOnly(text.data(), static_cast<int>(text.size()), "document.xml",
                                           XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    const xmlNode* root = document != nullptr ? xmlDocGetRootElement(document) : nullptr;
    std::optional<bool> word;
    if (root != nullptr)
        word = sameName(reinterpret_cast<const char*>(root->name), "wordDocument") &&
               namespaceMatchesPrefix(root->ns, "w");
    xmlFreeDoc(document);
    return word;
}

}  // namespace testsupport
