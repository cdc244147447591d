#include "package/xml/StoppableXmlRead.h"

#include <libxml/HTMLparser.h>
#include <libxml/SAX2.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>

#include <algorithm>
#include <cstring>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/CFail.h"
#include "foundation/ReadProgress.h"
#include "foundation/SourceUnits.h"
#include "foundation/StopPoll.h"
#include "platform/files/ResourceFile.h"
#include "package/xml/DocumentTreeRelease.h"
#include "package/xml/ElementNameCensus.h"
#include "package/xml/ElementNameFilter.h"
#include "foundation/memory/BlockPool.h"
#include "package/xml/XmlPieceParses.h"
#include "platform/process/HeapPrefill.h"
#include "package/xml/XmlPieceSplit.h"
#include "package/xml/XmlReadGuard.h"
#include "package/xml/XmlStreamFeed.h"
#include "package/xml/XmlTextStart.h"
#include "package/xml/XmlTreeMemory.h"

namespace {

// What is left of the bytes, and whether the read was ended for Stop, for its progress failing to show or
// for a start tag the guard refused ahead of the parser.
struct MemorySource {
    const char* bytes;
    std::size_t size;
    std::size_t taken = 0;
    XmlReadGuard& guard;
    bool showsProgress = true;
    bool stopped = false;
    bool progressFailed = false;
    // The byte-order mark a UTF-16 text saved without one is handed with its first block (XmlTextStart.h):
    // the parser tells the encoding from that block alone.
    std::string_view mark = byteOrderMarkToAdd(xmlTextStartOf(std::string_view(bytes, size)));
    // The bytes from skipFrom to skipTo are never handed over: a read in pieces parses them on other threads.
    std::size_t skipFrom = SIZE_MAX;
    std::size_t skipTo = SIZE_MAX;
};

// The least a parsed tree takes for each element: its node, and the header the pool carves it with.
constexpr std::size_t kLeastTreeBytesPerElement = sizeof(xmlNode) + blockpool::kBlockHeaderBytes;

// The most a read in pieces hands its parser at once of its first piece.
constexpr std::size_t kPieceReadBlock = 16 * 1024;

// How far the read has come: the bytes handed over, and while the skipped ones are still ahead, as many of
// them as this thread's blocks say. Their pieces are as long as this thread's first and parse beside it:
// the bar rises evenly with this thread's blocks, however the threads are scheduled, waits at the join
// should they lag, and never goes back.
std::size_t bytesRead(const MemorySource& source) {
    if (source.skipFrom == SIZE_MAX || source.skipFrom == 0 || source.taken > source.skipFrom) return source.taken;
    const std::uint64_t skipped = source.skipTo - source.skipFrom;
    return source.taken + static_cast<std::size_t>(skipped * source.taken / source.skipFrom);
}

// The parser's read callback: the next block of bytes, or -1 (an input error that ends the parse) once
// Stop was asked for, the progress failed to show, or the guard refused what the block holds. It only
// records why: nothing unwinds through the parser.
int readBlock(void* context, char* buffer, int room) {
    auto* source = static_cast<MemorySource*>(context);
    if (stopPollRequested()) {
        source->stopped = true;
        return -1;
    }
    if (source->showsProgress && !reportReadProgress(bytesRead(*source), source->size)) {
        source->progressFailed = true;
        return -1;
    }
    const auto space = static_cast<std::size_t>(std::max(room, 0));
    const std::size_t lead = std::min(source->mark.size(), space);
    std::size_t count = std::min(source->size - source->taken, space - lead);
    if (source->taken < source->skipFrom) {
        count = std::min(count, source->skipFrom - source->taken);
        // The first piece of a read in pieces is a small part of the text, which the parser would take in
        // a few large blocks: in smaller ones the read's progress (bytesRead) is shown in as many steps as
        // a whole read shows.
        if (source->skipFrom != SIZE_MAX) count = std::min(count, kPieceReadBlock);
    }
    if (!source->guard.admitUpTo(source->taken + count)) return -1;
    // An empty mark may have no bytes at all behind it, which memcpy must not be given even for none.
    if (lead > 0) std::memcpy(buffer, source->mark.data(), lead);
    source->mark.remove_prefix(lead);
    if (count > 0) std::memcpy(buffer + lead, source->bytes + source->taken, count);
    source->taken += count;
    if (source->taken == source->skipFrom) source->taken = source->skipTo;
    return static_cast<int>(lead + count);
}

int closeNothing(void*) {
    return 0;
}

struct ParserRelease {
    void operator()(xmlParserCtxtPtr parser) const {
        // A read that builds no tree may still leave one: the library keeps declared entities in a document
        // of its own when there is none.
        if (parser->myDoc != nullptr) xmlFreeDoc(parser->myDoc);
        parser->myDoc = nullptr;
        xmlFreeParserCtxt(parser);
    }
};
using OwnedParser = std::unique_ptr<xmlParserCtxt, ParserRelease>;

// A context that reads the whole text through readBlock, with the guards laid on its handler (as set up
// by the library, then changed by setup): null when memory runs short.
// A caller's own events, when given, take the place of the tree builder's.
OwnedParser guardedParser(MemorySource& source, const char* url, int options, XmlHandlerSetup setup,
                          const xmlSAXHandler* events = nullptr, void* state = nullptr) {
    OwnedParser parser(
        xmlCreateIOParserCtxt(nullptr, nullptr, readBlock, closeNothing, &source, XML_CHAR_ENCODING_NONE));
    if (parser == nullptr || parser->sax == nullptr || parser->input == nullptr) return nullptr;
    if (events != nullptr) *parser->sax = *events;
    if (setup != nullptr) setup(*parser->sax);
    source.guard.layOn(parser.get(), options, state);
    if (url != nullptr && parser->input->filename == nullptr)
        parser->input->filename = reinterpret_cast<const char*>(xmlStrdup(reinterpret_cast<const xmlChar*>(url)));
    return parser;
}

// The parse of the whole text, as xmlReadIO does it but under the guards: a well-formed document (or,
// recovering, whatever was read), null otherwise.
xmlDoc* parseGuarded(MemorySource& source, const char* url, int options, XmlHandlerSetup setup,
                     void* state = nullptr) {
    const OwnedParser parser = guardedParser(source, url, options, setup, nullptr, state);
    if (parser == nullptr) return nullptr;
    xmlParseDocument(parser.get());
    xmlDoc* document = parser->myDoc;
    parser->myDoc = nullptr;
    const bool taken = parser->wellFormed != 0 || parser->recovery != 0;
    // A read that Stop ended leaves its part-built tree to raiseIfEndedEarly, which does not wait for it.
    if (!taken && document != nullptr && !source.stopped && !source.progressFailed) {
        xmlFreeDoc(document);
        document = nullptr;
    }
    return document;
}

// After the parser returned: raises what ended the read early, Stop or the progress's failure.
void raiseIfEndedEarly(const MemorySource& source, xmlDoc* document) {
    if (!source.stopped && !source.progressFailed) return;
    if (source.stopped) {
        releaseStoppedTree(document);
    } else if (document != nullptr) {
        xmlFreeDoc(document);
    }
    if (source.stopped) raiseStopOrPollFailure(__LINE__, unit::kXmlRead);
    raiseIfReadProgressFailed();
    throwFail(result::kNullObject, __LINE__, unit::kXmlRead);  // a read is only ended with a failure kept
}

std::size_t lengthOf(const char* bytes, int size) {
    return bytes != nullptr && size > 0 ? static_cast<std::size_t>(size) : 0;
}

struct FirstPieceRead;

// What a read that tells of element ends keeps between the parser's events: whom each ended element is
// told to, and what that raised, which waits for the parser to return (nothing unwinds through the parser).
struct ElementEnds {
    XmlElementEnd tell;
    std::exception_ptr failure;
    XmlAttributeSkip skip;
    // Which of the ended elements are told (tell.toldNames).
    ElementNameFilter told{};
    // The skip's names in the parser's dictionary, looked up at the first element.
    XmlAttributeSkip::InRead skipInRead{};
    bool skipLookedUp = false;
    // The dictionary's xml:space, local name and namespace, for the mark a skipped one leaves.
    XmlDictionaryName xmlSpace{};
    // The read of the text's first piece, when it is read in pieces (below).
    FirstPieceRead* firstPiece = nullptr;
};

// The library hands an element's attributes over as five pointers each: local name, prefix, namespace,
// value and the value's end. The defaulted ones come last; none of those is skipped.
constexpr int kAttributeFields = 5;

const xmlChar** attributeAt(const xmlChar** attributes, int index) {
    return attributes + static_cast<std::ptrdiff_t>(index) * kAttributeFields;
}

// The marks a skipped xml:space leaves on its element, in the bits of the node the library leaves to its
// users: what it said, since it holds for the element's content over what its ancestors say.
constexpr unsigned short kKeepsSpacesMark = 0x1;
constexpr unsigned short kDefaultSpacesMark = 0x2;

// The mark of an xml:space attribute as the parser hands it over (xmlSpace: as the parser's dictionary holds
// it); 0 for any other attribute or value.
unsigned short spaceDirectiveMark(const xmlChar* const* attribute, const XmlDictionaryName& xmlSpace) {
    if (attribute[0] != xmlSpace.name ||
        (attribute[2] != xmlSpace.space && !xmlStrEqual(attribute[2], XML_XML_NAMESPACE)))
        return 0;
    const auto* value = reinterpret_cast<const char*>(attribute[3]);
    const auto* end = reinterpret_cast<const char*>(attribute[4]);
    if (value == nullptr || end == nullptr) return 0;
    const std::string_view said(value, static_cast<std::size_t>(end - value));
    if (said == "preserve") return kKeepsSpacesMark;
    return said == "default" ? kDefaultSpacesMark : 0;
}

void markSpaceDirective(xmlNode* element, const xmlChar** attributes, int skippable,
                        const XmlDictionaryName& xmlSpace) {
    if (element == nullptr) return;
    for (int index = 0; index < skippable; ++index)
        element->extra |= spaceDirectiveMark(attributeAt(attributes, index), xmlSpace);
}

// The skip as this read compares it, its names looked up in the parser's dictionary once.
const XmlAttributeSkip::InRead& skipOfRead(void* context) {
    auto* ends = static_cast<ElementEnds*>(XmlReadGuard::callerStateOf(context));
    if (!ends->skipLookedUp) {
        xmlDictPtr dict = static_cast<xmlParserCtxtPtr>(context)->dict;
        ends->skipInRead = ends->skip.inRead(dict);
        ends->xmlSpace = XmlDictionaryName::of(dict, "space", reinterpret_cast<const char*>(XML_XML_NAMESPACE));
        ends->skipLookedUp = true;
    }
    return ends->skipInRead;
}

// The library's start of an element, without the attributes the read skips: an element with none of them
// goes to the library as it is; the others go with a list of the rest, made from the first skipped one on.
void startElementSkipping(void* context, const xmlChar* localName, const xmlChar* prefix, const xmlChar* uri,
                          int namespaceCount, const xmlChar** namespaces, int attributeCount, int defaulted,
                          const xmlChar** attributes) {
    const XmlAttributeSkip::InRead& skip = skipOfRead(context);
    const int skippable = attributeCount - defaulted;
    const auto skipped = [&](int index) {
        return index < skippable &&
               skip.skips(localName, uri, attributeAt(attributes, index)[0], attributeAt(attributes, index)[2]);
    };
    int first = 0;
    while (first < skippable && !skipped(first)) ++first;
    if (first == skippable) {
        xmlSAX2StartElementNs(context, localName, prefix, uri, namespaceCount, namespaces, attributeCount, defaulted,
                              attributes);
        return;
    }
    // One list for the read's whole life on this thread: an element with a skipped attribute is met on
    // nearly every run of a document.
    thread_local std::vector<const xmlChar*> kept;
    kept.assign(attributes, attributeAt(attributes, first));
    for (int index = first + 1; index < attributeCount; ++index) {
        if (!skipped(index)) kept.insert(kept.end(), attributeAt(attributes, index), attributeAt(attributes, index + 1));
    }
    xmlSAX2StartElementNs(context, localName, prefix, uri, namespaceCount, namespaces,
                          static_cast<int>(kept.size()) / kAttributeFields, defaulted, kept.data());
    markSpaceDirective(static_cast<xmlParserCtxtPtr>(context)->node, attributes, skippable,
                       static_cast<const ElementEnds*>(XmlReadGuard::callerStateOf(context))->xmlSpace);
}

// The library hands a text over in pieces of a few hundred bytes and joins them into the element's last
// text node, doubling its room at each join; the room is never given back. Once the element ends, nothing
// more joins it: the text is fitted to its length, which gives the room back to the pool it was carved
// from (foundation/memory/BlockPool.h) while the next element is read. nodelen and nodemem describe that
// last text until the library's end of the element clears them.
void fitJoinedText(xmlParserCtxtPtr parser) {
    xmlNode* const text = parser->node != nullptr ? parser->node->last : nullptr;
    if (text == nullptr || text->type != XML_TEXT_NODE || text->name != xmlStringText || text->content == nullptr ||
        parser->nodelen < 0 || parser->nodemem <= parser->nodelen + 1)
        return;
    // The library copies a text kept in its dictionary, or inside its node, before it joins more to it.
    if (text->content == reinterpret_cast<xmlChar*>(&text->properties) || xmlDictOwns(parser->dict, text->content))
        return;
    auto* const fitted = static_cast<xmlChar*>(xmlRealloc(text->content, static_cast<std::size_t>(parser->nodelen) + 1));
    if (fitted != nullptr) text->content = fitted;
}

// The library's end of an element; the element ended, its subtree whole.
xmlNode* endElementInTree(void* context, const xmlChar* localName, const xmlChar* prefix, const xmlChar* uri) {
    auto* parser = static_cast<xmlParserCtxtPtr>(context);
    xmlNode* ended = parser->node;
    fitJoinedText(parser);
    xmlSAX2EndElementNs(context, localName, prefix, uri);
    return ended;
}

// handle(state) for an element ended while the read has not failed; what it raises is kept for after the
// parser has returned, which it ends.
template <typename Handle>
void handleEnded(void* context, const xmlNode* ended, Handle&& handle) {
    auto* state = static_cast<ElementEnds*>(XmlReadGuard::callerStateOf(context));
    if (ended == nullptr || state->failure != nullptr) return;
    try {
        handle(*state);
    } catch (...) {
        state->failure = std::current_exception();
        xmlStopParser(static_cast<xmlParserCtxtPtr>(context));
    }
}

// The library's end of an element, then the element told.
void endElementTelling(void* context, const xmlChar* localName, const xmlChar* prefix, const xmlChar* uri) {
    xmlNode* ended = endElementInTree(context, localName, prefix, uri);
    handleEnded(context, ended, [ended](ElementEnds& state) {
        if (state.tell.tell) state.tell.tell(ended);
    });
}

// The library's end of an element, then the element noted in the census and told if it is of those named:
// apart from endElementTelling, so that the reads that ask neither pay nothing for them at each element.
void endElementNotingAndTelling(void* context, const xmlChar* localName, const xmlChar* prefix, const xmlChar* uri) {
    xmlNode* ended = endElementInTree(context, localName, prefix, uri);
    handleEnded(context, ended, [ended](ElementEnds& state) {
        if (state.tell.census != nullptr) state.tell.census->note(ended);
        if (state.tell.tell && state.told.admits(ended)) state.tell.tell(ended);
    });
}

void tellElementEnds(xmlSAXHandler& handler) {
    handler.endElementNs = endElementTelling;
}

void tellElementEndsSkippingAttributes(xmlSAXHandler& handler) {
    tellElementEnds(handler);
    handler.startElementNs = startElementSkipping;
}

void noteAndTellElementEnds(xmlSAXHandler& handler) {
    handler.endElementNs = endElementNotingAndTelling;
}

void noteAndTellElementEndsSkippingAttributes(xmlSAXHandler& handler) {
    noteAndTellElementEnds(handler);
    handler.startElementNs = startElementSkipping;
}

// The handler's setup for a read of element ends that asks what elementEnd asks.
XmlHandlerSetup elementEndsSetup(const XmlElementEnd& elementEnd, XmlAttributeSkip skip) {
    if (elementEnd.census == nullptr && elementEnd.toldNames.empty())
        return skip ? tellElementEndsSkippingAttributes : tellElementEnds;
    return skip ? noteAndTellElementEndsSkippingAttributes : noteAndTellElementEnds;
}

// What the read builds: the whole tree, or less of it (the handler's setup says what).
enum class TreeBuilt : std::int8_t { whole, less };

xmlDoc* readWhole(const char* bytes, std::size_t length, const char* url, int options, XmlReadRefusal* refusal,
                  XmlHandlerSetup setup, TreeBuilt built, bool showsProgress, ElementEnds* ends = nullptr) {
    // A tree that would pass the memory budget for its elements alone is not begun: the read fails as one
    // that ran out of memory does, at once instead of when the budget is reached.
    if (built == TreeBuilt::whole && !xmlTreeFitsBudget(bytes, length)) return nullptr;
    XmlReadGuard guard(bytes, length);
    MemorySource source{bytes, length, 0, guard};
    source.showsProgress = showsProgress;
    xmlDoc* document = parseGuarded(source, url, options, setup, ends);
    if (ends != nullptr && ends->failure != nullptr) {
        if (document != nullptr) xmlFreeDoc(document);
        std::rethrow_exception(ends->failure);
    }
    raiseIfEndedEarly(source, document);
    if (refusal != nullptr) *refusal = guard.refusal();
    return document;
}

}  // namespace

