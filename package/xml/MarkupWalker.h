#pragma once
// Steps over XML or HTML text a construct at a time, the way the parser that will read it finds its markup:
// the quick readers that look at a text before the parser does (XmlAttributeCounter.h, XmlMarkupEncoding.h,
// XmlRootStart.h, XmlTreeMemory.h, HtmlCharset.h) all find markup through it, so they agree with each
// other and with the parser on where every construct starts and ends.
//
// A construct is character data, an XML declaration, a processing instruction, a comment, a CDATA section,
// a document type (with its internal subset), another "<!" declaration, a start tag (its name, then each of
// its attributes on request), an end tag, or the raw content of an HTML script or style element. The walk
// is linear, and stops wherever its caller stops asking: a construct cut off by the end of the text ends
// with it, marked cut short.
//
// The XML dialect reads as the XML parser does up to the first fault, and past one goes on in the way that
// finds every '=' of a start tag outside quotes: an attribute is told by its '=', so a text that is not
// well-formed shows at least the attributes the parser would take from it. The HTML dialect reads as the
// HTML parser of libxml2 2.9.14 does, recovering: names in any case, attributes with no value or an
// unquoted one, script and style content that is no markup, a document type with no internal subset,
// comments ended by "-->" or "--!>", processing instructions ended by '>', and a '<' that opens nothing as
// text. Where that parser's reading rests on what the walk cannot know (which elements are open, how it
// decodes a character past ASCII, where its input buffer ends), the walk takes one reading and marks the
// construct ambiguous: otherReading() then answers a walk that goes on in the other.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "package/xml/MarkupUnits.h"

enum class MarkupDialect : std::uint8_t { xml, html };

enum class MarkupKind : std::uint8_t {
    end,             // the text has ended
    text,            // character data, and in HTML a '<' that opens no markup
    rawText,         // the content of an HTML script or style element
    xmlDeclaration,  // "<?xml" and a blank at the very start of an XML text
    instruction,
    comment,
    cdata,
    documentType,
    declaration,  // any other "<!" of XML
    startTag,
    endTag,
};

struct MarkupSpan {
    std::size_t begin = 0;
    std::size_t end = 0;

    bool empty() const { return begin >= end; }
    std::size_t size() const { return end > begin ? end - begin : 0; }
};

struct MarkupConstruct {
    MarkupKind kind = MarkupKind::end;
    std::size_t begin = 0;
    // Past its last unit. A start tag and an XML document type or declaration are stepped through on request
    // (nextInTag, nextAttributeDefault): for them it is where those steps begin.
    std::size_t end = 0;
    MarkupSpan name;  // a tag's name, an instruction's target, a document type's name
    bool cutShort = false;  // the text ended inside it
    bool ambiguous = false;  // HTML: the parser may read it otherwise (MarkupWalker::otherReading)
};

// What one step through a start tag found.
enum class MarkupTagStep : std::uint8_t {
    attribute,
    stray,     // something that is no attribute: XML's name without '=', stray quote or '/'; HTML's bogus text
    end,       // '>'
    emptyEnd,  // "/>"
    broken,    // XML: a '<' before the tag's end, where the walk goes on
    cutShort,  // the text ended inside the tag
};

struct MarkupAttribute {
    MarkupSpan name;
    MarkupSpan value;        // inside its quotes
    std::size_t where = 0;   // its '=' in XML, which tells it; its name's first unit in HTML
    bool hasValue = false;   // an '=' and a value after it (XML: a quoted one)
    bool quoted = false;
    bool cutShort = false;  // the text ended inside it
};

// The encoding name an XML declaration gives, read as the parser reads it.
struct MarkupDeclaredEncoding {
    bool named = false;  // false: the parser takes none from the declaration
    MarkupSpan name;
    std::size_t switchUnit = 0;  // past the name's closing quote: where the parser switches to it
};

