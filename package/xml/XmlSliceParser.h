#pragma once
// The parser fed a text slice by slice, for a reader that takes a large part's events a few at a time
// (a worksheet's cells) instead of running through it in one call. It is made with the same guards as every
// other read of a document's XML (XmlReadGuard.h), so it accepts and refuses what they accept and refuse,
// with the same reasons.
#include <libxml/parser.h>

#include <cstddef>
#include <string>

#include "package/xml/XmlReadGuard.h"

class XmlSliceParser {
public:
    // The text stays the caller's and must outlive the parser. The events receive the parser's context
    // and reach state through XmlReadGuard::callerStateOf.
    XmlSliceParser(const char* text, std::size_t size, const xmlSAXHandler& events, void* state);
    ~XmlSliceParser();
    XmlSliceParser(const XmlSliceParser&) = delete;
    XmlSliceParser& operator=(const XmlSliceParser&) = delete;

    // Hands the parser the text from where the last call left it up to byte end, ending the text when end
    // is its size. False once the read has ended early: the text is not well-formed, the guards refused
    // it, memory ran short or the caller stopped it.
    bool parseUpTo(std::size_t end);
    // For the caller's events: ends the read where it stands.
    void stop();

    std::size_t parsed() const { return handed; }
    const XmlReadRefusal& refusal() const { return guard.refusal(); }
    // Why the read ended early, in words, unless the guards refused it: the library's first error.
    const std::string& error() const { return why; }

private:
    const char* text;
    std::size_t size;
    std::size_t handed = 0;
    XmlReadGuard guard;
    xmlParserCtxtPtr parser = nullptr;
    bool ended = false;
    std::string why;
};