xmlDoc* readHtmlStoppably(const char* bytes, std::size_t size, const char* charset, XmlReadRefusal* refusal) {
    const std::size_t length = bytes != nullptr ? size : 0;
    XmlReadGuard guard(bytes, length, MarkupDialect::html, charset);
    MemorySource source{bytes, length, 0, guard};
    source.mark = {};  // HTML tells its encoding its own way
    xmlDoc* document = nullptr;
    {
        const OwnedParser parser(htmlNewParserCtxt());
        if (parser == nullptr || parser->sax == nullptr) return nullptr;
        xmlParserInputBufferPtr buffer =
            xmlParserInputBufferCreateIO(readBlock, closeNothing, &source, XML_CHAR_ENCODING_NONE);
        if (buffer == nullptr) return nullptr;
        xmlParserInputPtr input = xmlNewIOInputStream(parser.get(), buffer, XML_CHAR_ENCODING_NONE);
        if (input == nullptr) {
            xmlFreeParserInputBuffer(buffer);
            return nullptr;
        }
        if (inputPush(parser.get(), input) < 0) {
            xmlFreeInputStream(input);
            return nullptr;
        }
        guard.layOnHtml(parser.get(), HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING |
                                          HTML_PARSE_NONET | HTML_PARSE_COMPACT | HTML_PARSE_NODEFDTD);
        xmlCharEncodingHandlerPtr handler =
            charset != nullptr && *charset != '\0' ? xmlFindCharEncodingHandler(charset) : nullptr;
        // Without a charset it can decode, a text that does not start as UTF-16 is read as UTF-8: left without
        // a decoder, the parser would search the text for a charset at a byte that is not UTF-8, and switch
        // to whatever it found there.
        if (handler == nullptr && xmlTextStartOf(std::string_view(bytes, length)).encoding == XmlTextEncoding::asciiBytes)
            handler = xmlFindCharEncodingHandler("UTF-8");
        if (handler != nullptr) xmlSwitchToEncoding(parser.get(), handler);
        htmlParseDocument(parser.get());
        document = parser->myDoc;
        parser->myDoc = nullptr;
        if (guard.refusal().refused() && document != nullptr) {
            xmlFreeDoc(document);
            document = nullptr;
        }
    }
    raiseIfEndedEarly(source, document);
    if (refusal != nullptr) *refusal = guard.refusal();
    return document;
}

