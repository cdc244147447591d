#include "package/xml/StoppableXmlRead.h"

#include <libxml/parser.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <utility>

#include "foundation/CFail.h"
#include "foundation/ReadProgress.h"
#include "foundation/StopPoll.h"

namespace {

constexpr const char* kUnit = "BXmlRead";

// Options a caller may not set: they expand entities, load, apply or validate against a DTD, pull in other
// documents, or switch to the old handler that bypasses the depth guard.
constexpr int kRefusedOptions =
    XML_PARSE_NOENT | XML_PARSE_DTDLOAD | XML_PARSE_DTDATTR | XML_PARSE_DTDVALID | XML_PARSE_XINCLUDE | XML_PARSE_SAX1;
// No network ever; and no 10,000,000-byte limits, which the library applies to text that reaches it in
// pieces through a read callback (one long text node, attribute or line). Its depth limit goes with
// them, and is held by the guard below.
constexpr int kForcedOptions = XML_PARSE_NONET | XML_PARSE_HUGE;

// An entity's name is told, not kept whole: a name may be as long as the part.
constexpr std::size_t kLongestToldName = 100;

// What is left of the bytes, and whether the read was ended for Stop or for its progress failing to show.
struct MemorySource {
    const char* next;
    std::size_t left;
    std::size_t size;
    bool stopped = false;
    bool progressFailed = false;
};

// The read's own state, reached from the parser's context.
struct ReadGuard {
    startElementNsSAX2Func startElement;  // the handler that builds the element, after the depth check
    XmlReadRefusal refusal;
};

// The parser's read callback: the next block of bytes, or -1 (an input error that ends the parse) once
// Stop was asked for or the progress failed to show. It only records why: nothing unwinds through the
// parser.
int readBlock(void* context, char* buffer, int room) {
    auto* source = static_cast<MemorySource*>(context);
    if (stopPollRequested()) {
        source->stopped = true;
        return -1;
    }
    if (!reportReadProgress(source->size - source->left, source->size)) {
        source->progressFailed = true;
        return -1;
    }
    const std::size_t count = std::min(source->left, static_cast<std::size_t>(std::max(room, 0)));
    std::memcpy(buffer, source->next, count);
    source->next += count;
    source->left -= count;
    return static_cast<int>(count);
}

int closeNothing(void*) {
    return 0;
}

ReadGuard& guardOf(xmlParserCtxtPtr parser) {
    return *static_cast<ReadGuard*>(parser->_private);
}

// The name cut to a length worth telling, on a UTF-8 character boundary.
std::string toldName(const xmlChar* name) {
    std::string text = name != nullptr ? reinterpret_cast<const char*>(name) : "";
    if (text.size() <= kLongestToldName) return text;
    std::size_t end = kLongestToldName;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    text.resize(end);
    return text + "...";
}

// Records the first refusal and ends the parse. A recovering read (one that only looks at what a document
// is) goes on past an entity, which is never declared, so its root is still seen; too deep a nesting
// always ends it.
void refuse(xmlParserCtxtPtr parser, XmlReadRefusal::Kind kind, const xmlChar* entity) {
    ReadGuard& guard = guardOf(parser);
    if (!guard.refusal.refused()) {
        // Called from inside the library: nothing may escape, not even a lack of memory for the name.
        try {
            guard.refusal.entity = toldName(entity);
        } catch (...) {
            guard.refusal.entity.clear();
        }
        guard.refusal.kind = kind;
        guard.refusal.line = parser->input != nullptr ? parser->input->line : 0;
    }
    if (parser->recovery != 0 && kind != XmlReadRefusal::Kind::nestsTooDeep) return;
    xmlStopParser(parser);
    parser->wellFormed = 0;
}

void startElementGuarded(void* context, const xmlChar* localName, const xmlChar* prefix, const xmlChar* uri,
                         int namespaceCount, const xmlChar** namespaces, int attributeCount, int defaulted,
                         const xmlChar** attributes) {
    auto* parser = static_cast<xmlParserCtxtPtr>(context);
    // nameNr counts the elements open around this one, as the library's own depth limit does.
    if (parser->nameNr > kDeepestXmlNesting) {
        refuse(parser, XmlReadRefusal::Kind::nestsTooDeep, nullptr);
        return;
    }
    startElementNsSAX2Func build = guardOf(parser).startElement;
    if (build != nullptr)
        build(context, localName, prefix, uri, namespaceCount, namespaces, attributeCount, defaulted, attributes);
}

// A declaration is never made: an entity that is not declared can never be expanded.
void entityDeclared(void* context, const xmlChar* name, int, const xmlChar*, const xmlChar*, xmlChar*) {
    refuse(static_cast<xmlParserCtxtPtr>(context), XmlReadRefusal::Kind::declaresEntity, name);
}

void unparsedEntityDeclared(void* context, const xmlChar* name, const xmlChar*, const xmlChar*, const xmlChar*) {
    refuse(static_cast<xmlParserCtxtPtr>(context), XmlReadRefusal::Kind::declaresEntity, name);
}

// Asked for every reference to an entity other than the five the language predefines, in text and in
// attribute values alike; a declared one was refused at its declaration.
xmlEntityPtr entityLookedUp(void* context, const xmlChar* name) {
    refuse(static_cast<xmlParserCtxtPtr>(context), XmlReadRefusal::Kind::usesEntity, name);
    return nullptr;
}

void layGuards(xmlSAXHandler& handler, ReadGuard& guard) {
    guard.startElement = handler.startElementNs;
    handler.startElementNs = startElementGuarded;
    handler.entityDecl = entityDeclared;
    handler.unparsedEntityDecl = unparsedEntityDeclared;
    handler.getEntity = entityLookedUp;
}

struct ParserRelease {
    void operator()(xmlParserCtxtPtr parser) const { xmlFreeParserCtxt(parser); }
};

// The parse of the whole text, as xmlReadIO does it but with the guards laid on the context's handler:
// a well-formed document (or, recovering, whatever was read), null otherwise.
xmlDoc* parseGuarded(MemorySource& source, const char* url, int options, ReadGuard& guard, XmlHandlerSetup setup) {
    const std::unique_ptr<xmlParserCtxt, ParserRelease> parser(
        xmlCreateIOParserCtxt(nullptr, nullptr, readBlock, closeNothing, &source, XML_CHAR_ENCODING_NONE));
    if (parser == nullptr || parser->sax == nullptr || parser->input == nullptr) return nullptr;
    xmlCtxtUseOptions(parser.get(), (options & ~kRefusedOptions) | kForcedOptions);
    if (setup != nullptr) setup(*parser->sax);
    layGuards(*parser->sax, guard);
    parser->_private = &guard;
    if (url != nullptr && parser->input->filename == nullptr)
        parser->input->filename = reinterpret_cast<const char*>(xmlStrdup(reinterpret_cast<const xmlChar*>(url)));
    xmlParseDocument(parser.get());
    xmlDoc* document = parser->myDoc;
    parser->myDoc = nullptr;
    const bool taken = parser->wellFormed != 0 || parser->recovery != 0;
    if (!taken && document != nullptr) {
        xmlFreeDoc(document);
        document = nullptr;
    }
    return document;
}

}  // namespace

xmlDoc* readXmlWithHandler(const char* bytes, int size, const char* url, int options, XmlReadRefusal* refusal,
                           XmlHandlerSetup setup) {
    const std::size_t length = bytes != nullptr && size > 0 ? static_cast<std::size_t>(size) : 0;
    MemorySource source{bytes, length, length};
    ReadGuard guard{};
    xmlDoc* document = parseGuarded(source, url, options, guard, setup);
    if (source.stopped || source.progressFailed) {
        if (document != nullptr) xmlFreeDoc(document);
        if (source.stopped) raiseStopOrPollFailure(__LINE__, kUnit);
        raiseIfReadProgressFailed();
        throwFail(result::kNullObject, __LINE__, kUnit);  // a read is only ended with a failure kept
    }
    if (refusal != nullptr) *refusal = std::move(guard.refusal);
    return document;
}

xmlDoc* readXmlStoppably(const char* bytes, int size, const char* url, int options, XmlReadRefusal* refusal) {
    return readXmlWithHandler(bytes, size, url, options, refusal, nullptr);
}
