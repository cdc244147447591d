#include "package/xml/XmlPieceSplit.h"

#include <algorithm>
#include <cstring>

#include "package/xml/MarkupUnits.h"
#include "package/xml/MarkupWalker.h"
#include "package/xml/XmlMarkupEncoding.h"
#include "package/xml/XmlReadLimits.h"
#include "package/xml/XmlTextStart.h"

namespace {

using Walker = MarkupWalker<MarkupByteUnits>;

// A child element of the root, as the walk meets it: its start tag, and the places inside it where a child
// of its own starts at or past each wanted cut.
struct RootChild {
    std::size_t ordinal = 0;
    MarkupSpan tag;
    MarkupSpan name;
    std::size_t contentBegin = 0;
    std::size_t contentEnd = 0;
    std::vector<std::size_t> cuts;
    std::size_t nextWanted = 0;
};

// What one walk of the text found: the root's start tag and its largest child element.
struct SplitWalk {
    const MarkupByteUnits& units;
    std::vector<std::size_t> wanted;  // the cuts aimed at, as unit offsets
    MarkupSpan rootTag;
    MarkupSpan rootName;
    std::size_t rootChildren = 0;
    std::int64_t depth = 0;
    std::optional<RootChild> current;  // the child of the root being walked
    std::optional<RootChild> largest;
    bool refused = false;

    // A start tag counted whole, from its '<' (open) to past what ended it (end).
    void startTag(std::size_t open, std::size_t end);
    void endTag(std::size_t open);
};

void SplitWalk::startTag(std::size_t open, std::size_t end) {
    // Only a tag the walk saw end at its '>' is taken: anything else is left to the parser to tell.
    if (end < 2 || units.text[end - 1] != '>') {
        refused = true;
        return;
    }
    const bool empty = units.text[end - 2] == '/';
    if (depth == 0) {
        rootTag = MarkupSpan{open, end};
        rootName = MarkupSpan{open + 1, markupwalk::xmlNameEnd(units, open + 1, end)};
    } else if (depth == 1) {
        ++rootChildren;
        if (!empty) {
            const MarkupSpan name{open + 1, markupwalk::xmlNameEnd(units, open + 1, end)};
            current = RootChild{rootChildren, MarkupSpan{open, end}, name, end, 0, {}, 0};
        }
    } else if (depth == 2 && current) {
        // One cut where a child starts, however many wanted cuts it is the first place past.
        bool cut = false;
        for (; current->nextWanted < wanted.size() && open >= wanted[current->nextWanted]; ++current->nextWanted) cut = true;
        if (cut) current->cuts.push_back(open);
    }
    if (!empty) ++depth;
}

void SplitWalk::endTag(std::size_t open) {
    if (--depth < 0) {
        refused = true;
        return;
    }
    if (depth != 1 || !current) return;
    current->contentEnd = open;
    if (!largest || current->contentEnd - current->contentBegin > largest->contentEnd - largest->contentBegin)
        largest = std::move(current);
    current.reset();
}

// Walks the whole text; false when it is not to be cut. Nearly all of it is character data and tags, which
// the walk skims (MarkupWalker::skimXmlTagsTelling); what else there is it steps over a construct at a time.
bool walkForSplit(SplitWalk& walk) {
    Walker walker(walk.units, MarkupDialect::xml);
    const auto startTag = [&walk](std::size_t open, std::size_t end) { walk.startTag(open, end); };
    const auto endTag = [&walk](std::size_t open) { walk.endTag(open); };
    for (;;) {
        std::size_t pastMost = 0;
        if (walker.skimXmlTagsTelling(kNoMarkupUnit, kMostXmlAttributes, pastMost, startTag, endTag) || walk.refused)
            return false;
        const MarkupConstruct construct = walker.next();
        if (construct.ambiguous || construct.cutShort) return false;
        switch (construct.kind) {
        case MarkupKind::end:
            return walk.depth == 0 && walk.rootTag.end > 0;
        case MarkupKind::startTag:
            if (walker.countAttributesInTag(kMostXmlAttributes, pastMost) > kMostXmlAttributes) return false;
            walk.startTag(construct.begin, walker.position());
            break;
        case MarkupKind::endTag:
            walk.endTag(construct.begin);
            break;
        case MarkupKind::documentType:
        case MarkupKind::declaration:
        case MarkupKind::rawText:
            return false;
        default:
            break;
        }
        if (walk.refused) return false;
    }
}

std::size_t lineEndsIn(std::string_view text) {
    std::size_t count = 0;
    for (const char* at = text.data(); (at = static_cast<const char*>(std::memchr(at, '\n', text.data() + text.size() - at)));
         ++at)
        ++count;
    return count;
}

std::string_view spanOf(std::string_view text, std::size_t mark, MarkupSpan span) {
    return text.substr(mark + span.begin, span.size());
}

}  // namespace

std::optional<XmlPieceSplit> findXmlPieceSplit(std::string_view text, std::size_t pieces) {
    const XmlTextStart start = xmlTextStartOf(text.substr(0, 4));
    if (pieces < 2 || start.encoding != XmlTextEncoding::asciiBytes || start.markBytes > text.size() ||
        !foreignMarkupEncodingOf(text).empty() || std::memchr(text.data(), '\0', text.size()) != nullptr)
        return std::nullopt;
    const std::size_t mark = start.markBytes;
    const MarkupByteUnits units{reinterpret_cast<const unsigned char*>(text.data()) + mark, text.size() - mark};
    SplitWalk walk{units, {}, {}, {}, 0, 0, std::nullopt, std::nullopt, false};
    for (std::size_t piece = 1; piece < pieces; ++piece) walk.wanted.push_back(units.count / pieces * piece);
    if (!walkForSplit(walk) || !walk.largest) return std::nullopt;
    RootChild& split = *walk.largest;
    std::erase_if(split.cuts, [&split](std::size_t cut) { return cut <= split.contentBegin; });
    if (split.cuts.empty()) return std::nullopt;

    XmlPieceSplit made;
    made.opening.assign(text.substr(0, mark + walk.rootTag.begin));
    made.opening.append(spanOf(text, mark, walk.rootTag));
    made.opening.append(spanOf(text, mark, split.tag));
    made.closing.append("</").append(spanOf(text, mark, split.name)).append(">");
    made.closing.append("</").append(spanOf(text, mark, walk.rootName)).append(">");
    made.splitChild = split.ordinal;
    made.bounds.push_back(mark + split.contentBegin);
    for (const std::size_t cut : split.cuts) made.bounds.push_back(mark + cut);
    made.bounds.push_back(mark + split.contentEnd);
    const std::size_t openingLines = lineEndsIn(made.opening);
    std::size_t lines = 0;
    std::size_t counted = 0;
    for (const std::size_t bound : made.bounds) {
        lines += lineEndsIn(text.substr(counted, bound - counted));
        counted = bound;
        made.lineShift.push_back(lines - openingLines);
    }
    made.linesSkipped = made.lineShift.back() - made.lineShift[1];
    return made;
}