xmlDoc* readXmlWithHandler(const char* bytes, int size, const char* url, int options, XmlReadRefusal* refusal,
                           XmlHandlerSetup setup) {
    return readWhole(bytes, lengthOf(bytes, size), url, options, refusal, setup,
                     setup == nullptr ? TreeBuilt::whole : TreeBuilt::less, true);
}

xmlDoc* readProgramXmlFile(const std::string& path, std::size_t maximumBytes, int options) {
    std::string text;
    if (platform::readResourceFile(path, maximumBytes, text) != 0) return nullptr;
    return readWhole(text.data(), text.size(), path.c_str(), options, nullptr, nullptr, TreeBuilt::whole, false);
}

xmlDoc* readXmlStoppably(const char* bytes, int size, const char* url, int options, XmlReadRefusal* refusal) {
    return readXmlWithHandler(bytes, size, url, options, refusal, nullptr);
}

xmlDoc* readXmlChildByChild(const char* bytes, int size, const char* url, int options, XmlReadRefusal* refusal,
                            const XmlChildrenHandOver& handOver, XmlAttributeSkip skip) {
    ElementEnds ends{[&handOver](xmlNode* ended) {
                         xmlNode* root = ended->parent;
                         const bool childOfRoot = root != nullptr && root->type == XML_ELEMENT_NODE &&
                                                  root->parent != nullptr && root->parent->type == XML_DOCUMENT_NODE;
                         if (!childOfRoot) return;
                         // The children go whatever the hand-over does: a failure ends the read anyway.
                         struct FreeChildren {
                             xmlNode* root;
                             ~FreeChildren() {
                                 xmlFreeNodeList(root->children);
                                 root->children = nullptr;
                                 root->last = nullptr;
                             }
                         } freed{root};
                         handOver(root);
                     },
                     nullptr, skip};
    return readWhole(bytes, lengthOf(bytes, size), url, options, refusal,
                     skip ? tellElementEndsSkippingAttributes : tellElementEnds, TreeBuilt::less, true, &ends);
}