namespace markupwalk {

constexpr bool isBlank(char32_t unit) {
    return unit == ' ' || unit == '\t' || unit == '\r' || unit == '\n';
}
constexpr bool isAsciiLetter(char32_t unit) {
    return (unit >= 'a' && unit <= 'z') || (unit >= 'A' && unit <= 'Z');
}
constexpr bool isAsciiDigit(char32_t unit) {
    return unit >= '0' && unit <= '9';
}
constexpr char32_t asciiLower(char32_t unit) {
    return unit >= 'A' && unit <= 'Z' ? unit - 'A' + 'a' : unit;
}
// The units that end an XML name in a tag or an instruction. Any other may stand in one here: a character
// that XML does not allow in a name only makes a name no reader matches.
constexpr bool endsXmlName(char32_t unit) {
    return isBlank(unit) || unit == '/' || unit == '>' || unit == '=' || unit == '?' || unit == '<' ||
           unit == '"' || unit == '\'';
}
// The HTML parser's names of tags and attributes: ASCII only, cut after kLongestHtmlName characters (the
// rest of a longer one is read as what follows it).
constexpr bool beginsHtmlName(char32_t unit) {
    return isAsciiLetter(unit) || unit == '_' || unit == ':' || unit == '.';
}
constexpr bool inHtmlName(char32_t unit) {
    return beginsHtmlName(unit) || isAsciiDigit(unit) || unit == '-';
}
constexpr std::size_t kLongestHtmlName = 100;
// The HTML parser reads an instruction's target and a document type's name as it reads other names, but
// answers none for an ASCII one that runs to the end of its input buffer, which holds at least 250 bytes
// past where the name starts: a longer name may or may not be read as one.
constexpr std::size_t kLongestSureHtmlName = 240;

struct ByteClasses {
    bool endsName[256] = {};
    constexpr ByteClasses() {
        for (int byte = 0; byte < 256; ++byte) endsName[byte] = endsXmlName(static_cast<char32_t>(byte));
    }
};
constexpr ByteClasses kByteClasses;

// The units that end a run of a start tag's plain characters: an attribute's '=', a quote, the tag's end.
constexpr bool isTagMarkup(char32_t unit) {
    return unit == '=' || unit == '"' || unit == '\'' || unit == '>' || unit == '<';
}

struct TagMarkupBytes {
    bool markup[256] = {};
    constexpr TagMarkupBytes() {
        for (int byte = 0; byte < 256; ++byte) markup[byte] = isTagMarkup(static_cast<char32_t>(byte));
    }
};
constexpr TagMarkupBytes kTagMarkupBytes;

// The first unit from `at` that is markup in a start tag, or the end.
template <typename Units>
[[gnu::always_inline]] inline std::size_t tagPlainEnd(const Units& units, std::size_t at) {
    if constexpr (std::is_same_v<Units, MarkupByteUnits>) {
        const std::size_t found = firstMarkupByte(
            units.text, at, units.count,
#if defined(__SSE2__)
            [](__m128i block) {
                return markupBytesEqual(block, '=') | markupBytesEqual(block, '"') | markupBytesEqual(block, '\'') |
                       markupBytesEqual(block, '>') | markupBytesEqual(block, '<');
            },
#else
            nullptr,
#endif
            [](unsigned char byte) { return kTagMarkupBytes.markup[byte]; });
        at = found == kNoMarkupUnit ? std::max(at, units.count) : found;
    } else {
        while (at < units.count && !isTagMarkup(units.at(at))) ++at;
    }
    return at;
}

template <typename Units>
std::size_t xmlNameEnd(const Units& units, std::size_t at, std::size_t limit) {
    if constexpr (std::is_same_v<Units, MarkupByteUnits>) {
        while (at < limit && !kByteClasses.endsName[units.text[at]]) ++at;
    } else {
        while (at < limit && !endsXmlName(units.at(at))) ++at;
    }
    return at;
}

}  // namespace markupwalk

template <typename Units>
class MarkupWalker {
public:
    MarkupWalker(const Units& units, MarkupDialect dialect) : units(units), dialect(dialect) {}

    // The next construct, after stepping over what is left of the one before. This and the XML steps it
    // takes most are inlined into the loops that walk whole parts ahead of the parser (the attribute count,
    // the element count), where a call a construct would cost a fifth of the walk.
    [[gnu::always_inline]] MarkupConstruct next() {
        finishInside();
        if (at >= units.count) return construct(MarkupKind::end, at, at);
        if (dialect == MarkupDialect::html) return nextHtml();
        if (units.at(at) != '<') return textTo(at, units.find('<', at));
        return xmlMarkup();
    }

    // Steps over XML character data, end tags and start tags while the walk stands before `until`, as next()
    // steps and countAttributesInTag(most, pastMost) counts each start tag, and stops before any other
    // construct ("<?", "<!", a '<' that ends the text) and at the end, where next() goes on: true, the walk
    // standing as countAttributesInTag leaves it, once a start tag has more than `most` attributes. The
    // counter's walk of a part ahead of the parser is nearly all such constructs, each a few bytes: stepped
    // here without a MarkupConstruct made and looked at for each, it costs half as much. A start tag's name
    // is passed over with its plain characters (no byte of a name is markup in a tag), and not noted: only
    // HTML's raw content needs it. XML byte units only: anything else steps nothing.
    [[gnu::always_inline]] bool skimXmlTagsUpTo(std::size_t until, std::int64_t most, std::size_t& pastMost) {
        return skimXmlTagsTelling(until, most, pastMost, [](std::size_t, std::size_t) {}, [](std::size_t) {});
    }

    // skimXmlTagsUpTo, telling startTag(open, end) of each start tag it counted whole (open: the unit of its
    // '<'; end: past what ended it, its '>' for a tag that ended there) and endTag(open) of each end tag:
    // a walk that follows the elements' nesting at the skim's cost.
    template <typename StartTag, typename EndTag>
    [[gnu::always_inline]] bool skimXmlTagsTelling(std::size_t until, std::int64_t most, std::size_t& pastMost,
                                                   StartTag&& startTag, EndTag&& endTag) {
        if constexpr (std::is_same_v<Units, MarkupByteUnits>) {
            if (dialect != MarkupDialect::xml || inside != Inside::nothing) return false;
            while (at < until && at < units.count) {
                if (units.text[at] != '<') {
                    const std::size_t open = units.find('<', at);
                    at = open == kNoMarkupUnit ? units.count : open;
                    continue;
                }
                if (units.count - at < 2) return false;
                const unsigned char second = units.text[at + 1];
                if (second == '?' || second == '!') return false;
                const std::size_t open = at;
                if (second == '/') {
                    // No name holds a '>': the first past "</" is the one after the name.
                    const std::size_t close = units.find('>', at + 2);
                    at = close == kNoMarkupUnit ? units.count : close + 1;
                    endTag(open);
                    continue;
                }
                at += 1;
                inside = Inside::startTag;
                tagEnding = MarkupTagStep::cutShort;
                tagName = MarkupSpan{};
                if (countXmlAttributesInTag(most, pastMost) > most) return true;
                startTag(open, at);
            }
        }
        return false;
    }

