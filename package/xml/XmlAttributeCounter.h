#pragma once
// Counts the attributes of every start tag in XML text before the parser is handed it, so that a tag with
// too many is refused before the library spends its time on it (XmlReadLimits.h: the library's cost grows
// with the square of their number, and is spent before any handler of ours is called). The attribute
// defaults a document type's internal subset declares are counted too: the library lays them on every tag
// of their element at a cost that grows with the square of their number.
//
// The text is held whole by the reader, so the counter looks at it a construct at a time (a start tag, a
// comment, a CDATA section, a processing instruction, a document type with its internal subset, a run of
// character data), skipping quoted values, comments and the like whole: it stays linear, and runs ahead of
// the parser rather than behind it. An attribute is an '=' outside quotes in a start tag, so namespace
// declarations count as attributes; a default is a quoted value in an attribute-list declaration. UTF-16
// (either byte order, with or without a byte order mark) is read as 16-bit units, other text as bytes; a
// text the parser would decode otherwise (XmlMarkupEncoding.h: UTF-7, EBCDIC, UTF-32...) is refused
// whole, since its markup is not in the bytes. Text that is not well-formed is left for the parser to
// tell: the counter only ever refuses a text for its encoding or a count. The parser ends its input at a NUL
// character, and so does the counter; it also stops at bytes its decoder finds in error, where the counter,
// which decodes nothing, reads on: what follows such bytes may still be refused.
#include <cstddef>
#include <cstdint>
#include <string>

#include "package/xml/XmlTextStart.h"

class XmlAttributeCounter {
public:
    // Why a text was refused.
    enum class Excess : std::uint8_t { none, foreignEncoding, attributes, defaults };

    // The text must outlive the counter.
    XmlAttributeCounter(const char* text, std::size_t size, std::int32_t mostAttributes, std::int32_t mostDefaults);

    // Looks at the text at least as far as byte end (what the parser is about to be handed). False once the
    // text is refused: its encoding is foreign, a start tag it has looked at has more attributes than the
    // most allowed, or its internal subset declares more attribute defaults than the most allowed.
    bool admitUpTo(std::size_t end);
    Excess refusedFor() const { return excess; }
    // The line of the first attribute or default past the most allowed, from 1 (1 for an encoding); 0
    // before a refusal.
    std::int32_t refusedLine() const { return lineOfRefusal; }
    // The foreign encoding's name, as the text names it.
    const std::string& foreignEncoding() const { return encoding; }

private:
    template <typename Units>
    void walkUpTo(const Units& units, std::size_t endUnit);
    template <typename Units>
    std::int32_t lineAt(const Units& units, std::size_t unit) const;
    std::size_t textBeforeNul() const;

    const unsigned char* text;
    std::size_t size;
    std::int32_t mostAttributes;
    std::int32_t mostDefaults;
    XmlTextStart start;  // its encoding, and the byte order mark's length
    std::string encoding;  // a foreign one; empty for a text read as it starts
    std::size_t nextUnit = 0;       // where the walk stands, in units of the encoding
    std::int32_t defaults = 0;      // the attribute defaults declared so far
    Excess excess = Excess::none;
    std::int32_t lineOfRefusal = 0;
};
