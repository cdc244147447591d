#pragma once
// The start and end tags of an XML text in byte units, told in order, found as the markup walker finds them
// when it skims a part ahead of the parser (MarkupWalker::skimXmlTagsTelling, then next() for what the skim
// leaves): an end tag runs from "</" to the first '>', a start tag from '<' to the first '>' or '<' outside
// quoted values, and comments, CDATA sections and instructions are stepped over whole. It gets there at
// about half the walker's cost by stepping from one tag delimiter to the next (TagDelimiterScan.h): over a
// document's main part, the split (XmlPieceSplit.h) spends 4.6 instructions a byte where the skim spent 8.8.
//
// scanXmlTags(units, mostAttributes, startTag, endTag) calls startTag(open, end) for each start tag, open at
// its '<' and end past what ended it (its '>'; the '<' of a tag broken before one; the end of the text for
// one cut short, a lone '<' at the end too), and endTag(open) for each end tag, one cut short too. Either
// answers whether the scan goes on. The scan answers true once the text has ended, and false when it stopped
// before: at a document type or other "<!" declaration, a comment, CDATA section or instruction the text
// ends inside, a start tag with more than `mostAttributes` attributes (each told by an '=' outside quotes, as
// the read guard counts them), or a call's false. A text the scan answers false for is not to be read in
// pieces: those are the places where the walker leaves the parser to tell.
#include <cstddef>
#include <cstdint>

#include "package/xml/MarkupUnits.h"
#include "package/xml/TagDelimiterScan.h"

namespace xmltagscan {

// Whether the start tag whose '<' is at open has more than `most` attributes. Asked only of a tag longer
// than `most`: a shorter one has no room for more '=' than that.
bool hasTooManyAttributes(MarkupByteUnits units, std::size_t open, std::int64_t most);

// Past the comment, CDATA section or instruction whose '<' is at open; kNoMarkupUnit for a document type
// or other declaration, or markup the text ends inside.
std::size_t pastOtherMarkup(MarkupByteUnits units, std::size_t open);

// Past the end of the start tag whose '<' was the scan's last delimiter: past its '>', at a '<' before one
// (left for the scan to meet again), or the end of the text.
[[gnu::always_inline]] inline std::size_t startTagEnd(MarkupByteUnits units, TagDelimiterScan& delimiters) {
    std::size_t at = 0;
    while (delimiters.next(at)) {
        const unsigned char delimiter = units.text[at];
        if (delimiter == '>') return at + 1;
        if (delimiter == '<') {
            delimiters.restartAt(at);
            return at;
        }
        // A quoted value is stepped over whole: it may hold either. A '#' or '&' is no delimiter here.
        if ((delimiter == '"' || delimiter == '\'') && !delimiters.nextOf(delimiter, at)) break;
    }
    return units.count;
}

}  // namespace xmltagscan

template <typename StartTag, typename EndTag>
[[gnu::always_inline]] inline bool scanXmlTags(MarkupByteUnits units, std::int64_t mostAttributes,
                                               StartTag&& startTag, EndTag&& endTag) {
    TagDelimiterScan delimiters(units.text, units.count);
    std::size_t open = 0;
    while (delimiters.nextOf('<', open)) {
        switch (open + 1 < units.count ? units.text[open + 1] : '\0') {
        case '/': {
            // No name holds a '>': the first past "</" ends the tag, if any does.
            std::size_t close = 0;
            delimiters.nextOf('>', close);
            if (!endTag(open)) return false;
            break;
        }
        case '?':
        case '!': {
            const std::size_t past = xmltagscan::pastOtherMarkup(units, open);
            if (past == kNoMarkupUnit) return false;
            delimiters.restartAt(past);
            break;
        }
        default: {
            const std::size_t end = xmltagscan::startTagEnd(units, delimiters);
            if (end - open > static_cast<std::uint64_t>(mostAttributes) &&
                xmltagscan::hasTooManyAttributes(units, open, mostAttributes))
                return false;
            if (!startTag(open, end)) return false;
            break;
        }
        }
    }
    return true;
}