    // The next step through the start tag next() answered last, from after its name; once the tag has
    // ended, what ended it, again and again.
    MarkupTagStep nextInTag(MarkupAttribute& attribute) {
        if (inside != Inside::startTag) return tagEnding;
        const MarkupTagStep step =
            dialect == MarkupDialect::xml ? xmlTagStep(at, units.count, attribute) : htmlTagStep(attribute);
        if (step != MarkupTagStep::attribute && step != MarkupTagStep::stray) closeTag(step);
        return step;
    }

    // Steps through the rest of the start tag next() answered last, counting its attributes: how many, the
    // walk standing where the count passed `most` when it did (what nextInTag would find, faster).
    [[gnu::always_inline]] std::int64_t countAttributesInTag(std::int64_t most, std::size_t& pastMost) {
        if (dialect == MarkupDialect::html) {
            std::int64_t attributes = 0;
            MarkupAttribute attribute;
            for (MarkupTagStep step = nextInTag(attribute);
                 step == MarkupTagStep::attribute || step == MarkupTagStep::stray; step = nextInTag(attribute)) {
                if (step == MarkupTagStep::attribute && ++attributes > most) {
                    pastMost = attribute.where;
                    return attributes;
                }
            }
            return attributes;
        }
        return countXmlAttributesInTag(most, pastMost);
    }

    // The next attribute default that the document type (or other "<!" declaration) next() answered last
    // declares in its internal subset: the unit of its opening quote. False once the declaration has ended.
    bool nextAttributeDefault(std::size_t& quote);

    // An instruction's data: after its target and the blanks after it, to its end ("?>" in XML, '>' in HTML).
    MarkupSpan instructionData(const MarkupConstruct& instruction) const {
        const std::size_t closing = dialect == MarkupDialect::xml ? 2 : 1;
        const std::size_t end = instruction.cutShort ? instruction.end : instruction.end - closing;
        return MarkupSpan{std::min(skipBlanks(instruction.name.end, end), end), end};
    }

    // The pseudo-attributes of an instruction's data, written as a start tag writes attributes: one step from
    // `from`, which it moves on.
    MarkupTagStep nextInInstruction(const MarkupConstruct& instruction, std::size_t& from,
                                    MarkupAttribute& attribute) const {
        return xmlTagStep(from, instructionData(instruction).end, attribute);
    }

    // The encoding the XML declaration next() answered names, read as the parser reads it, fault for fault.
    MarkupDeclaredEncoding declaredEncoding(const MarkupConstruct& declaration) const;

    // Whether the two spans hold the same name, in any case in HTML.
    bool sameNames(MarkupSpan one, MarkupSpan other) const {
        if (one.size() != other.size()) return false;
        for (std::size_t index = 0; index < one.size(); ++index) {
            const char32_t unit = units.at(one.begin + index);
            const char32_t otherUnit = units.at(other.begin + index);
            if (dialect == MarkupDialect::html ? markupwalk::asciiLower(unit) != markupwalk::asciiLower(otherUnit)
                                               : unit != otherUnit)
                return false;
        }
        return true;
    }

    // Whether the span holds the ASCII name, in any case in HTML.
    bool spanIs(MarkupSpan span, std::string_view name) const {
        if (span.size() != name.size()) return false;
        for (std::size_t index = 0; index < name.size(); ++index) {
            const char32_t unit = units.at(span.begin + index);
            const auto wanted = static_cast<char32_t>(static_cast<unsigned char>(name[index]));
            if (dialect == MarkupDialect::html ? markupwalk::asciiLower(unit) != wanted : unit != wanted) return false;
        }
        return true;
    }

    // The span's characters, one byte each: ASCII as itself, any other unit as 0x80.
    std::string asciiOf(MarkupSpan span) const {
        std::string ascii;
        ascii.reserve(span.size());
        for (std::size_t index = span.begin; index < span.end && index < units.count; ++index) {
            const char32_t unit = units.at(index);
            ascii += unit < 0x80 ? static_cast<char>(unit) : '\x80';
        }
        return ascii;
    }

    // The walk that reads the ambiguous construct next() answered last as the parser may read it otherwise,
    // standing after it.
    MarkupWalker otherReading() const {
        MarkupWalker other = *this;
        other.at = alternative.at;
        other.rawElement = alternative.rawElement;
        return other;
    }

    // Whether the other walk stands where this one does, between constructs, and reads on alike.
    bool readsAlike(const MarkupWalker& other) const {
        return at == other.at && inside == Inside::nothing && other.inside == Inside::nothing &&
               inHtmlProlog == other.inHtmlProlog && rightAfterHtmlDocumentType == other.rightAfterHtmlDocumentType &&
               sameNames(rawElement, other.rawElement);
    }

    // Whether the start tag or declaration stepped through last ended before the text did.
    bool endedWhole() const { return lastEndedWhole; }

    std::size_t position() const { return at; }
    const Units& text() const { return units; }

private:
    enum class Inside : std::uint8_t { nothing, startTag, declaration };
    // Where the walk stands in an XML document type: outside its internal subset, in it, or in one of the
    // subset's attribute-list declarations.
    enum class SubsetPlace : std::uint8_t { outside, subset, attributeList };

