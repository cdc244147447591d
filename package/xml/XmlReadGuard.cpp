#include "package/xml/XmlReadGuard.h"

#include <libxml/HTMLparser.h>
#include <libxml/xmlerror.h>

#include "package/xml/XmlLocalName.h"

namespace {

// Options a caller may not set: they expand entities, load, apply or validate against a DTD, pull in other
// documents, or switch to the old handler that bypasses the depth guard.
constexpr int kRefusedOptions =
    XML_PARSE_NOENT | XML_PARSE_DTDLOAD | XML_PARSE_DTDATTR | XML_PARSE_DTDVALID | XML_PARSE_XINCLUDE | XML_PARSE_SAX1;
// No network ever; and none of the library's 10,000,000-byte limits on one text node, attribute or CDATA
// section, nor its depth limit: the guards hold what those limits were for.
constexpr int kForcedOptions = XML_PARSE_NONET | XML_PARSE_HUGE;

// The HTML parser's options a caller may set: recovery, quiet errors and warnings, compact text, no blank
// text and no implied elements or default document type. Network access is never reached, and a meta
// element's charset never switches the parser midway: the text is read in the charset it was handed over
// in, the one its markup was counted in.
constexpr int kAllowedHtmlOptions = HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING |
                                    HTML_PARSE_NOBLANKS | HTML_PARSE_COMPACT | HTML_PARSE_NOIMPLIED |
                                    HTML_PARSE_NODEFDTD;
constexpr int kForcedHtmlOptions = HTML_PARSE_NONET | HTML_PARSE_IGNORE_ENC;

// An entity's name is told, not kept whole: a name may be as long as the part.
constexpr std::size_t kLongestToldName = 100;

// The name cut to a length worth telling, on a UTF-8 character boundary.
std::string toldName(const xmlChar* name) {
    std::string text = name != nullptr ? reinterpret_cast<const char*>(name) : "";
    if (text.size() <= kLongestToldName) return text;
    std::size_t end = kLongestToldName;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    text.resize(end);
    return text + "...";
}

std::string entityKey(const xmlChar* name, bool parameter) {
    std::string key = parameter ? "%" : "";
    if (name != nullptr) key += reinterpret_cast<const char*>(name);
    return key;
}

XmlReadRefusal::Kind refusalKindOf(XmlAttributeCounter::Excess excess) {
    switch (excess) {
    case XmlAttributeCounter::Excess::none:
        return XmlReadRefusal::Kind::none;
    case XmlAttributeCounter::Excess::foreignEncoding:
        return XmlReadRefusal::Kind::hasForeignEncoding;
    case XmlAttributeCounter::Excess::attributes:
        return XmlReadRefusal::Kind::hasTooManyAttributes;
    case XmlAttributeCounter::Excess::defaults:
        return XmlReadRefusal::Kind::declaresTooManyDefaults;
    }
    return XmlReadRefusal::Kind::none;
}

xmlParserCtxtPtr parserOf(void* context) {
    return static_cast<xmlParserCtxtPtr>(context);
}

}  // namespace

// The guards' handlers. The library calls them from C: nothing may be thrown through it.
struct XmlReadGuardEvents {
    static void startElement(void* context, const xmlChar* localName, const xmlChar* prefix, const xmlChar* uri,
                             int namespaceCount, const xmlChar** namespaces, int attributeCount, int defaulted,
                             const xmlChar** attributes) {
        xmlParserCtxtPtr parser = parserOf(context);
        XmlReadGuard& guard = XmlReadGuard::of(context);
        // nameNr counts the elements open around this one: the root stands at depth 1.
        if (parser->nameNr + 1 > kDeepestXmlNesting) {
            guard.refuse(parser, XmlReadRefusal::Kind::nestsTooDeep, nullptr);
            return;
        }
        if (guard.callerStartElement == nullptr) return;
        guard.callerStartElement(context, localName, prefix, uri, namespaceCount, namespaces, attributeCount,
                                 defaulted, attributes);
        // The element the caller's handler built, if it built one, is given the number of its name here,
        // once, for the readers' tests of it (XmlLocalName.h).
        xmlNode* built = parser->node;
        if (built != nullptr && built->type == XML_ELEMENT_NODE && built->name == localName)
            stampXmlName(built, guard.numberOfName(localName));
    }