namespace {

// A text shorter than this is parsed on one thread: at about 100 MB a second, its parse takes 5 ms, of which
// starting the threads, their parsers and dictionaries and joining their pieces would take a tenth; a piece
// is at least kLeastPieceBytes for the same reason.
constexpr std::size_t kLeastTextInPieces = 512 * 1024;
constexpr std::size_t kLeastPieceBytes = 128 * 1024;

// The caller's read of a text read in pieces: the text's start, its first piece and its end, on the
// caller's thread. The split element, once its end tag is read, is joined by the pieces parsed meanwhile.
struct FirstPieceRead {
    XmlPieceParses& rest;
    std::size_t splitChild;  // which child of the root is split, from 1; 0: the root
    std::size_t linesSkipped;
    MemorySource& source;
    std::size_t rootChildren = 0;
    xmlNode* splitElement = nullptr;
    XmlPieceParses::Join joined = XmlPieceParses::Join::failed;
};

void startElementOfFirstPiece(void* context, const xmlChar* localName, const xmlChar* prefix, const xmlChar* uri,
                              int namespaceCount, const xmlChar** namespaces, int attributeCount, int defaulted,
                              const xmlChar** attributes) {
    auto* ends = static_cast<ElementEnds*>(XmlReadGuard::callerStateOf(context));
    if (ends->skip) {
        startElementSkipping(context, localName, prefix, uri, namespaceCount, namespaces, attributeCount, defaulted,
                             attributes);
    } else {
        xmlSAX2StartElementNs(context, localName, prefix, uri, namespaceCount, namespaces, attributeCount, defaulted,
                              attributes);
    }
    // nameNr counts the elements open around this one: none around the root, the root alone around a child.
    auto* parser = static_cast<xmlParserCtxtPtr>(context);
    FirstPieceRead& read = *ends->firstPiece;
    const bool split = read.splitChild == 0 ? parser->nameNr == 0
                                            : parser->nameNr == 1 && ++read.rootChildren == read.splitChild;
    if (split && parser->node != nullptr && parser->node->name == localName) read.splitElement = parser->node;
}

void endElementOfFirstPiece(void* context, const xmlChar* localName, const xmlChar* prefix, const xmlChar* uri) {
    auto* parser = static_cast<xmlParserCtxtPtr>(context);
    FirstPieceRead& read = *static_cast<ElementEnds*>(XmlReadGuard::callerStateOf(context))->firstPiece;
    // Its texts are fitted as the single parse fits them: the pieces on other threads end their elements
    // through endElementTelling, which fits theirs.
    fitJoinedText(parser);
    if (parser->node != nullptr && parser->node == read.splitElement) {
        read.joined = read.rest.joinInto(read.splitElement, [] { return stopPollRequested(); });
        if (read.joined != XmlPieceParses::Join::joined) {
            read.source.stopped = read.joined == XmlPieceParses::Join::stopped;
            xmlStopParser(parser);
            return;
        }
        // The parser counts lines in the bytes it is handed: from here on it counts those of the whole text.
        if (parser->input != nullptr) parser->input->line += static_cast<int>(read.linesSkipped);
    }
    xmlSAX2EndElementNs(context, localName, prefix, uri);
}

void readFirstPiece(xmlSAXHandler& handler) {
    handler.startElementNs = startElementOfFirstPiece;
    handler.endElementNs = endElementOfFirstPiece;
}

// The parser's read callback over a piece's text, its parts one after the other.
struct PieceSource {
    const XmlPieceText& text;
    std::size_t part = 0;
    std::size_t taken = 0;  // of the part
};

int readPieceBlock(void* context, char* buffer, int room) {
    auto* source = static_cast<PieceSource*>(context);
    if (source->text.abandoned->load(std::memory_order_relaxed)) return -1;
    const auto space = static_cast<std::size_t>(std::max(room, 0));
    std::size_t filled = 0;
    while (filled < space && source->part < source->text.parts.size()) {
        const std::string_view part = source->text.parts[source->part];
        const std::size_t count = std::min(part.size() - source->taken, space - filled);
        if (count > 0) std::memcpy(buffer + filled, part.data() + source->taken, count);
        filled += count;
        source->taken += count;
        if (source->taken == part.size()) {
            ++source->part;
            source->taken = 0;
        }
    }
    return static_cast<int>(filled);
}

// A piece parsed as the caller's parse reads the text, with its options, guards and skipped attributes;
// null for anything the single parse would not take without a word: a fault, an error told, a refusal.
xmlDoc* parsePiece(const XmlPieceText& text, int options, XmlAttributeSkip skip) {
    // Its start tags were counted by the walk that cut the text (XmlPieceSplit.h): this guard counts none.
    XmlReadGuard guard(nullptr, 0);
    PieceSource source{text};
    ElementEnds ends{{}, nullptr, skip};
    const OwnedParser parser(
        xmlCreateIOParserCtxt(nullptr, nullptr, readPieceBlock, closeNothing, &source, XML_CHAR_ENCODING_NONE));
    if (parser == nullptr || parser->sax == nullptr || parser->input == nullptr) return nullptr;
    (skip ? tellElementEndsSkippingAttributes : tellElementEnds)(*parser->sax);
    guard.layOn(parser.get(), options, &ends);
    guard.keepErrorsToItself();
    xmlParseDocument(parser.get());
    xmlDoc* document = std::exchange(parser->myDoc, nullptr);
    if (parser->wellFormed != 0 && !guard.refusal().refused() && !guard.heardAny()) return document;
    if (document != nullptr) xmlFreeDoc(document);
    return nullptr;
}

// Notes and tells every element below and at root in the order their end tags come, each after its
// children, as the single parse would have as it ended them. The joined pieces' elements were noted on
// their threads, and those to tell gathered there in that order: the walk never enters them.
void tellEveryElementEnd(xmlNode* root, ElementEnds& ends, const XmlPieceParses& joined) {
    xmlNode* const joinedFrom = joined.firstJoinedNode();
    const auto firstToTell = [joinedFrom](xmlNode* node) {
        while (node != joinedFrom && node->children != nullptr) node = node->children;
        return node;
    };
    const XmlElementEnd& end = ends.tell;
    if (end.census != nullptr) joined.mergeNamesInto(*end.census);
    for (xmlNode* node = firstToTell(root);;) {
        // What follows is taken before the element is told, which may take it out of the tree.
        xmlNode* parent = node->parent;
        if (node == joinedFrom) {
            // The split element's children from here on are the pieces': it ends once they are told.
            if (end.tell) {
                for (xmlNode* element : joined.gatheredEnds()) end.tell(element);
            }
            node = parent;
            continue;
        }
        xmlNode* next = node->next;
        if (node->type == XML_ELEMENT_NODE) {
            if (end.census != nullptr) end.census->note(node);
            if (end.tell && ends.told.admits(node)) end.tell(node);
        }
        if (node == root) return;
        node = next != nullptr ? firstToTell(next) : parent;
    }
}

// The read in pieces, when the text is cut (XmlPieceSplit.h); null when it is not, or when the read does
// not give exactly what the single parse gives (a fault anywhere, a refusal): the caller then reads the
// text whole. Stop, or a failure to show progress, raises as for the single parse.
xmlDoc* readInPieces(const char* bytes, std::size_t length, const char* url, int options, ElementEnds& ends,
                     std::size_t pieces) {
    // A read that recovers takes what a fault leaves: that is the single parse's.
    if (pieces < 2 || (options & XML_PARSE_RECOVER) != 0) return nullptr;
    if (!xmlTreeFitsBudget(bytes, length)) return nullptr;
    const std::string_view text(bytes, length);
    const std::optional<XmlPieceSplit> split = findXmlPieceSplit(text, pieces);
    if (!split) return nullptr;
    const XmlAttributeSkip skip = ends.skip;
    XmlPieceGathering gathering;
    gathering.namesNoted = ends.tell.census != nullptr;
    if (ends.tell.tell) gathering.ends = ends.told;
    // The pieces' parsers tell nobody: the walk below tells, once the tree is whole.
    // The pieces' threads would fault the fresh pages of their trees side by side, and wait on one another
    // in the system for each: the least the tree takes, a node and its pool header for each element, is
    // made resident ahead of them on a thread. Once the tree is whole it has filled that room, and what the
    // prefill had not reached by then the pieces faulted.
    platform::HeapPrefill prefill(split->startTags * kLeastTreeBytesPerElement);
    XmlPieceParses rest(
        text, *split, [options, skip](const XmlPieceText& piece) { return parsePiece(piece, options, skip); },
        std::move(gathering));
    // The text's start tags were counted by the walk that cut it. What the library tells is told by the
    // single parse, should the pieces not do.
    XmlReadGuard guard(nullptr, 0);
    guard.keepErrorsToItself();
    MemorySource source{bytes, length, 0, guard};
    source.skipFrom = split->bounds[1];
    source.skipTo = split->bounds.back();
    FirstPieceRead first{rest, split->splitChild, split->linesSkipped, source};
    ElementEnds firstEnds{{}, nullptr, skip};
    firstEnds.firstPiece = &first;
    // Populated only once the pieces' threads have started: a thread's start maps its stack, which waits
    // for a populate under way.
    prefill.start();
    xmlDoc* document = parseGuarded(source, url, options, readFirstPiece, &firstEnds);
    raiseIfEndedEarly(source, document);
    if (document == nullptr || first.joined != XmlPieceParses::Join::joined || guard.refusal().refused() ||
        guard.heardAny()) {
        if (document != nullptr) xmlFreeDoc(document);
        return nullptr;
    }
    // Every element is told once the tree is whole: a piece's elements end on a thread of their own.
    xmlNode* root = xmlDocGetRootElement(document);
    if ((ends.tell.tell || ends.tell.census != nullptr) && root != nullptr) {
        try {
            tellEveryElementEnd(root, ends, rest);
        } catch (...) {
            xmlFreeDoc(document);
            throw;
        }
    }
    return document;
}

}  // namespace

