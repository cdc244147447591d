#pragma once
// Counts the attributes of every start tag in XML or HTML text before the parser is handed it, so that a
// tag with too many is refused before the library spends its time on it (XmlReadLimits.h: the library's
// cost grows with the square of their number, and is spent before any handler of ours is called). The
// attribute defaults an XML document type's internal subset declares are counted too: the library lays
// them on every tag of their element at a cost that grows with the square of their number.
//
// The text is held whole by the reader, so the counter walks it a construct at a time (MarkupWalker.h),
// running ahead of the parser rather than behind it. In XML an attribute is an '=' outside quotes in a
// start tag, so namespace declarations count as attributes; in HTML it is a name, with a value or without
// one; a default is a quoted value in an attribute-list declaration. A text the parser would decode
// otherwise than the walk reads it (XmlMarkupEncoding.h: UTF-7, EBCDIC, UTF-32..., or an HTML text handed
// over in such a charset) is refused whole, since its markup is not in the units counted. Text that is not
// well-formed is left for the parser to tell: the counter only ever refuses a text for its encoding or a
// count. The XML parser ends its input at a NUL character, and so does the XML count; it also stops at
// bytes its decoder finds in error, where the counter, which decodes nothing, reads on: what follows such
// bytes may still be refused. Where the HTML parser may read a construct in two ways (MarkupWalker.h), the
// counter follows both readings until they meet again, so that it counts at least the attributes of every
// tag the parser may read. It follows kMostHtmlReadings at once: a text with more is refused as one with
// too many attributes (at the line of the construct that adds the one too many), since the reading the
// parser takes may be one left unfollowed, whose tags the counter cannot vouch for.
#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "package/xml/MarkupUnits.h"
#include "package/xml/MarkupWalker.h"

// The most readings of an HTML text the counter follows at once: each of a text's rare ambiguous constructs
// adds one until the two meet again. A text that needs more is refused.
constexpr std::size_t kMostHtmlReadings = 16;

class XmlAttributeCounter {
public:
    // Why a text was refused.
    enum class Excess : std::uint8_t { none, foreignEncoding, attributes, defaults };

    // An XML text, which must outlive the counter.
    XmlAttributeCounter(const char* text, std::size_t size, std::int32_t mostAttributes, std::int32_t mostDefaults);
    // A text of either dialect; charset is the one an HTML text is handed to its parser in (null or empty:
    // none). mostReadings is for tests, whose texts of a few ambiguous constructs show the refusal.
    XmlAttributeCounter(const char* text, std::size_t size, MarkupDialect dialect, std::int32_t mostAttributes,
                        std::int32_t mostDefaults, const char* charset = nullptr,
                        std::size_t mostReadings = kMostHtmlReadings);

    // Looks at the text at least as far as byte end (what the parser is about to be handed). False once the
    // text is refused: its encoding is foreign, a start tag it has looked at has more attributes than the
    // most allowed (or, in HTML, it has come to more readings than kMostHtmlReadings), or its internal
    // subset declares more attribute defaults than the most allowed.
    bool admitUpTo(std::size_t end);
    Excess refusedFor() const { return excess; }
    // The line of the first attribute or default past the most allowed (or of the construct that brought
    // one reading too many), from 1 (1 for an encoding); 0 before a refusal.
    std::int32_t refusedLine() const { return lineOfRefusal; }
    // The foreign encoding's name, as the text (or the HTML text's charset) names it.
    const std::string& foreignEncoding() const { return encoding; }

private:
    template <typename Units>
    void walkUpTo(std::vector<MarkupWalker<Units>>& readings, std::size_t endUnit);
    template <typename Units>
    bool walkOneReadingUpTo(std::vector<MarkupWalker<Units>>& readings, std::size_t endUnit);
    // Counts what the construct the walk has just answered holds; false once the text is refused.
    template <typename Units>
    bool admitsConstruct(MarkupWalker<Units>& walker, const MarkupConstruct& construct);
    template <typename Units>
    void refuse(const MarkupWalker<Units>& walker, std::size_t unit, Excess why);

    std::int32_t mostAttributes;
    std::int32_t mostDefaults;
    std::size_t mostReadings;
    std::size_t markBytes = 0;  // the byte order mark's, before the first unit
    bool twoByteUnits = false;
    // The walks of the text's readings (one but for an ambiguous HTML text), in units of its encoding.
    std::variant<std::vector<MarkupWalker<MarkupByteUnits>>, std::vector<MarkupWalker<MarkupUtf16Units>>> readings;
    std::string encoding;       // a foreign one; empty for a text read as it starts
    std::int32_t defaults = 0;  // the attribute defaults declared so far
    Excess excess = Excess::none;
    std::int32_t lineOfRefusal = 0;
};