    MarkupConstruct construct(MarkupKind kind, std::size_t begin, std::size_t end) const {
        MarkupConstruct made;
        made.kind = kind;
        made.begin = begin;
        made.end = end;
        return made;
    }

    // Character data from `begin` to the unit `end` (kNoMarkupUnit: the end of the text).
    MarkupConstruct textTo(std::size_t begin, std::size_t end) {
        at = end == kNoMarkupUnit ? units.count : end;
        return construct(MarkupKind::text, begin, at);
    }

    // Past the first `literal` that starts at `from` or later; the end of the text, cut short, without one.
    MarkupConstruct through(MarkupKind kind, std::size_t begin, std::string_view literal, std::size_t from) {
        MarkupConstruct made = construct(kind, begin, after(literal, from));
        made.cutShort = made.end == kNoMarkupUnit;
        if (made.cutShort) made.end = units.count;
        at = made.end;
        return made;
    }

    bool startsWith(std::size_t from, std::string_view literal) const {
        if (from > units.count || units.count - from < literal.size()) return false;
        for (std::size_t index = 0; index < literal.size(); ++index)
            if (units.at(from + index) != static_cast<unsigned char>(literal[index])) return false;
        return true;
    }

    bool startsWithAnyCase(std::size_t from, std::string_view literal) const {
        if (from > units.count || units.count - from < literal.size()) return false;
        for (std::size_t index = 0; index < literal.size(); ++index)
            if (markupwalk::asciiLower(units.at(from + index)) !=
                markupwalk::asciiLower(static_cast<unsigned char>(literal[index])))
                return false;
        return true;
    }

    // Past the first appearance of the literal that starts at `from` or later; kNoMarkupUnit without one.
    std::size_t after(std::string_view literal, std::size_t from) const {
        for (std::size_t last = from + literal.size() - 1;; ++last) {
            last = units.find(literal.back(), last);
            if (last == kNoMarkupUnit) return kNoMarkupUnit;
            if (startsWith(last + 1 - literal.size(), literal)) return last + 1;
        }
    }

    // As after, with the end of the text where the literal never comes.
    std::size_t afterOrEnd(std::string_view literal, std::size_t from) const {
        const std::size_t end = after(literal, from);
        return end == kNoMarkupUnit ? units.count : end;
    }

    std::size_t skipBlanks(std::size_t from, std::size_t limit) const {
        while (from < limit && markupwalk::isBlank(units.at(from))) ++from;
        return from;
    }

    // Past the quoted run that opens at `quote`; `limit` when it does not close before it.
    std::size_t afterQuoted(std::size_t quote, std::size_t limit) const {
        const std::size_t close = units.find(static_cast<char>(units.at(quote)), quote + 1);
        return close == kNoMarkupUnit || close >= limit ? limit : close + 1;
    }

    void finishInside() {
        if (inside == Inside::startTag) skipRestOfTag();
        std::size_t quote = 0;
        while (inside == Inside::declaration) nextAttributeDefault(quote);
    }

    void skipRestOfTag() {
        if (dialect == MarkupDialect::html) {
            MarkupAttribute attribute;
            while (inside == Inside::startTag) nextInTag(attribute);
            return;
        }
        std::size_t pastMost = 0;
        countXmlAttributesInTag(INT64_MAX, pastMost);
    }

    // Every '=' outside quotes is an attribute (xmlTagStep tells one by each); the tag ends at a '>' or a '<'
    // outside quotes.
    [[gnu::always_inline]] std::int64_t countXmlAttributesInTag(std::int64_t most, std::size_t& pastMost) {
        std::int64_t attributes = 0;
        for (; (at = markupwalk::tagPlainEnd(units, at)) < units.count; ++at) {
            switch (units.at(at)) {
            case '>':
                ++at;
                closeTag(MarkupTagStep::end);
                return attributes;
            case '<':
                closeTag(MarkupTagStep::broken);
                return attributes;
            case '"':
            case '\'':
                at = afterQuoted(at, units.count) - 1;
                break;
            default:  // '='
                if (++attributes > most) {
                    pastMost = at;
                    return attributes;
                }
                break;
            }
        }
        closeTag(MarkupTagStep::cutShort);
        return attributes;
    }

    void closeTag(MarkupTagStep step) {
        inside = Inside::nothing;
        tagEnding = step;
        lastEndedWhole = step != MarkupTagStep::cutShort;
        if (step == MarkupTagStep::end && dialect == MarkupDialect::html &&
            (spanIs(tagName, "script") || spanIs(tagName, "style")))
            rawElement = tagName;
    }

    MarkupConstruct startTagAt(std::size_t open, MarkupSpan name) {
        MarkupConstruct made = construct(MarkupKind::startTag, open, name.end);
        made.name = name;
        tagName = name;
        at = name.end;
        inside = Inside::startTag;
        tagEnding = MarkupTagStep::cutShort;
        return made;
    }

    // --- XML ---

    [[gnu::always_inline]] MarkupConstruct xmlMarkup() {
        const std::size_t open = at;
        if (open + 1 >= units.count) return startTagAt(open, MarkupSpan{units.count, units.count});
        switch (units.at(open + 1)) {
        case '?':
            return xmlInstruction(open);
        case '/': {
            // No name holds a '>': the tag's end is looked for past it.
            const MarkupSpan name{open + 2, markupwalk::xmlNameEnd(units, open + 2, units.count)};
            MarkupConstruct made = through(MarkupKind::endTag, open, ">", name.end);
            made.name = name;
            return made;
        }
        case '!':
            if (startsWith(open, "<!--")) return through(MarkupKind::comment, open, "-->", open + 4);
            if (startsWith(open, "<![CDATA[")) return through(MarkupKind::cdata, open, "]]>", open + 9);
            return xmlDeclarationStart(open);
        default:
            return startTagAt(open, MarkupSpan{open + 1, markupwalk::xmlNameEnd(units, open + 1, units.count)});
        }
    }