xmlDoc* readXmlTellingElementEnds(const char* bytes, int size, const char* url, int options, XmlReadRefusal* refusal,
                                  const XmlElementEnd& elementEnd, XmlAttributeSkip skip) {
    return readXmlTellingElementEndsInPieces(bytes, size, url, options, refusal, elementEnd, skip, 1).document;
}

xmlDoc* readXmlTellingElementEndsOnThreads(const char* bytes, int size, const char* url, int options,
                                           XmlReadRefusal* refusal, const XmlElementEnd& elementEnd,
                                           XmlAttributeSkip skip) {
    const std::size_t length = lengthOf(bytes, size);
    const std::size_t pieces =
        length < kLeastTextInPieces ? 1 : std::min(xmlPieceParseThreads(), length / kLeastPieceBytes);
    return readXmlTellingElementEndsInPieces(bytes, size, url, options, refusal, elementEnd, skip, pieces).document;
}

XmlPiecedRead readXmlTellingElementEndsInPieces(const char* bytes, int size, const char* url, int options,
                                                XmlReadRefusal* refusal, const XmlElementEnd& elementEnd,
                                                XmlAttributeSkip skip, std::size_t pieces) {
    ElementEnds ends{elementEnd, nullptr, skip};
    ends.told = ElementNameFilter(elementEnd.toldNames, (options & XML_PARSE_NODICT) == 0);
    const std::size_t length = lengthOf(bytes, size);
    if (xmlDoc* document = readInPieces(bytes, length, url, options, ends, pieces)) {
        if (refusal != nullptr) *refusal = XmlReadRefusal{};
        return XmlPiecedRead{document, true};
    }
    return XmlPiecedRead{
        readWhole(bytes, length, url, options, refusal, elementEndsSetup(elementEnd, skip), TreeBuilt::whole, true, &ends),
        false};
}