    // The HTML parser names the element open before it tells of it: nameNr counts it already.
    static void startHtmlElement(void* context, const xmlChar* name, const xmlChar** attributes) {
        xmlParserCtxtPtr parser = parserOf(context);
        XmlReadGuard& guard = XmlReadGuard::of(context);
        if (parser->nameNr > kDeepestXmlNesting) {
            guard.refuse(parser, XmlReadRefusal::Kind::nestsTooDeep, nullptr);
            return;
        }
        if (guard.callerHtmlStartElement != nullptr) guard.callerHtmlStartElement(context, name, attributes);
    }

    // A declaration is only noted: nothing of it is kept, so nothing it names is ever read or expanded.
    static void entityDeclared(void* context, const xmlChar* name, int type, const xmlChar*, const xmlChar*,
                               xmlChar* content) {
        XmlReadGuard& guard = XmlReadGuard::of(context);
        const bool parameter = type == XML_INTERNAL_PARAMETER_ENTITY || type == XML_EXTERNAL_PARAMETER_ENTITY;
        try {
            guard.declaredEntities.insert(entityKey(name, parameter));
            // An internal entity's raw text is looked up right after its declaration.
            const bool internal = type == XML_INTERNAL_GENERAL_ENTITY || type == XML_INTERNAL_PARAMETER_ENTITY;
            guard.declarationLookupDue = internal && content != nullptr ? entityKey(name, parameter) : std::string();
        } catch (...) {
            guard.declarationLookupDue.clear();
        }
    }

    static void unparsedEntityDeclared(void* context, const xmlChar* name, const xmlChar*, const xmlChar*,
                                       const xmlChar*) {
        XmlReadGuard& guard = XmlReadGuard::of(context);
        try {
            guard.declaredEntities.insert(entityKey(name, false));
        } catch (...) {
        }
    }

    // Asked for every reference to an entity other than the five the language predefines, in text and in
    // attribute values alike: each is refused, since the program never reads an entity's text.
    static xmlEntityPtr entityLookedUp(void* context, const xmlChar* name) {
        return lookedUp(context, name, false);
    }

    static xmlEntityPtr parameterEntityLookedUp(void* context, const xmlChar* name) {
        return lookedUp(context, name, true);
    }

    static xmlEntityPtr lookedUp(void* context, const xmlChar* name, bool parameter) {
        xmlParserCtxtPtr parser = parserOf(context);
        XmlReadGuard& guard = XmlReadGuard::of(context);
        if (!guard.declarationLookupDue.empty()) {
            const bool afterDeclaration = guard.declarationLookupDue == entityKey(name, parameter);
            guard.declarationLookupDue.clear();
            if (afterDeclaration) return nullptr;
        }
        const bool declared = guard.isDeclared(name, parameter);
        guard.refuse(parser, declared ? XmlReadRefusal::Kind::usesDeclaredEntity : XmlReadRefusal::Kind::usesEntity,
                     name);
        return nullptr;
    }

    // The external subset is never loaded, whatever the document names.
    static void externalSubset(void*, const xmlChar*, const xmlChar*, const xmlChar*) {}
    static xmlParserInputPtr resolveEntity(void*, const xmlChar*, const xmlChar*) { return nullptr; }

    static void recordError(void* context, xmlErrorPtr error) {
        XmlReadGuard& guard = XmlReadGuard::of(context);
        if (error != nullptr && error->level >= XML_ERR_ERROR && guard.libraryError.empty()) {
            try {
                guard.libraryError = describeXmlError(error);
            } catch (...) {
                guard.libraryError.clear();
            }
        }
        guard.heardError = true;
        // A capture in force (model/storage/XmlErrors.h) hears every error the library tells.
        if (!guard.errorsKept && xmlStructuredError != nullptr) xmlStructuredError(xmlStructuredErrorContext, error);
    }
};

XmlReadGuard::XmlReadGuard(const char* text, std::size_t size)
    : XmlReadGuard(text, size, MarkupDialect::xml, nullptr) {}

XmlReadGuard::XmlReadGuard(const char* text, std::size_t size, MarkupDialect dialect, const char* charset)
    : attributes(text, size, dialect, kMostXmlAttributes, kMostXmlAttributeDefaults, charset) {}

XmlReadGuard::XmlReadGuard(XmlStreamedText)
    : attributes(nullptr, 0, MarkupDialect::xml, kMostXmlAttributes, kMostXmlAttributeDefaults),
      streamedAttributes(std::make_unique<XmlStreamedAttributeCounter>(kMostXmlAttributes, kMostXmlAttributeDefaults)) {}

XmlReadGuard& XmlReadGuard::of(void* parserContext) {
    return *static_cast<XmlReadGuard*>(parserOf(parserContext)->_private);
}