    MarkupConstruct xmlInstruction(std::size_t open) {
        const MarkupSpan target{open + 2, markupwalk::xmlNameEnd(units, open + 2, units.count)};
        // The declaration is "<?xml" and a blank at the very start.
        const bool declaration = open == 0 && spanIs(target, "xml") && target.end < units.count &&
                                 markupwalk::isBlank(units.at(target.end));
        MarkupConstruct made =
            through(declaration ? MarkupKind::xmlDeclaration : MarkupKind::instruction, open, "?>", open + 2);
        made.name = target;
        return made;
    }

    // A document type, or any other "<!" declaration: stepped through by nextAttributeDefault.
    MarkupConstruct xmlDeclarationStart(std::size_t open) {
        const bool documentType = startsWith(open, "<!DOCTYPE");
        MarkupConstruct made = construct(documentType ? MarkupKind::documentType : MarkupKind::declaration, open,
                                         open + (documentType ? 9 : 2));
        if (documentType) {
            const std::size_t name = skipBlanks(made.end, units.count);
            made.name = MarkupSpan{name, markupwalk::xmlNameEnd(units, name, units.count)};
        }
        at = made.end;
        inside = Inside::declaration;
        subsetPlace = SubsetPlace::outside;
        return made;
    }

    MarkupTagStep xmlTagStep(std::size_t& from, std::size_t limit, MarkupAttribute& attribute) const;

    // --- HTML ---

    MarkupConstruct nextHtml();
    MarkupConstruct htmlMarkup();
    MarkupConstruct htmlRawContent();
    MarkupConstruct htmlEndTag(std::size_t open);
    MarkupConstruct htmlComment(std::size_t open);
    MarkupConstruct htmlDocumentType(std::size_t open);
    MarkupConstruct htmlInstructionOrText(std::size_t open);
    MarkupTagStep htmlTagStep(MarkupAttribute& attribute);

    std::size_t htmlNameEnd(std::size_t from) const {
        std::size_t end = from;
        while (end < units.count && end - from < markupwalk::kLongestHtmlName && markupwalk::inHtmlName(units.at(end)))
            ++end;
        return end;
    }

    // How the HTML parser reads the name of an instruction's target or a document type from `from`.
    enum class HtmlNameReading : std::uint8_t { none, sure, unsure };
    HtmlNameReading htmlNameReading(std::size_t from, std::size_t& end) const;

    MarkupConstruct ambiguousConstruct(MarkupConstruct made, std::size_t otherAt, MarkupSpan otherRawElement) {
        made.ambiguous = true;
        alternative = Alternative{otherAt, otherRawElement};
        return made;
    }

    Units units;  // a view of the text, which outlives the walk
    MarkupDialect dialect;
    std::size_t at = 0;
    Inside inside = Inside::nothing;
    MarkupTagStep tagEnding = MarkupTagStep::end;
    MarkupSpan tagName;
    SubsetPlace subsetPlace = SubsetPlace::outside;
    // HTML: the script or style element whose raw content comes next (empty for none).
    MarkupSpan rawElement;
    // HTML: only blanks, comments and instructions stand before the walk, where the parser reads a document
    // type as the document's own; one elsewhere it reads too, then takes nothing but a comment, an
    // instruction or a start tag right after it.
    bool inHtmlProlog = true;
    bool rightAfterHtmlDocumentType = false;
    bool lastEndedWhole = true;
    // Where the other reading of the last ambiguous construct stands after it.
    struct Alternative {
        std::size_t at = 0;
        MarkupSpan rawElement;
    } alternative;
};

template <typename Units>
bool MarkupWalker<Units>::nextAttributeDefault(std::size_t& quote) {
    if (inside != Inside::declaration) return false;
    while (at < units.count) {
        const char32_t unit = units.at(at);
        switch (subsetPlace) {
        case SubsetPlace::outside:
            if (unit == '>') {
                ++at;
                inside = Inside::nothing;
                lastEndedWhole = true;
                return false;
            } else if (unit == '"' || unit == '\'') {
                at = afterQuoted(at, units.count);
            } else {
                if (unit == '[') subsetPlace = SubsetPlace::subset;
                ++at;
            }
            break;
        case SubsetPlace::subset:
            // Quoted literals, comments and instructions may hold a ']' or a '>'.
            if (unit == ']') {
                subsetPlace = SubsetPlace::outside;
                ++at;
            } else if (unit == '"' || unit == '\'') {
                at = afterQuoted(at, units.count);
            } else if (startsWith(at, "<!--")) {
                at = afterOrEnd("-->", at + 4);
            } else if (startsWith(at, "<?")) {
                at = afterOrEnd("?>", at + 2);
            } else if (startsWith(at, "<!ATTLIST")) {
                subsetPlace = SubsetPlace::attributeList;
                at += 9;
            } else {
                ++at;
            }
            break;
        case SubsetPlace::attributeList:
            // Each quoted value is an attribute's default; an enumeration of values is written unquoted.
            if (unit == '>') {
                subsetPlace = SubsetPlace::subset;
                ++at;
            } else if (unit == '"' || unit == '\'') {
                quote = at;
                at = afterQuoted(at, units.count);
                return true;
            } else {
                ++at;
            }
            break;
        }
    }
    inside = Inside::nothing;
    lastEndedWhole = false;
    return false;
}

