#include "package/xml/XmlAttributeCounter.h"

#include <algorithm>
#include <cstddef>
#include <string_view>

#include "package/xml/XmlMarkupEncoding.h"
#include "package/xml/XmlTextStart.h"

namespace {

using CountedTextWalk =
    std::variant<std::vector<MarkupWalker<MarkupByteUnits>>, std::vector<MarkupWalker<MarkupUtf16Units>>>;

// The XML parser reads a NUL character as the end of its input: nothing after one is ever parsed. The HTML
// parser reads on over one in character data, so an HTML text is counted whole.
CountedTextWalk walkOfCountedText(std::string_view text, MarkupDialect dialect) {
    const MarkupReach reach = dialect == MarkupDialect::xml ? MarkupReach::toFirstNul : MarkupReach::whole;
    return visitMarkupUnits(text, reach, [dialect](const auto& units) -> CountedTextWalk {
        return std::vector{MarkupWalker(units, dialect)};
    });
}

std::string_view countedText(const char* text, std::size_t size) {
    return text != nullptr ? std::string_view(text, size) : std::string_view();
}

// The encoding the text's markup is foreign to the walk in: the one its first bytes or XML declaration show,
// or for HTML the charset it is handed over in.
std::string counterForeignEncodingOf(std::string_view text, MarkupDialect dialect, const char* charset) {
    std::string foreign = foreignMarkupEncodingOf(text);
    if (foreign.empty() && dialect == MarkupDialect::html && charset != nullptr)
        foreign = foreignCharsetOf(text, charset);
    return foreign;
}

}  // namespace

XmlAttributeCounter::XmlAttributeCounter(const char* text, std::size_t size, std::int32_t mostAttributes,
                                         std::int32_t mostDefaults)
    : XmlAttributeCounter(text, size, MarkupDialect::xml, mostAttributes, mostDefaults) {}

XmlAttributeCounter::XmlAttributeCounter(const char* text, std::size_t size, MarkupDialect dialect,
                                         std::int32_t mostAttributes, std::int32_t mostDefaults, const char* charset,
                                         std::size_t mostReadings)
    : mostAttributes(mostAttributes),
      mostDefaults(mostDefaults),
      mostReadings(std::max<std::size_t>(mostReadings, 2)),  // the two of one ambiguous construct
      readings(walkOfCountedText(countedText(text, size), dialect)),
      encoding(counterForeignEncodingOf(countedText(text, size), dialect, charset)) {
    const XmlTextStart start = xmlTextStartOf(countedText(text, size).substr(0, 4));
    markBytes = std::min(start.markBytes, countedText(text, size).size());
    twoByteUnits = start.encoding != XmlTextEncoding::asciiBytes;
    if (!encoding.empty()) {
        excess = Excess::foreignEncoding;
        lineOfRefusal = 1;
    }
}

namespace {

// Readings that stand at one place in one state go on as one.
template <typename Units>
void dropReadingsAlike(std::vector<MarkupWalker<Units>>& walks) {
    for (std::size_t one = 0; one < walks.size(); ++one) {
        for (std::size_t other = walks.size() - 1; other > one; --other)
            if (walks[one].readsAlike(walks[other])) walks.erase(walks.begin() + static_cast<std::ptrdiff_t>(other));
    }
}

}  // namespace

template <typename Units>
void XmlAttributeCounter::walkUpTo(std::vector<MarkupWalker<Units>>& walks, std::size_t endUnit) {
    if (walks.size() == 1 && walkOneReadingUpTo(walks, endUnit)) return;
    const auto furtherBehind = [](const MarkupWalker<Units>& one, const MarkupWalker<Units>& other) {
        return one.position() < other.position();
    };
    for (;;) {
        // The reading furthest behind steps first, so that readings that meet again are seen to.
        const auto behind = std::min_element(walks.begin(), walks.end(), furtherBehind);
        if (behind == walks.end() || behind->position() >= endUnit) return;
        const MarkupConstruct construct = behind->next();
        if (construct.kind == MarkupKind::end) {
            walks.erase(behind);
            continue;
        }
        if (!admitsConstruct(*behind, construct)) return;
        if (construct.ambiguous) walks.push_back(behind->otherReading());
        if (walks.size() > 1) dropReadingsAlike(walks);
        // A reading left unfollowed may be the parser's, and its tags uncounted.
        if (walks.size() > mostReadings) {
            refuse(walks.front(), construct.begin, Excess::attributes);
            return;
        }
    }
}

// The walk of a text with one reading (every XML text, most HTML ones), on a walker of its own: false when
// it came to an ambiguous construct and has become two readings.
template <typename Units>
bool XmlAttributeCounter::walkOneReadingUpTo(std::vector<MarkupWalker<Units>>& walks, std::size_t endUnit) {
    MarkupWalker<Units> walker = walks.front();
    while (walker.position() < endUnit) {
        std::size_t pastMost = 0;
        if (walker.skimXmlTagsUpTo(endUnit, mostAttributes, pastMost)) {
            refuse(walker, pastMost, Excess::attributes);
            walks.front() = walker;
            return true;
        }
        if (walker.position() >= endUnit) break;
        const MarkupConstruct construct = walker.next();
        if (construct.kind == MarkupKind::end) {
            walks.clear();
            return true;
        }
        const bool admitted = admitsConstruct(walker, construct);
        if (!admitted || construct.ambiguous) {
            walks.front() = walker;
            if (admitted) walks.push_back(walker.otherReading());
            return !admitted;
        }
    }
    walks.front() = walker;
    return true;
}

// Runs once a construct, in the counter's loop over every part: inlined into it, as the walk's steps are.
template <typename Units>
[[gnu::always_inline]] inline bool XmlAttributeCounter::admitsConstruct(MarkupWalker<Units>& walker,
                                                                        const MarkupConstruct& construct) {
    if (construct.kind == MarkupKind::startTag) {
        std::size_t pastMost = 0;
        if (walker.countAttributesInTag(mostAttributes, pastMost) > mostAttributes) {
            refuse(walker, pastMost, Excess::attributes);
            return false;
        }
    } else if (construct.kind == MarkupKind::documentType || construct.kind == MarkupKind::declaration) {
        // Counted across declarations: a subset is one construct, but a text may have two.
        for (std::size_t quote = 0; walker.nextAttributeDefault(quote);) {
            if (++defaults > mostDefaults) {
                refuse(walker, quote, Excess::defaults);
                return false;
            }
        }
    }
    return true;
}

template <typename Units>
void XmlAttributeCounter::refuse(const MarkupWalker<Units>& walker, std::size_t unit, Excess why) {
    excess = why;
    lineOfRefusal = markupLineAt(walker.text(), unit);
}

bool XmlAttributeCounter::admitUpTo(std::size_t end) {
    if (lineOfRefusal != 0) return false;
    const std::size_t endByte = end > markBytes ? end - markBytes : 0;
    // A unit cut by the end is looked at whole: the walk only ever runs ahead of the parser.
    const std::size_t endUnit = twoByteUnits ? endByte / 2 + endByte % 2 : endByte;
    std::visit([this, endUnit](auto& walks) { walkUpTo(walks, endUnit); }, readings);
    return lineOfRefusal == 0;
}
