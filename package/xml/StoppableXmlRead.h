#pragma once
// The program's one read of XML text from memory: parts of .docx and .xlsx packages, Word 2003 documents
// and storage files all go through it, so they accept and refuse the same things.
//
// - Stop is heard while the parser reads (foundation/StopPoll.h): the bytes reach the parser through a read
//   callback that asks for Stop between blocks, so a large part's parse ends within milliseconds of the
//   request instead of running to its end.
// - Progress: the same callback tells how many of the bytes are read (foundation/ReadProgress.h), so a
//   progress window shows the parse of a large document move instead of a still bar.
// - What it accepts and refuses, and why, is the guards' (XmlReadGuard.h), as for every other read of a
//   document's XML: text of any length up to the size handed in, elements nested up to kDeepestXmlNesting,
//   at most kMostXmlAttributes attributes an element, no entity ever read, no DTD loaded, no network.
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <type_traits>
#include <utility>

#include "package/PartByteStream.h"
#include "package/xml/XmlAttributeSkip.h"
#include "package/xml/XmlReadRefusal.h"

class ElementNameCensus;

// The document, or null for text that does not parse or that the read refuses (told in *refusal when one
// is given). The caller's options add what is its own choice (XML_PARSE_RECOVER, XML_PARSE_NOERROR,
// XML_PARSE_COMPACT...); the options that would expand entities, load or apply a DTD, include other
// documents or lift the read's guards are ignored. Under XML_PARSE_RECOVER a refused text answers the tree
// read so far, as recovery answers for any error, and still tells the refusal.
// When Stop was asked for during the read, the partial document is freed and CFail kStopQuietly is
// raised after the parser has returned; when showing the read's progress failed, that failure is.
xmlDoc* readXmlStoppably(const char* bytes, int size, const char* url, int options,
                         XmlReadRefusal* refusal = nullptr);

// One of the program's own XML files (its built-in table styles), read whole under the same guards and
// Stop, with no progress shown: the file is no part of the document being converted. Null when the file
// cannot be read, holds more than maximumBytes, or is refused or does not parse.
xmlDoc* readProgramXmlFile(const std::string& path, std::size_t maximumBytes, int options);

// An HTML text read whole into a tree by libxml2's HTML parser, under the same guards and with the same
// Stop and progress as readXmlStoppably (XmlReadGuard.h): the parser recovers from what HTML allows and
// what it does not, so any text gives a tree, but for one the guards refuse (null, told in *refusal). The
// text is taken in the charset named (a name iconv knows), else as its byte order mark says, else as UTF-8;
// a meta element's charset is not followed: a caller that heeds one names it (HtmlCharset.h). Stop raises as
// for readXmlStoppably.
xmlDoc* readHtmlStoppably(const char* bytes, std::size_t size, const char* charset, XmlReadRefusal* refusal = nullptr);

// The SAX handler as the library sets it up, for a reader that builds less than the whole tree
// (RootElementParse.h) to change before the read; the guards are laid over whatever it sets.
using XmlHandlerSetup = void (*)(xmlSAXHandler& handler);

// readXmlStoppably with the handler first changed by setup.
xmlDoc* readXmlWithHandler(const char* bytes, int size, const char* url, int options, XmlReadRefusal* refusal,
                           XmlHandlerSetup setup);

// Whether the element keeps its text's spaces as they are written: the nearest xml:space of the element
// and its ancestors says "preserve", in the tree or in an attribute the read skipped (a skipped
// xml:space leaves a mark of what it said on its element).
bool xmlKeepsSpaces(const xmlNode* element);

// Whom a read child by child hands the root element to.
using XmlChildrenHandOver = std::function<void(xmlNode* root)>;

// readXmlStoppably for a part whose children are each read once, in order, and never again (list
// definitions): the tree is never held whole. Each time a child of the root element ends, the root is
// handed over holding the children read since the last hand-over (that child, with any text before it),
// and those children are freed once handOver returns. What handOver raises ends the read and is raised
// again once the parser has returned. The document answered holds the root element and whatever text
// follows its last child; null as for readXmlStoppably, when handOver may already have seen a part of
// the text. A tree that would not fit the memory budget whole is read all the same, since it is never
// held whole. The attributes skip names are never built (XmlAttributeSkip.h).
xmlDoc* readXmlChildByChild(const char* bytes, int size, const char* url, int options, XmlReadRefusal* refusal,
                            const XmlChildrenHandOver& handOver, XmlAttributeSkip skip = {});