// One step through a start tag (or an instruction's pseudo-attributes) as XML writes it: blanks, then a
// name, '=' and a quoted value. Past a fault it goes on so that every '=' outside quotes is an attribute.
template <typename Units>
MarkupTagStep MarkupWalker<Units>::xmlTagStep(std::size_t& from, std::size_t limit, MarkupAttribute& attribute) const {
    std::size_t here = skipBlanks(from, limit);
    from = here;
    if (here >= limit) return MarkupTagStep::cutShort;
    switch (units.at(here)) {
    case '>':
        from = here + 1;
        return MarkupTagStep::end;
    case '<':
        return MarkupTagStep::broken;
    case '/':
        if (here + 1 >= limit) {
            from = limit;
            return MarkupTagStep::cutShort;
        }
        from = here + (units.at(here + 1) == '>' ? 2 : 1);
        return units.at(here + 1) == '>' ? MarkupTagStep::emptyEnd : MarkupTagStep::stray;
    case '"':
    case '\'':
        from = afterQuoted(here, limit);
        return MarkupTagStep::stray;
    default:
        break;
    }
    attribute = MarkupAttribute{};
    attribute.name = MarkupSpan{here, markupwalk::xmlNameEnd(units, here, limit)};
    here = skipBlanks(attribute.name.end, limit);
    from = here;
    if (here >= limit) return MarkupTagStep::cutShort;
    if (units.at(here) != '=') {
        if (attribute.name.empty()) from = here + 1;  // a '?', which ends names
        return MarkupTagStep::stray;
    }
    attribute.where = here;
    here = skipBlanks(here + 1, limit);
    from = here;
    if (here >= limit) {
        attribute.cutShort = true;
        return MarkupTagStep::attribute;
    }
    const char32_t quote = units.at(here);
    if (quote != '"' && quote != '\'') return MarkupTagStep::attribute;
    attribute.hasValue = attribute.quoted = true;
    const std::size_t close = units.find(static_cast<char>(quote), here + 1);
    attribute.cutShort = close == kNoMarkupUnit || close >= limit;
    attribute.value = MarkupSpan{here + 1, attribute.cutShort ? limit : close};
    from = attribute.cutShort ? limit : close + 1;
    return MarkupTagStep::attribute;
}

template <typename Units>
MarkupDeclaredEncoding MarkupWalker<Units>::declaredEncoding(const MarkupConstruct& declaration) const {
    // The parser's reading of "<?xml" version? encoding: each fault stops where the parser stops. A
    // version's value is a quoted digit, '.' and digits; what is left after a fault in it is still looked
    // at for the encoding.
    MarkupDeclaredEncoding declared;
    if (declaration.kind != MarkupKind::xmlDeclaration) return declared;
    std::size_t here = skipBlanks(declaration.name.end, units.count);
    const auto unitAt = [this](std::size_t index) -> char32_t { return index < units.count ? units.at(index) : 0; };
    const auto take = [&](char32_t wanted) {
        if (unitAt(here) != wanted) return false;
        ++here;
        return true;
    };
    if (startsWith(here, "version")) {
        here = skipBlanks(here + 7, units.count);
        if (take('=')) {
            here = skipBlanks(here, units.count);
            const char32_t quote = unitAt(here);
            if (quote == '"' || quote == '\'') {
                ++here;
                if (markupwalk::isAsciiDigit(unitAt(here))) {
                    ++here;
                    if (take('.'))
                        while (markupwalk::isAsciiDigit(unitAt(here))) ++here;
                }
                take(quote);
            }
        }
    }
    if (!markupwalk::isBlank(unitAt(here)) && unitAt(here) == '?' && unitAt(here + 1) == '>') return declared;
    here = skipBlanks(here, units.count);
    if (!startsWith(here, "encoding")) return declared;
    here = skipBlanks(here + 8, units.count);
    if (!take('=')) return declared;
    here = skipBlanks(here, units.count);
    const char32_t quote = unitAt(here);
    if (quote != '"' && quote != '\'') return declared;
    const std::size_t nameStart = ++here;
    if (markupwalk::isAsciiLetter(unitAt(here))) {
        while (markupwalk::isAsciiLetter(unitAt(here)) || markupwalk::isAsciiDigit(unitAt(here)) ||
               unitAt(here) == '.' || unitAt(here) == '_' || unitAt(here) == '-')
            ++here;
    }
    if (here == nameStart || unitAt(here) != quote) return declared;
    declared.named = true;
    declared.name = MarkupSpan{nameStart, here};
    declared.switchUnit = here + 1;
    return declared;
}

template <typename Units>
MarkupConstruct MarkupWalker<Units>::nextHtml() {
    if (!rawElement.empty()) return htmlRawContent();
    const char32_t first = units.at(at);
    if (first != '<') {
        rightAfterHtmlDocumentType = false;
        MarkupConstruct made = textTo(at, units.find('<', at));
        for (std::size_t index = made.begin; index < made.end && inHtmlProlog; ++index)
            inHtmlProlog = markupwalk::isBlank(units.at(index));
        return made;
    }
    return htmlMarkup();
}

