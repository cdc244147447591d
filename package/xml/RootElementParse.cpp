#include "package/xml/RootElementParse.h"

#include <libxml/SAX2.h>
#include <libxml/parser.h>

#include "package/xml/StoppableXmlRead.h"
#include "package/xml/XmlTreeMemory.h"

namespace {

bool hasRootElement(void* context) {
    const auto* parser = static_cast<xmlParserCtxtPtr>(context);
    return parser->myDoc != nullptr && xmlDocGetRootElement(parser->myDoc) != nullptr;
}

// The library's own handler makes the first element; every element under it is only checked by the
// parser, never built.
void startElement(void* context, const xmlChar* localName, const xmlChar* prefix, const xmlChar* uri,
                  int namespaceCount, const xmlChar** namespaces, int attributeCount, int defaulted,
                  const xmlChar** attributes) {
    if (hasRootElement(context)) return;
    xmlSAX2StartElementNs(context, localName, prefix, uri, namespaceCount, namespaces, attributeCount, defaulted,
                          attributes);
}

// Any event after the root's start ends the parse: the parser tells an element's start before it reads the
// tag's end, and the next event only once that end is read, so the tag is then known whole. Instructions
// before the root go on as the library would.
void stopParser(void* context) {
    if (hasRootElement(context)) xmlStopParser(static_cast<xmlParserCtxtPtr>(context));
}

// The first element is built as the root; an element after it ends the parse.
void startRootElementThenStop(void* context, const xmlChar* localName, const xmlChar* prefix, const xmlChar* uri,
                              int namespaceCount, const xmlChar** namespaces, int attributeCount, int defaulted,
                              const xmlChar** attributes) {
    stopParser(context);
    startElement(context, localName, prefix, uri, namespaceCount, namespaces, attributeCount, defaulted, attributes);
}

void stopAtElementEnd(void* context, const xmlChar*, const xmlChar*, const xmlChar*) {
    stopParser(context);
}

void stopAtText(void* context, const xmlChar*, int) {
    stopParser(context);
}

void stopAtReference(void* context, const xmlChar*) {
    stopParser(context);
}

// A comment is passed over, under the root or before it: the event after it ends the parse. The library
// takes a stop from within a comment's own event for a text that is not well-formed, which refused every
// part whose root began with a comment.
void passOverComment(void*, const xmlChar*) {}

void stopAtInstruction(void* context, const xmlChar*, const xmlChar*) {
    stopParser(context);
}

void buildRootStartTagOnly(xmlSAXHandler& handler) {
    handler.startElementNs = startRootElementThenStop;
    handler.endElementNs = stopAtElementEnd;
    handler.characters = stopAtText;
    handler.ignorableWhitespace = stopAtText;
    handler.cdataBlock = stopAtText;
    handler.comment = passOverComment;
    handler.processingInstruction = stopAtInstruction;
    handler.reference = stopAtReference;
}

}  // namespace

void buildRootElementOnly(xmlSAXHandler& handler) {
    handler.startElementNs = startElement;
    // The root stays the current node to the end: nothing may be added under it.
    handler.endElementNs = nullptr;
    handler.characters = nullptr;
    handler.ignorableWhitespace = nullptr;
    handler.cdataBlock = nullptr;
    handler.comment = nullptr;
    handler.processingInstruction = nullptr;
    handler.reference = nullptr;
}

xmlDoc* readRootElementOnly(const char* bytes, int size, const char* url, int options, XmlReadRefusal* refusal) {
    return readXmlWithHandler(bytes, size, url, options, refusal, buildRootElementOnly);
}

xmlDoc* readRootStartTag(const char* bytes, int size, const char* url, int options, XmlReadRefusal* refusal) {
    if (bytes != nullptr && size > 0 && !xmlTreeFitsBudget(bytes, static_cast<std::size_t>(size))) return nullptr;
    return readXmlWithHandler(bytes, size, url, options, refusal, buildRootStartTagOnly);
}
