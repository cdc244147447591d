#pragma once
// The parser fed a text slice by slice, for a reader that takes a large part's events a few at a time
// (a worksheet's cells) instead of running through it in one call. It is made with the same guards as every
// other read of a document's XML (XmlReadGuard.h), so it accepts and refuses what they accept and refuse,
// with the same reasons. The text is either in memory, or read from a part's stream a slice at a time and
// never held whole (XmlStreamFeed.h).
#include <libxml/parser.h>

#include <cstddef>
#include <memory>
#include <string>

#include "package/PartByteStream.h"
#include "package/xml/XmlReadGuard.h"
#include "package/xml/XmlStreamFeed.h"

class XmlSliceParser {
public:
    // The text stays the caller's and must outlive the parser. The events receive the parser's context
    // and reach state through XmlReadGuard::callerStateOf.
    XmlSliceParser(const char* text, std::size_t size, const xmlSAXHandler& events, void* state);
    // The text read from the stream, which stays the caller's and must outlive the parser. What reading it
    // raises is let through, here and from parseNext.
    XmlSliceParser(PartByteStream& stream, const xmlSAXHandler& events, void* state);
    ~XmlSliceParser();
    XmlSliceParser(const XmlSliceParser&) = delete;
    XmlSliceParser& operator=(const XmlSliceParser&) = delete;

    // Hands the parser the text from where the last call left it up to byte end, ending the text when end
    // is its size. False once the read has ended early: the text is not well-formed, the guards refused
    // it, memory ran short or the caller stopped it.
    bool parseUpTo(std::size_t end);
    // Hands the parser the next count bytes of the text (fewer at its end), ending the text with its last.
    // False as for parseUpTo.
    bool parseNext(std::size_t count);
    // Every byte of the text has been handed to the parser.
    bool allHanded() const { return feed ? feed->ended() : handed >= size; }
    // For the caller's events: ends the read where it stands.
    void stop();

    std::size_t parsed() const { return handed; }
    const XmlReadRefusal& refusal() const { return guard.refusal(); }
    // Why the read ended early, in words, unless the guards refused it: the library's first error.
    const std::string& error() const { return why; }

private:
    void create(std::string_view first, const xmlSAXHandler& events, void* state);
    bool parseSlice(const char* slice, std::size_t length, bool last);

    const char* text = nullptr;
    std::size_t size = 0;
    std::size_t handed = 0;
    XmlReadGuard guard;
    std::unique_ptr<XmlStreamFeed> feed;  // for a streamed text
    std::string slice;                    // the streamed slice being handed over
    xmlParserCtxtPtr parser = nullptr;
    bool ended = false;
    std::string why;
};