XmlEventRead readXmlEvents(const char* bytes, std::size_t size, const xmlSAXHandler& events, void* state) {
    const std::size_t length = bytes != nullptr ? size : 0;
    XmlReadGuard guard(bytes, length);
    MemorySource source{bytes, length, 0, guard};
    source.showsProgress = false;
    XmlEventRead read;
    {
        const OwnedParser parser =
            guardedParser(source, nullptr, XML_PARSE_NOERROR | XML_PARSE_NOWARNING, nullptr, &events, state);
        if (parser == nullptr) {
            read.error = "no memory for the parser";
            return read;
        }
        xmlParseDocument(parser.get());
        read.wellFormed = parser->wellFormed != 0;
    }
    raiseIfEndedEarly(source, nullptr);
    read.refusal = guard.refusal();
    read.error = guard.firstError();
    if (!read.wellFormed && read.error.empty() && !read.refusal.refused()) read.error = "the part is not well-formed XML";
    return read;
}

namespace {

// The parser's read callback over a streamed text: as readBlock, the text's bytes coming through the feed;
// a failure to read the stream is kept for after the parser has returned.
struct StreamSource {
    XmlStreamFeed& feed;
    std::string_view mark;
    bool stopped = false;
    std::exception_ptr failure{};
};

int readStreamBlock(void* context, char* buffer, int room) {
    auto* source = static_cast<StreamSource*>(context);
    if (stopPollRequested()) {
        source->stopped = true;
        return -1;
    }
    const auto space = static_cast<std::size_t>(std::max(room, 0));
    const std::size_t lead = std::min(source->mark.size(), space);
    try {
        const std::int64_t count = source->feed.take(buffer + lead, space - lead);
        if (count < 0) return -1;
        if (lead > 0) std::memcpy(buffer, source->mark.data(), lead);
        source->mark.remove_prefix(lead);
        return static_cast<int>(lead + static_cast<std::size_t>(count));
    } catch (...) {
        source->failure = std::current_exception();
        return -1;
    }
}

}  // namespace

