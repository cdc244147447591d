#include "package/xml/XmlAttributeCounter.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "package/xml/XmlMarkupEncoding.h"

namespace {

constexpr std::size_t kNotFound = static_cast<std::size_t>(-1);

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

// Markup is dense: what a walk looks for mostly stands a few bytes on, where looking costs less than a call.
constexpr std::size_t kNearBytes = 16;

// The text as bytes: the ASCII of markup is itself in every encoding the parser takes but UTF-16.
struct ByteUnits {
    const unsigned char* text;
    std::size_t count;

    char32_t at(std::size_t index) const { return text[index]; }
    std::size_t find(char wanted, std::size_t from) const {
        const std::size_t near = std::min(count, from + kNearBytes);
        for (std::size_t index = from; index < near; ++index)
            if (text[index] == static_cast<unsigned char>(wanted)) return index;
        if (near >= count) return kNotFound;
        const void* found = std::memchr(text + near, wanted, count - near);
        return found != nullptr ? static_cast<std::size_t>(static_cast<const unsigned char*>(found) - text) : kNotFound;
    }
    // The first unit from `from` that is markup in a start tag, or the end.
    std::size_t skipTagPlain(std::size_t from) const {
        while (from < count && !kTagMarkupBytes.markup[text[from]]) ++from;
        return from;
    }
};

// The text as 16-bit units of either byte order.
struct Utf16Units {
    const unsigned char* text;
    std::size_t count;
    bool bigEndian;

    char32_t at(std::size_t index) const {
        const unsigned char* unit = text + 2 * index;
        return bigEndian ? (char32_t{unit[0]} << 8 | unit[1]) : (char32_t{unit[1]} << 8 | unit[0]);
    }
    std::size_t find(char wanted, std::size_t from) const {
        for (std::size_t index = from; index < count; ++index)
            if (at(index) == static_cast<char32_t>(wanted)) return index;
        return kNotFound;
    }
    std::size_t skipTagPlain(std::size_t from) const {
        while (from < count && !isTagMarkup(at(from))) ++from;
        return from;
    }
};

// Steps over the text a construct at a time, counting the attributes of start tags.
template <typename Units>
struct MarkupWalk {
    const Units& units;
    std::int32_t mostAttributes;
    std::int32_t mostDefaults;
    std::int32_t& defaults;  // counted across walks: a subset is one construct, but a text may have two
    std::size_t refusedAt = kNotFound;
    XmlAttributeCounter::Excess excess = XmlAttributeCounter::Excess::none;

    bool startsWith(std::size_t at, const char* literal) const {
        for (; *literal != '\0'; ++literal, ++at)
            if (at >= units.count || units.at(at) != static_cast<unsigned char>(*literal)) return false;
        return true;
    }

    // Past the first appearance of the literal from `from`; the end of the text without one.
    std::size_t after(const char* literal, std::size_t from) const {
        const std::size_t length = std::strlen(literal);
        for (std::size_t at = from + length - 1;; ++at) {
            at = units.find(literal[length - 1], at);
            if (at == kNotFound) return units.count;
            if (startsWith(at + 1 - length, literal)) return at + 1;
        }
    }

    std::size_t afterQuoted(std::size_t quote) const {
        const std::size_t close = units.find(static_cast<char>(units.at(quote)), quote + 1);
        return close == kNotFound ? units.count : close + 1;
    }

    // One construct that starts in character data at `at`: where the walk goes on.
    std::size_t step(std::size_t at) {
        const std::size_t open = units.find('<', at);
        if (open == kNotFound || open + 1 >= units.count) return units.count;
        switch (units.at(open + 1)) {
        case '?':
            return after("?>", open + 2);
        case '/':
            return after(">", open + 2);
        case '!':
            if (startsWith(open, "<!--")) return after("-->", open + 4);
            if (startsWith(open, "<![CDATA[")) return after("]]>", open + 9);
            return afterDeclaration(open + 2);
        default:
            return afterStartTag(open + 1);
        }
    }

    std::size_t afterStartTag(std::size_t at) {
        std::int32_t attributes = 0;
        for (; (at = units.skipTagPlain(at)) < units.count; ++at) {
            switch (units.at(at)) {
            case '>':
                return at + 1;
            case '<':
                return at;  // not well-formed, which the parser tells: the walk goes on from this '<'
            case '"':
            case '\'':
                at = afterQuoted(at) - 1;
                break;
            case '=':
                if (++attributes > mostAttributes) {
                    refuse(at, XmlAttributeCounter::Excess::attributes);
                    return at + 1;
                }
                break;
            default:
                break;
            }
        }
        return units.count;
    }