template <typename Units>
MarkupConstruct MarkupWalker<Units>::htmlMarkup() {
    const std::size_t open = at;
    const char32_t second = open + 1 < units.count ? units.at(open + 1) : 0;
    const bool restricted = rightAfterHtmlDocumentType;
    rightAfterHtmlDocumentType = false;
    if (second == '?') return htmlInstructionOrText(open);
    if (startsWith(open, "<!--")) return htmlComment(open);
    const bool prolog = inHtmlProlog;
    inHtmlProlog = false;
    if (markupwalk::isAsciiLetter(second))
        return startTagAt(open, MarkupSpan{open + 1, htmlNameEnd(open + 1)});
    // Right after a document type the parser reads no end tag or other declaration: its '<' is text.
    if (!restricted) {
        if (second == '/') return htmlEndTag(open);
        if (second == '!' && startsWithAnyCase(open + 2, "DOCTYPE")) {
            MarkupConstruct made = htmlDocumentType(open);
            rightAfterHtmlDocumentType = !prolog;
            return made;
        }
    }
    return textTo(open, units.find('<', open + 1));
}

template <typename Units>
MarkupConstruct MarkupWalker<Units>::htmlRawContent() {
    const std::size_t from = at;
    if (units.at(from) == '<' && from + 1 < units.count) {
        const char32_t second = units.at(from + 1);
        // What the parser looks at before the raw content: an end tag (any: it may close an element open
        // around this one, which ends this one too) or a start tag that closes the element.
        if (second == '/') {
            if (from + 2 < units.count && markupwalk::beginsHtmlName(units.at(from + 2))) {
                // Its own end tag ends the content; another ends it when it names an element open around it.
                const MarkupSpan element = rawElement;
                rawElement = MarkupSpan{};
                const MarkupConstruct made = htmlEndTag(from);
                if (sameNames(made.name, element)) return made;
                return ambiguousConstruct(made, at, element);
            }
            at = from + 2;
            return construct(MarkupKind::text, from, at);
        }
        if (markupwalk::isAsciiLetter(second) || second == '_' || second == ':') {
            std::size_t end = from + 1;
            while (end < units.count && end - from - 1 < markupwalk::kLongestHtmlName &&
                   markupwalk::inHtmlName(units.at(end)) && units.at(end) != '.')
                ++end;
            const MarkupSpan name{from + 1, end};
            const bool closes = spanIs(rawElement, "script") ? spanIs(name, "noscript")
                                                             : spanIs(name, "body") || spanIs(name, "frameset");
            if (closes) {
                rawElement = MarkupSpan{};
                return nextHtml();
            }
        }
    }
    // The content runs to "</" and the element's name in any case.
    for (std::size_t open = units.find('<', from); open != kNoMarkupUnit; open = units.find('<', open + 1)) {
        if (open + 1 >= units.count || units.at(open + 1) != '/') continue;
        bool named = open + 2 + rawElement.size() <= units.count;
        for (std::size_t index = 0; named && index < rawElement.size(); ++index)
            named = markupwalk::asciiLower(units.at(open + 2 + index)) ==
                    markupwalk::asciiLower(units.at(rawElement.begin + index));
        if (!named) continue;
        at = open;
        return construct(MarkupKind::rawText, from, open);
    }
    at = units.count;
    return construct(MarkupKind::rawText, from, at);
}

template <typename Units>
MarkupConstruct MarkupWalker<Units>::htmlEndTag(std::size_t open) {
    if (open + 2 >= units.count || !markupwalk::beginsHtmlName(units.at(open + 2))) {
        // "</" with no name: the parser passes over the two and reads on.
        at = open + 2;
        return construct(MarkupKind::text, open, at);
    }
    const MarkupSpan name{open + 2, htmlNameEnd(open + 2)};
    MarkupConstruct made = through(MarkupKind::endTag, open, ">", name.end);
    made.name = name;
    return made;
}

template <typename Units>
MarkupConstruct MarkupWalker<Units>::htmlComment(std::size_t open) {
    // Ended by the first "-->" or "--!>" past the opening "<!--".
    for (std::size_t dash = units.find('-', open + 4); dash != kNoMarkupUnit; dash = units.find('-', dash + 1)) {
        if (startsWith(dash, "-->")) {
            at = dash + 3;
            return construct(MarkupKind::comment, open, at);
        }
        if (startsWith(dash, "--!>")) {
            at = dash + 4;
            return construct(MarkupKind::comment, open, at);
        }
    }
    at = units.count;
    MarkupConstruct made = construct(MarkupKind::comment, open, at);
    made.cutShort = true;
    return made;
}

template <typename Units>
typename MarkupWalker<Units>::HtmlNameReading MarkupWalker<Units>::htmlNameReading(std::size_t from,
                                                                                 std::size_t& end) const {
    end = from;
    if (from >= units.count) return HtmlNameReading::none;
    const char32_t first = units.at(from);
    // A character past ASCII is a name's first one when the parser decodes it to a letter.
    if (first >= 0x80) return HtmlNameReading::unsure;
    if (!markupwalk::isAsciiLetter(first) && first != '_' && first != ':') return HtmlNameReading::none;
    while (end < units.count && markupwalk::inHtmlName(units.at(end))) ++end;
    // A character past ASCII after the ASCII name may go on with it.
    if (end < units.count && units.at(end) >= 0x80) return HtmlNameReading::unsure;
    return end - from < markupwalk::kLongestSureHtmlName ? HtmlNameReading::sure : HtmlNameReading::unsure;
}