void XmlReadGuard::layOn(xmlParserCtxtPtr parser, int options, void* state) {
    xmlCtxtUseOptions(parser, (options & ~kRefusedOptions) | kForcedOptions);
    xmlSAXHandler& handler = *parser->sax;
    callerStartElement = handler.startElementNs;
    callerState = state;
    handler.startElementNs = XmlReadGuardEvents::startElement;
    handler.entityDecl = XmlReadGuardEvents::entityDeclared;
    handler.unparsedEntityDecl = XmlReadGuardEvents::unparsedEntityDeclared;
    handler.getEntity = XmlReadGuardEvents::entityLookedUp;
    handler.getParameterEntity = XmlReadGuardEvents::parameterEntityLookedUp;
    handler.externalSubset = XmlReadGuardEvents::externalSubset;
    handler.resolveEntity = XmlReadGuardEvents::resolveEntity;
    handler.serror = XmlReadGuardEvents::recordError;
    handler.initialized = XML_SAX2_MAGIC;
    parser->_private = this;
}

void XmlReadGuard::layOnHtml(xmlParserCtxtPtr parser, int options) {
    htmlCtxtUseOptions(parser, (options & kAllowedHtmlOptions) | kForcedHtmlOptions);
    xmlSAXHandler& handler = *parser->sax;
    callerHtmlStartElement = handler.startElement;
    handler.startElement = XmlReadGuardEvents::startHtmlElement;
    handler.externalSubset = XmlReadGuardEvents::externalSubset;
    handler.resolveEntity = XmlReadGuardEvents::resolveEntity;
    handler.serror = XmlReadGuardEvents::recordError;
    handler.initialized = XML_SAX2_MAGIC;
    parser->_private = this;
}

bool XmlReadGuard::admitUpTo(std::size_t end) {
    if (attributes.admitUpTo(end)) return true;
    keepRefusal(attributes.refusedFor(), attributes.foreignEncoding(), attributes.refusedLine());
    return false;
}

bool XmlReadGuard::admitPiece(std::string_view piece, bool last) {
    if (streamedAttributes->admitPiece(piece, last)) return true;
    keepRefusal(streamedAttributes->refusedFor(), streamedAttributes->foreignEncoding(),
                streamedAttributes->refusedLine());
    return false;
}

std::uint64_t XmlReadGuard::countedThrough() const {
    return streamedAttributes != nullptr ? streamedAttributes->countedThrough() : UINT64_MAX;
}

void XmlReadGuard::keepRefusal(XmlAttributeCounter::Excess excess, const std::string& encoding, std::int32_t line) {
    if (refused.refused()) return;
    refused.kind = refusalKindOf(excess);
    refused.name = encoding;
    refused.line = line;
}

std::uint16_t XmlReadGuard::numberOfName(const xmlChar* name) {
    // The dictionary keeps its names side by side, a few bytes apart: their places are mixed before they
    // choose a slot, so that neighbours do not take turns in one.
    const std::uint64_t mixed = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(name)) * 0x9E3779B97F4A7C15u;
    NameNumber& kept = nameNumbers[static_cast<std::size_t>(mixed >> 57)];
    if (kept.name != name) kept = NameNumber{name, xmlname::numberOf(reinterpret_cast<const char*>(name))};
    return kept.number;
}

bool XmlReadGuard::isDeclared(const xmlChar* name, bool parameter) const {
    try {
        return declaredEntities.count(entityKey(name, parameter)) != 0;
    } catch (...) {
        return false;
    }
}

// Records the first refusal and ends the parse. A recovering read (one that only looks at what a document
// is) goes on past an entity, whose text it would not take anyway, so its root is still seen; too deep a
// nesting always ends it.
void XmlReadGuard::refuse(xmlParserCtxtPtr parser, XmlReadRefusal::Kind kind, const xmlChar* entity) {
    if (!refused.refused()) {
        // Called from inside the library: nothing may escape, not even a lack of memory for the name.
        try {
            refused.name = toldName(entity);
        } catch (...) {
            refused.name.clear();
        }
        refused.kind = kind;
        refused.line = parser->input != nullptr ? parser->input->line : 0;
    }
    if (parser->recovery != 0 && kind != XmlReadRefusal::Kind::nestsTooDeep) return;
    xmlStopParser(parser);
    parser->wellFormed = 0;
}

std::string describeXmlError(const xmlError* error) {
    std::string text = error->message != nullptr ? error->message : "not well-formed";
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    return text + " (line " + std::to_string(error->line) + ")";
}