XmlEventRead readXmlEventsFromStream(PartByteStream& stream, const xmlSAXHandler& events, void* state) {
    XmlReadGuard guard{XmlStreamedText{}};
    XmlStreamFeed feed(stream, guard);
    // The parser tells the encoding from its first block: a UTF-16 text without its mark gets one.
    StreamSource source{feed, byteOrderMarkToAdd(xmlTextStartOf(feed.firstBytes(4)))};
    XmlEventRead read;
    {
        const OwnedParser parser(xmlCreateIOParserCtxt(nullptr, nullptr, readStreamBlock, closeNothing, &source,
                                                       XML_CHAR_ENCODING_NONE));
        if (parser == nullptr || parser->sax == nullptr || parser->input == nullptr) {
            if (source.failure != nullptr) std::rethrow_exception(source.failure);
            read.error = "no memory for the parser";
            return read;
        }
        *parser->sax = events;
        guard.layOn(parser.get(), XML_PARSE_NOERROR | XML_PARSE_NOWARNING, state);
        xmlParseDocument(parser.get());
        read.wellFormed = parser->wellFormed != 0;
    }
    if (source.failure != nullptr) std::rethrow_exception(source.failure);
    if (source.stopped) raiseStopOrPollFailure(__LINE__, unit::kXmlRead);
    read.refusal = guard.refusal();
    read.error = guard.firstError();
    if (!read.wellFormed && read.error.empty() && !read.refusal.refused()) read.error = "the part is not well-formed XML";
    return read;
}

bool xmlKeepsSpaces(const xmlNode* element) {
    // The nearest element that says anything decides: xml:space holds for everything inside its element.
    for (const xmlNode* node = element; node != nullptr && node->type == XML_ELEMENT_NODE; node = node->parent) {
        if ((node->extra & kKeepsSpacesMark) != 0) return true;
        if ((node->extra & kDefaultSpacesMark) != 0) return false;
        xmlChar* space = xmlGetNsProp(node, reinterpret_cast<const xmlChar*>("space"), XML_XML_NAMESPACE);
        const bool preserve = xmlStrEqual(space, reinterpret_cast<const xmlChar*>("preserve"));
        const bool byDefault = xmlStrEqual(space, reinterpret_cast<const xmlChar*>("default"));
        xmlFree(space);
        if (preserve || byDefault) return preserve;
    }
    return false;
}
