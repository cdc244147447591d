#pragma once
// Whether the XML parser library, reading a text as far as its root's start tag as the program does
// (RootElementParse.h), finds a Word 2003 root: w:wordDocument in the namespace the importer's "w" stands
// for, matched by the importer's rules. For holding the quick signature (Word2003Signature.h) against it.
#include <libxml/parser.h>
#include <libxml/parserInternals.h>

#include <climits>
#include <optional>
#include <string_view>

#include "foundation/text/NameCompare.h"
#include "package/xml/RootElementParse.h"
#include "package/xml/XmlNamespaces.h"

namespace testsupport {

// None for no root; else whether it is w:wordDocument in the namespace the importer's "w" stands for.
inline std::optional<bool> isWord2003Root(const xmlNode* root) {
    if (root == nullptr) return std::nullopt;
    return sameName(reinterpret_cast<const char*>(root->name), "wordDocument") && namespaceMatchesPrefix(root->ns, "w");
}

// None when the parser finds no root (the text is not well-formed before the root's start tag ends).
inline std::optional<bool> parserFindsWord2003Root(std::string_view text) {
    if (text.size() > INT_MAX) return std::nullopt;
    xmlDoc* document = readRootElementOnly(text.data(), static_cast<int>(text.size()), "document.xml",
                                           XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    const xmlNode* root = document != nullptr ? xmlDocGetRootElement(document) : nullptr;
    const std::optional<bool> word = isWord2003Root(root);
    xmlFreeDoc(document);
    return word;
}

// The same answer from the parser library alone, without the program's guards: for a text in an encoding
// the program's read refuses before parsing (XmlMarkupEncoding.h), whose root the library still decodes.
inline std::optional<bool> bareParserFindsWord2003Root(std::string_view text) {
    if (text.size() > INT_MAX) return std::nullopt;
    xmlParserCtxtPtr parser = xmlCreateMemoryParserCtxt(text.data(), static_cast<int>(text.size()));
    if (parser == nullptr) return std::nullopt;
    xmlCtxtUseOptions(parser, XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    buildRootElementOnly(*parser->sax);
    xmlParseDocument(parser);
    xmlDoc* document = parser->myDoc;
    parser->myDoc = nullptr;
    const bool wellFormed = parser->wellFormed != 0;
    xmlFreeParserCtxt(parser);
    const xmlNode* root = wellFormed && document != nullptr ? xmlDocGetRootElement(document) : nullptr;
    const std::optional<bool> word = isWord2003Root(root);
    xmlFreeDoc(document);
    return word;
}

}  // namespace testsupport
