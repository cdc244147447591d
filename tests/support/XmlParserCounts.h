#pragma once
// What the XML parser library itself finds in a text, for holding the quick readers against it: the most
// attributes and namespace declarations a start tag writes, the attribute defaults the internal subset
// declares, the elements it reads, its root element and the encoding name its declaration gave the parser. The text is read as every read of the
// program hands it over (a UTF-16 text without a byte order mark gets one, XmlTextStart.h), under the same
// options, without the program's guards; an entity declared or used (the parser looks each up once as it
// is declared), or a default declared for a namespace (which the parser lays on tags as a declaration the
// text does not write), is noted for the caller to leave aside.
#include <libxml/parser.h>
#include <libxml/parserInternals.h>

#include <algorithm>
#include <climits>
#include <cstddef>
#include <string>
#include <string_view>

#include "package/xml/XmlTextStart.h"

namespace testsupport {

struct XmlParserCounts {
    // Well-formed as far as the parser read, and read to the end: not ended early by bytes its decoder
    // found in error (after which it reads nothing, though what it read may be a whole document).
    bool wellFormed = false;
    bool usesEntity = false;  // or declares one
    bool defaultsNamespace = false;
    int mostAttributes = 0;  // on one start tag, as written
    int defaults = 0;
    std::size_t elements = 0;  // the start tags the parser reported, as far as it read
    bool sawRoot = false;
    std::string rootPrefix;  // as written; empty without one
    std::string rootLocalName;
    std::string rootNamespace;  // empty for none
    std::string declaredEncoding;  // empty without one
};

namespace xmlparsercounts {

inline XmlParserCounts& countsOf(void* context) {
    return *static_cast<XmlParserCounts*>(static_cast<xmlParserCtxtPtr>(context)->_private);
}

// The parser's reading without namespaces hands each start tag's attributes as the tag writes them,
// namespace declarations among them; its namespace reading leaves out a declaration it refuses (of an
// empty namespace, or of the xml or xmlns prefix or namespace) or takes as said already (the xml prefix's
// own), though the text still writes it.
inline void startElementAsWritten(void* context, const xmlChar*, const xmlChar** attributes) {
    XmlParserCounts& counts = countsOf(context);
    int written = 0;
    if (attributes != nullptr)
        while (attributes[2 * written] != nullptr) ++written;
    counts.mostAttributes = std::max(counts.mostAttributes, written);
}

inline void attributeDeclared(void* context, const xmlChar*, const xmlChar* name, int, int, const xmlChar* value,
                              xmlEnumerationPtr values) {
    XmlParserCounts& counts = countsOf(context);
    if (value != nullptr) {
        ++counts.defaults;
        const std::string_view written(reinterpret_cast<const char*>(name));
        if (written == "xmlns" || written.starts_with("xmlns:")) counts.defaultsNamespace = true;
    }
    xmlFreeEnumeration(values);
}

inline std::string textOf(const xmlChar* text) {
    return text != nullptr ? reinterpret_cast<const char*>(text) : "";
}

inline void elementStarted(void* context, const xmlChar* localName, const xmlChar* prefix, const xmlChar* uri, int,
                           const xmlChar**, int, int, const xmlChar**) {
    XmlParserCounts& counts = countsOf(context);
    if (counts.elements++ != 0) return;
    counts.sawRoot = true;
    counts.rootLocalName = textOf(localName);
    counts.rootPrefix = textOf(prefix);
    counts.rootNamespace = textOf(uri);
}

inline xmlEntityPtr entityLookedUp(void* context, const xmlChar*) {
    countsOf(context).usesEntity = true;
    return nullptr;
}

// The most attributes one start tag writes, as the parser's reading without namespaces finds them, and
// whether that reading found the text well-formed: it drops an attribute a tag writes twice (a namespace
// declared twice among them, which the namespace reading only passes over), so its count is not what the
// tag writes then.
inline int mostWrittenAttributes(const std::string& handed, bool& wellFormed) {
    XmlParserCounts counts;
    wellFormed = false;
    xmlParserCtxtPtr parser = xmlCreateMemoryParserCtxt(handed.data(), static_cast<int>(handed.size()));
    if (parser == nullptr) return 0;
    xmlSAXHandler& events = *parser->sax;
    events = xmlSAXHandler{};
    events.getEntity = entityLookedUp;
    events.getParameterEntity = entityLookedUp;
    parser->_private = &counts;
    xmlCtxtUseOptions(parser, XML_PARSE_NONET | XML_PARSE_HUGE | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_SAX1);
    events.startElement = startElementAsWritten;  // in place of the tree builder the option sets
    events.endElement = nullptr;
    xmlParseDocument(parser);
    wellFormed = parser->wellFormed != 0;
    if (parser->myDoc != nullptr) xmlFreeDoc(parser->myDoc);
    parser->myDoc = nullptr;
    xmlFreeParserCtxt(parser);
    return counts.mostAttributes;
}

}  // namespace xmlparsercounts

inline XmlParserCounts countWithParser(std::string_view text) {
    XmlParserCounts counts;
    std::string handed(byteOrderMarkToAdd(xmlTextStartOf(text.substr(0, 4))));
    handed.append(text);
    if (handed.size() > INT_MAX) return counts;
    xmlParserCtxtPtr parser = xmlCreateMemoryParserCtxt(handed.data(), static_cast<int>(handed.size()));
    if (parser == nullptr) return counts;
    xmlSAXHandler& events = *parser->sax;
    events = xmlSAXHandler{};
    events.initialized = XML_SAX2_MAGIC;
    events.attributeDecl = xmlparsercounts::attributeDeclared;
    events.startElementNs = xmlparsercounts::elementStarted;
    events.getEntity = xmlparsercounts::entityLookedUp;
    events.getParameterEntity = xmlparsercounts::entityLookedUp;
    parser->_private = &counts;
    xmlCtxtUseOptions(parser, XML_PARSE_NONET | XML_PARSE_HUGE | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    xmlParseDocument(parser);
    bool writtenWellFormed = false;
    counts.mostAttributes = xmlparsercounts::mostWrittenAttributes(handed, writtenWellFormed);
    const bool decodingFailed = parser->input != nullptr && parser->input->buf != nullptr && parser->input->buf->error != 0;
    counts.wellFormed = parser->wellFormed != 0 && writtenWellFormed && !decodingFailed;
    const xmlChar* declared = parser->encoding != nullptr ? parser->encoding
                              : parser->input != nullptr  ? parser->input->encoding
                                                          : nullptr;
    if (declared != nullptr) counts.declaredEncoding = reinterpret_cast<const char*>(declared);
    if (parser->myDoc != nullptr) xmlFreeDoc(parser->myDoc);
    parser->myDoc = nullptr;
    xmlFreeParserCtxt(parser);
    return counts;
}

}  // namespace testsupport
