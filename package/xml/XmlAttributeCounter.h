#pragma once
// Counts the attributes of every start tag in XML text before the parser is handed it, so that a tag with
// too many is refused before the library spends its time on it (XmlReadLimits.h: the library's cost grows
// with the square of their number, and is spent before any handler of ours is called).
//
// The text is held whole by the reader, so the counter looks at it a construct at a time (a start tag, a
// comment, a CDATA section, a processing instruction, a document type with its internal subset, a run of
// character data), skipping quoted values, comments and the like whole: it stays linear, and runs ahead of
// the parser rather than behind it. An attribute is an '=' outside quotes in a start tag, so namespace
// declarations count as attributes. UTF-16 (either byte order, with or without a byte order mark) is read
// as 16-bit units; every other encoding the parser takes keeps the ASCII bytes of markup as they are.
// Text that is not well-formed is left for the parser to tell: the counter only ever refuses a tag for
// its count.
#include <cstddef>
#include <cstdint>

#include "package/xml/XmlTextStart.h"

class XmlAttributeCounter {
public:
    // The text must outlive the counter.
    XmlAttributeCounter(const char* text, std::size_t size, std::int32_t mostAttributes);

    // Looks at the text at least as far as byte end (what the parser is about to be handed). False once a
    // start tag it has looked at has more attributes than the most allowed.
    bool admitUpTo(std::size_t end);
    // The line of the refused tag's first attribute past the most allowed, from 1; 0 before a refusal.
    std::int32_t refusedLine() const { return lineOfRefusal; }

private:
    template <typename Units>
    void walkUpTo(const Units& units, std::size_t endUnit);
    template <typename Units>
    std::int32_t lineAt(const Units& units, std::size_t unit) const;

    const unsigned char* text;
    std::size_t size;
    std::int32_t mostAttributes;
    XmlTextStart start;  // its encoding, and the byte order mark's length
    std::size_t nextUnit = 0;       // where the walk stands, in units of the encoding
    std::int32_t lineOfRefusal = 0;
};