    // A document type (or any other "<!" declaration outside a subset), with its internal subset.
    std::size_t afterDeclaration(std::size_t at) {
        for (; at < units.count; ++at) {
            switch (units.at(at)) {
            case '>':
                return at + 1;
            case '"':
            case '\'':
                at = afterQuoted(at) - 1;
                break;
            case '[':
                at = afterInternalSubset(at + 1) - 1;
                if (refusedAt != kNotFound) return at + 1;
                break;
            default:
                break;
            }
        }
        return units.count;
    }

    // The declarations in brackets: quoted literals, comments and processing instructions may hold a ']'.
    std::size_t afterInternalSubset(std::size_t at) {
        while (at < units.count) {
            const char32_t unit = units.at(at);
            if (unit == ']') return at + 1;
            if (unit == '"' || unit == '\'') at = afterQuoted(at);
            else if (startsWith(at, "<!--")) at = after("-->", at + 4);
            else if (startsWith(at, "<?")) at = after("?>", at + 2);
            else if (startsWith(at, "<!ATTLIST")) at = afterAttributeList(at + 9);
            else ++at;
            if (refusedAt != kNotFound) return at;
        }
        return units.count;
    }

    // An attribute-list declaration: each quoted value in it is an attribute's default (an enumeration of
    // values is written in brackets, unquoted).
    std::size_t afterAttributeList(std::size_t at) {
        for (; at < units.count; ++at) {
            const char32_t unit = units.at(at);
            if (unit == '>') return at + 1;
            if (unit != '"' && unit != '\'') continue;
            if (++defaults > mostDefaults) {
                refuse(at, XmlAttributeCounter::Excess::defaults);
                return at + 1;
            }
            at = afterQuoted(at) - 1;
        }
        return units.count;
    }

    void refuse(std::size_t at, XmlAttributeCounter::Excess why) {
        refusedAt = at;
        excess = why;
    }
};

}  // namespace

XmlAttributeCounter::XmlAttributeCounter(const char* text, std::size_t size, std::int32_t mostAttributes,
                                         std::int32_t mostDefaults)
    : text(reinterpret_cast<const unsigned char*>(text)),
      size(text != nullptr ? size : 0),
      mostAttributes(mostAttributes),
      mostDefaults(mostDefaults),
      start(xmlTextStartOf(std::string_view(text != nullptr ? text : "", std::min<std::size_t>(this->size, 4)))),
      encoding(foreignMarkupEncodingOf(std::string_view(text != nullptr ? text : "", this->size))) {
    if (!encoding.empty()) {
        excess = Excess::foreignEncoding;
        lineOfRefusal = 1;
        return;
    }
    this->size = start.markBytes + textBeforeNul();
}

// The parser reads a NUL character as the end of its input: nothing after one is ever parsed.
std::size_t XmlAttributeCounter::textBeforeNul() const {
    const std::size_t mark = std::min(start.markBytes, size);
    if (start.encoding == XmlTextEncoding::asciiBytes) {
        const void* nul = std::memchr(text + mark, 0, size - mark);
        return nul != nullptr ? static_cast<std::size_t>(static_cast<const unsigned char*>(nul) - text) - mark : size - mark;
    }
    const Utf16Units units{text + mark, (size - mark) / 2, start.encoding == XmlTextEncoding::utf16BigEndian};
    const std::size_t nul = units.find('\0', 0);
    return nul != kNotFound ? 2 * nul : size - mark;
}

template <typename Units>
void XmlAttributeCounter::walkUpTo(const Units& units, std::size_t endUnit) {
    MarkupWalk<Units> walk{units, mostAttributes, mostDefaults, defaults};
    while (nextUnit < endUnit && nextUnit < units.count && walk.refusedAt == kNotFound) nextUnit = walk.step(nextUnit);
    if (walk.refusedAt == kNotFound) return;
    excess = walk.excess;
    lineOfRefusal = lineAt(units, walk.refusedAt);
}

template <typename Units>
std::int32_t XmlAttributeCounter::lineAt(const Units& units, std::size_t unit) const {
    std::int64_t lines = 1;
    for (std::size_t at = units.find('\n', 0); at != kNotFound && at < unit; at = units.find('\n', at + 1)) ++lines;
    return static_cast<std::int32_t>(std::min<std::int64_t>(lines, INT32_MAX));
}

bool XmlAttributeCounter::admitUpTo(std::size_t end) {
    if (lineOfRefusal != 0) return false;
    if (start.encoding == XmlTextEncoding::asciiBytes) {
        walkUpTo(ByteUnits{text, size}, std::min(end, size));
    } else {
        const std::size_t mark = start.markBytes;
        const std::size_t endByte = std::min(end, size) > mark ? std::min(end, size) - mark : 0;
        // A unit cut by the end is looked at whole: the walk only ever runs ahead of the parser.
        walkUpTo(Utf16Units{text + mark, (size - mark) / 2, start.encoding == XmlTextEncoding::utf16BigEndian},
                 (endByte + 1) / 2);
    }
    return lineOfRefusal == 0;
}
