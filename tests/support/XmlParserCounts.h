#pragma once
// What the XML parser library itself finds in a text, for holding the quick readers against it: the most
// attributes and namespace declarations a start tag writes, the attribute defaults the internal subset
// declares and the encoding name its declaration gave the parser. The text is read as every read of the
// program hands it over (a UTF-16 text without a byte order mark gets one, XmlTextStart.h), under the same
// options, without the program's guards; an entity declared or used (the parser looks each up once as it
// is declared), or a default declared for a namespace (which the parser lays on tags as a declaration the
// text does not write), is noted for the caller to leave aside.
#include <libxml/parser.h>
#include <libxml/parserInternals.h>

#include <algorithm>
#include <climits>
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
    std::string declaredEncoding;  // empty without one
};

namespace xmlparsercounts {

inline XmlParserCounts& countsOf(void* context) {
    return *static_cast<XmlParserCounts*>(static_cast<xmlParserCtxtPtr>(context)->_private);
}

inline void startElement(void* context, const xmlChar*, const xmlChar*, const xmlChar*, int namespaces,
                         const xmlChar**, int attributes, int defaulted, const xmlChar**) {
    XmlParserCounts& counts = countsOf(context);
    counts.mostAttributes = std::max(counts.mostAttributes, namespaces + attributes - defaulted);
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

inline xmlEntityPtr entityLookedUp(void* context, const xmlChar*) {
    countsOf(context).usesEntity = true;
    return nullptr;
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
    events.startElementNs = xmlparsercounts::startElement;
    events.attributeDecl = xmlparsercounts::attributeDeclared;
    events.getEntity = xmlparsercounts::entityLookedUp;
    events.getParameterEntity = xmlparsercounts::entityLookedUp;
    parser->_private = &counts;
    xmlCtxtUseOptions(parser, XML_PARSE_NONET | XML_PARSE_HUGE | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    xmlParseDocument(parser);
    const bool decodingFailed = parser->input != nullptr && parser->input->buf != nullptr && parser->input->buf->error != 0;
    counts.wellFormed = parser->wellFormed != 0 && !decodingFailed;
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