template <typename Units>
MarkupConstruct MarkupWalker<Units>::htmlInstructionOrText(std::size_t open) {
    std::size_t targetEnd = open + 2;
    const HtmlNameReading reading = htmlNameReading(open + 2, targetEnd);
    if (reading == HtmlNameReading::none) {
        // No target: the parser passes over the "<?" and reads on, and so does the walk.
        at = open + 2;
        return construct(MarkupKind::text, open, at);
    }
    // An instruction runs to the first '>' (which no name holds).
    MarkupConstruct made = through(MarkupKind::instruction, open, ">", open + 2);
    made.name = MarkupSpan{open + 2, std::min(targetEnd, made.end)};
    // A target that starts with an ASCII letter is always read as one, but for a long one, which the end of the
    // parser's input buffer may cut to none.
    const bool sure = reading == HtmlNameReading::sure ||
                      (units.at(open + 2) < 0x80 && targetEnd - (open + 2) < markupwalk::kLongestSureHtmlName);
    return sure ? made : ambiguousConstruct(made, open + 2, rawElement);
}

template <typename Units>
MarkupConstruct MarkupWalker<Units>::htmlDocumentType(std::size_t open) {
    // "<!DOCTYPE", a name, an external identifier whose literals may hold a '>', then anything to a '>'.
    std::size_t here = skipBlanks(open + 9, units.count);
    MarkupConstruct made = construct(MarkupKind::documentType, open, here);
    std::size_t nameEnd = here;
    const HtmlNameReading reading = htmlNameReading(here, nameEnd);
    if (reading == HtmlNameReading::unsure) {
        // Read as a name of every unit that may stand in one; the other reading takes none.
        while (nameEnd < units.count && (markupwalk::inHtmlName(units.at(nameEnd)) || units.at(nameEnd) >= 0x80))
            ++nameEnd;
    }
    made.name = MarkupSpan{here, nameEnd};
    here = skipBlanks(nameEnd, units.count);
    const auto literal = [this](std::size_t from) {
        from = skipBlanks(from, units.count);
        if (from >= units.count || (units.at(from) != '"' && units.at(from) != '\'')) return from;
        return afterQuoted(from, units.count);
    };
    if (startsWithAnyCase(here, "SYSTEM")) {
        here = literal(here + 6);
    } else if (startsWithAnyCase(here, "PUBLIC")) {
        here = literal(here + 6);
        here = literal(here);
    }
    here = skipBlanks(here, units.count);
    const std::size_t close = here < units.count && units.at(here) == '>' ? here : units.find('>', here);
    made.cutShort = close == kNoMarkupUnit;
    at = made.cutShort ? units.count : close + 1;
    made.end = at;
    if (reading != HtmlNameReading::unsure) return made;
    // Without a name, no literal is read: the declaration ends at its first '>'.
    const std::size_t firstClose = units.find('>', open + 9);
    const std::size_t otherEnd = firstClose == kNoMarkupUnit ? units.count : firstClose + 1;
    return otherEnd == at ? made : ambiguousConstruct(made, otherEnd, rawElement);
}

// One step through an HTML start tag: blanks, then a name, and '=' and a value (quoted or not) if any;
// anything that begins no name is passed over to a blank or the tag's end.
template <typename Units>
MarkupTagStep MarkupWalker<Units>::htmlTagStep(MarkupAttribute& attribute) {
    at = skipBlanks(at, units.count);
    if (at >= units.count) return MarkupTagStep::cutShort;
    const char32_t first = units.at(at);
    if (first == '>') {
        ++at;
        return MarkupTagStep::end;
    }
    const bool slashEnd = first == '/' && at + 1 < units.count && units.at(at + 1) == '>';
    if (slashEnd) {
        at += 2;
        return MarkupTagStep::emptyEnd;
    }
    if (!markupwalk::beginsHtmlName(first)) {
        while (at < units.count && !markupwalk::isBlank(units.at(at)) && units.at(at) != '>' &&
               !(units.at(at) == '/' && at + 1 < units.count && units.at(at + 1) == '>'))
            ++at;
        return MarkupTagStep::stray;
    }
    attribute = MarkupAttribute{};
    attribute.name = MarkupSpan{at, htmlNameEnd(at)};
    attribute.where = at;
    at = skipBlanks(attribute.name.end, units.count);
    if (at >= units.count || units.at(at) != '=') return MarkupTagStep::attribute;
    attribute.hasValue = true;
    at = skipBlanks(at + 1, units.count);
    if (at >= units.count) {
        attribute.cutShort = true;
        attribute.value = MarkupSpan{at, at};
        return MarkupTagStep::attribute;
    }
    const char32_t quote = units.at(at);
    if (quote == '"' || quote == '\'') {
        attribute.quoted = true;
        const std::size_t close = units.find(static_cast<char>(quote), at + 1);
        attribute.cutShort = close == kNoMarkupUnit;
        attribute.value = MarkupSpan{at + 1, attribute.cutShort ? units.count : close};
        at = attribute.cutShort ? units.count : close + 1;
        return MarkupTagStep::attribute;
    }
    const std::size_t begin = at;
    while (at < units.count && !markupwalk::isBlank(units.at(at)) && units.at(at) != '>') ++at;
    attribute.value = MarkupSpan{begin, at};
    return MarkupTagStep::attribute;
}
