#pragma once
// What libxml2's HTML parser itself finds in a text, for holding the quick readers against it: the most
// attributes its start-of-element event hands with one tag, read as the program reads an HTML text
// (StoppableXmlRead.h: recovering, in the charset handed over from the first byte, never switching midway;
// UTF-8 without one); and the charset it switches to from a meta element when it is handed none and left to
// switch.
#include <libxml/HTMLparser.h>
#include <libxml/parserInternals.h>

#include <algorithm>
#include <climits>
#include <optional>
#include <string>
#include <string_view>

#include "package/xml/XmlTextStart.h"

namespace testsupport {

namespace htmlparsercounts {

constexpr int kProgramOptions = HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET |
                                HTML_PARSE_COMPACT | HTML_PARSE_NODEFDTD;

inline void countAttributes(void* context, const xmlChar*, const xmlChar** attributes) {
    auto* parser = static_cast<htmlParserCtxtPtr>(context);
    int handed = 0;
    if (attributes != nullptr)
        while (attributes[2 * handed] != nullptr) ++handed;
    int& most = *static_cast<int*>(parser->_private);
    most = std::max(most, handed);
}

// Hands the parser the charset's decoder, or UTF-8's for a text that does not start as UTF-16, as the
// program does.
inline void handCharset(htmlParserCtxtPtr parser, std::string_view text, const std::string& charset) {
    xmlCharEncodingHandlerPtr handler = charset.empty() ? nullptr : xmlFindCharEncodingHandler(charset.c_str());
    if (handler == nullptr && xmlTextStartOf(text.substr(0, 4)).encoding == XmlTextEncoding::asciiBytes)
        handler = xmlFindCharEncodingHandler("UTF-8");
    if (handler != nullptr) xmlSwitchToEncoding(parser, handler);
}

// A parser of the text from memory, with no events but startElement; null for an empty or too long text.
inline htmlParserCtxtPtr parserOf(std::string_view text, int* mostAttributes) {
    if (text.empty() || text.size() > INT_MAX) return nullptr;
    htmlParserCtxtPtr parser = htmlCreateMemoryParserCtxt(text.data(), static_cast<int>(text.size()));
    if (parser == nullptr) return nullptr;
    *parser->sax = htmlSAXHandler{};
    parser->sax->initialized = 1;
    parser->sax->startElement = countAttributes;
    parser->_private = mostAttributes;
    return parser;
}

inline void release(htmlParserCtxtPtr parser) {
    if (parser->myDoc != nullptr) xmlFreeDoc(parser->myDoc);
    parser->myDoc = nullptr;
    htmlFreeParserCtxt(parser);
}

}  // namespace htmlparsercounts

// The most attributes one start tag hands, the text read in the charset as the program hands it over.
inline int mostHtmlAttributes(std::string_view text, const std::string& charset) {
    int most = 0;
    htmlParserCtxtPtr parser = htmlparsercounts::parserOf(text, &most);
    if (parser == nullptr) return 0;
    htmlCtxtUseOptions(parser, htmlparsercounts::kProgramOptions | HTML_PARSE_IGNORE_ENC);
    htmlparsercounts::handCharset(parser, text, charset);
    htmlParseDocument(parser);
    htmlparsercounts::release(parser);
    return most;
}

// The charset the parser takes from a meta element when handed none of its own (what it keeps as the input's
// encoding); none when it takes none. It reads the text as UTF-8 until then, as the program hands it one
// without a charset, so that no search of its own for a charset stands in for the meta element.
inline std::optional<std::string> htmlCharsetSwitchedTo(std::string_view text) {
    int most = 0;
    htmlParserCtxtPtr parser = htmlparsercounts::parserOf(text, &most);
    if (parser == nullptr) return std::nullopt;
    htmlCtxtUseOptions(parser, htmlparsercounts::kProgramOptions);
    htmlparsercounts::handCharset(parser, text, "");
    htmlParseDocument(parser);
    std::optional<std::string> switched;
    if (parser->input != nullptr && parser->input->encoding != nullptr)
        switched = reinterpret_cast<const char*>(parser->input->encoding);
    htmlparsercounts::release(parser);
    return switched;
}

}  // namespace testsupport
