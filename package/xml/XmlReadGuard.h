#pragma once
// The one set of guards every libxml2 context that reads a document's XML is made with, whichever kind of
// context it is: the whole-text read that builds a tree (StoppableXmlRead.h), the event read of a text
// whole (XmlEventRead.h) and the parser fed slice by slice (XmlSliceParser.h), of a text in memory or of
// one that comes piece by piece from a stream (XmlStreamFeed.h). So a part accepts and refuses the same
// things, with the same reasons, whichever reader takes it.
//
// - Options: the caller's own choices (recovery, no error output, compact text...) are kept; entity
//   expansion, DTD loading or validation, XInclude and the old handler are never taken; the network is
//   never reached. The library's 10,000,000-byte limits on one text node, attribute or CDATA section are
//   lifted: what bounds a read is the size of the text handed in (a part's size cap).
// - Limits (XmlReadLimits.h): an element deeper than kDeepestXmlNesting is refused; so is a start tag
//   with more than kMostXmlAttributes attributes, and an internal subset that declares more than
//   kMostXmlAttributeDefaults attribute defaults, counted in the bytes before the parser is handed them
//   (XmlAttributeCounter.h), since the library's cost on such a tag comes before any handler of ours.
// - Encodings: a text the parser would decode so that its markup is not in the bytes counted (UTF-7,
//   EBCDIC, UTF-32..., XmlMarkupEncoding.h) is refused before any of it is handed over, naming it.
// - Entities: a declaration is read and passed over (nothing of it is kept, no file it names is read);
//   the first reference to an entity other than the five the language predefines refuses the text,
//   naming it, since its text would be lost. Character references are text, as always.
// - Errors: the library's first error is kept in words ("... (line 3)"), and passed on to a capture in
//   force (model/storage/XmlErrors.h), which hears every error the library tells.
//
// An HTML text (libxml2's HTML parser, which knows no entities of the document's own and reads no DTD) is
// read under the same guards: its options the HTML set's equivalents of the above, its nesting bounded by
// the same depth, its attributes counted alike (as HTML writes them, with or without a value) and its
// errors kept alike (layOnHtml). It is read in the charset it is handed over in from its first byte to its
// last: the parser never switches to one a meta element names midway, and a charset in which its markup is
// not in the units counted is refused as a foreign encoding is.
//
// A caller's own event handlers receive the parser's context (the library's default user data) and reach
// their own state through callerStateOf.
#include <libxml/parser.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>

#include "package/xml/XmlAttributeCounter.h"
#include "package/xml/XmlReadRefusal.h"
#include "package/xml/XmlStreamedAttributeCounter.h"

// Tells a guard that its text comes piece by piece (admitPiece) rather than whole.
struct XmlStreamedText {};

class XmlReadGuard {
public:
    // text: all the text the parser will be handed, from its first byte; XML.
    XmlReadGuard(const char* text, std::size_t size);
    // The same for a text of either dialect; charset: the one an HTML text is handed to its parser in (null
    // or empty: none).
    XmlReadGuard(const char* text, std::size_t size, MarkupDialect dialect, const char* charset);
    // An XML text never held whole: its start tags are counted as its pieces come (XmlStreamedAttributeCounter.h).
    explicit XmlReadGuard(XmlStreamedText);
    XmlReadGuard(const XmlReadGuard&) = delete;
    XmlReadGuard& operator=(const XmlReadGuard&) = delete;

    // Sets the context's options (the caller's, less those refused, with those forced) and lays the guards
    // over the handler the context holds, keeping the caller's start-of-element handler under them.
    void layOn(xmlParserCtxtPtr parser, int options, void* callerState);
    // The same for a context of the HTML parser; options are the HTML parser's (HTML_PARSE_...).
    void layOnHtml(xmlParserCtxtPtr parser, int options);

    // Before the parser is handed the text up to byte end: false when a start tag in it is refused (the
    // refusal is kept), and the caller ends the read instead of handing it over.
    bool admitUpTo(std::size_t end);
    // For a streamed text: looks at its next piece (last: none follows), before the parser is handed bytes
    // that countedThrough has not yet reached. False once the text is refused (the refusal is kept).
    bool admitPiece(std::string_view piece, bool last);
    std::uint64_t countedThrough() const;

    // The library's errors and warnings are kept from a capture in force, for a read that may be done again
    // whole and would tell them twice (a read in pieces, StoppableXmlRead.h); heardAny tells whether there were any.
    void keepErrorsToItself() { errorsKept = true; }
    bool heardAny() const { return heardError; }

    const XmlReadRefusal& refusal() const { return refused; }
    // The library's first error, "message (line 3)"; empty when it told none.
    const std::string& firstError() const { return libraryError; }

    static XmlReadGuard& of(void* parserContext);
    static void* callerStateOf(void* parserContext) { return of(parserContext).callerState; }

private:
    friend struct XmlReadGuardEvents;
    void refuse(xmlParserCtxtPtr parser, XmlReadRefusal::Kind kind, const xmlChar* entity);
    bool isDeclared(const xmlChar* name, bool parameter) const;

    void keepRefusal(XmlAttributeCounter::Excess excess, const std::string& encoding, std::int32_t line);

    XmlAttributeCounter attributes;
    std::unique_ptr<XmlStreamedAttributeCounter> streamedAttributes;
    XmlReadRefusal refused;
    std::string libraryError;
    bool errorsKept = false;
    bool heardError = false;
    startElementNsSAX2Func callerStartElement = nullptr;
    startElementSAXFunc callerHtmlStartElement = nullptr;
    void* callerState = nullptr;
    std::unordered_set<std::string> declaredEntities;  // parameter entities with a leading '%'
    // The library looks a declared entity up once right after its declaration, to keep its raw text: that
    // lookup is no use of it.
    std::string declarationLookupDue;
    // The numbers of the names the parser handed over last (XmlLocalName.h), by the place of each in its
    // dictionary, which lives as long as the read: a part names its elements with a few dozen names.
    struct NameNumber {
        const xmlChar* name = nullptr;
        std::uint16_t number = 0;
    };
    std::array<NameNumber, 128> nameNumbers{};  // chosen by the top 7 bits of a mixed place
    std::uint16_t numberOfName(const xmlChar* name);
};

// The library's error in words: its message, without the line end, and its line.
std::string describeXmlError(const xmlError* error);