// Whom a read tells of each element once its end tag is read, and what else it notes of the elements.
struct XmlElementEnd {
    XmlElementEnd() = default;
    // Told of every element.
    template <typename Tell>
        requires std::is_invocable_v<Tell&, xmlNode*>
    XmlElementEnd(Tell told) : tell(std::move(told)) {}  // NOLINT(google-explicit-constructor): a function is one

    std::function<void(xmlNode* element)> tell;
    // When any are named, tell is told only of the elements of these local names (ElementNameFilter.h),
    // which a read in pieces finds on the pieces' threads: the calling thread, which the whole conversion
    // waits for, then walks no more of the tree than its own piece. The names must outlive the read.
    std::span<const char* const> toldNames;
    // When given, every element the read builds is noted in it (ElementNameCensus::note), told or not,
    // each before it is told: a read in pieces notes each piece's elements on the piece's own thread.
    ElementNameCensus* census = nullptr;
};

// readXmlStoppably, telling elementEnd (when it holds a function) of each element as it ends, its subtree
// whole: the place to make a part of the tree smaller before the rest of the text is read. The attributes
// skip names are never built (XmlAttributeSkip.h). The tree is built whole otherwise and held to the memory budget as
// readXmlStoppably's is. What elementEnd raises ends the read and is raised again once the parser has
// returned.
xmlDoc* readXmlTellingElementEnds(const char* bytes, int size, const char* url, int options, XmlReadRefusal* refusal,
                                  const XmlElementEnd& elementEnd, XmlAttributeSkip skip = {});

// readXmlTellingElementEnds for a document's main part, whose tree the conversion walks once and frees: a
// text of half a megabyte or more is parsed in pieces on up to eight threads (XmlPieceParses.h) when it can
// be cut (XmlPieceSplit.h), giving the same tree, its elements told in the same order once the tree is
// whole; anything the pieces do not give exactly as the single parse would (a fault, an error, a refusal)
// is read again whole, so a fault is told as the single parse tells it. Its tree's freeing gives the
// threads' heaps back (giveBackHeapOfPieces): a part held for the whole conversion is read on one thread.
xmlDoc* readXmlTellingElementEndsOnThreads(const char* bytes, int size, const char* url, int options,
                                           XmlReadRefusal* refusal, const XmlElementEnd& elementEnd,
                                           XmlAttributeSkip skip = {});

// How readXmlTellingElementEndsInPieces read its text.
struct XmlPiecedRead {
    xmlDoc* document = nullptr;
    bool inPieces = false;  // false: read whole, as the text was not to be cut or a piece failed
};

// readXmlTellingElementEnds with the text cut into at most `pieces` pieces whatever its size (1: read whole).
XmlPiecedRead readXmlTellingElementEndsInPieces(const char* bytes, int size, const char* url, int options,
                                                XmlReadRefusal* refusal, const XmlElementEnd& elementEnd,
                                                XmlAttributeSkip skip, std::size_t pieces);

// What a read of events found.
struct XmlEventRead {
    bool wellFormed = false;
    XmlReadRefusal refusal;  // what the guards refused, when they did
    std::string error;       // the library's first error, "message (line 3)", when the text is not well-formed
};

// Reads the text whole for the caller's events alone, building no tree: a pass that only gathers what it
// needs from a large part. The events receive the parser's context and reach state through
// XmlReadGuard::callerStateOf. Stop ends the read as it ends readXmlStoppably's; no progress is shown.
XmlEventRead readXmlEvents(const char* bytes, std::size_t size, const xmlSAXHandler& events, void* state);

// readXmlEvents over a text read from a part's stream piece by piece and never held whole (XmlStreamFeed.h),
// refused and failed as the same text read from memory would be. What reading the stream raises is raised
// again once the parser has returned; Stop heard between pieces raises as readXmlEvents does.
XmlEventRead readXmlEventsFromStream(PartByteStream& stream, const xmlSAXHandler& events, void* state);
