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

// An element that may be split (the root, or a child element of the root), as the walk meets it: its start
// tag, and the places inside it where a child of its own starts at or past each wanted cut.
struct SplitCandidate {
    std::size_t ordinal = 0;  // which child of the root, from 1; 0 for the root
    MarkupSpan tag;
    MarkupSpan name;
    std::size_t contentBegin = 0;
    std::size_t contentEnd = 0;
    std::vector<std::size_t> cuts;
    std::size_t nextWanted = 0;

    // A child of its own starts at open: a cut there, however many wanted cuts it is the first place past.
    void childAt(std::size_t open, const std::vector<std::size_t>& wanted) {
        bool cut = false;
        for (; nextWanted < wanted.size() && open >= wanted[nextWanted]; ++nextWanted) cut = true;
        if (cut) cuts.push_back(open);
    }
};

// What one walk of the text found: the root, and its largest child element.
struct SplitWalk {
    const MarkupByteUnits& units;
    std::vector<std::size_t> wanted;  // the cuts aimed at, as unit offsets
    SplitCandidate root;
    std::size_t rootChildren = 0;
    std::int64_t depth = 0;
    std::optional<SplitCandidate> current;  // the child of the root being walked
    std::optional<SplitCandidate> largest;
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
    const MarkupSpan tag{open, end};
    if (depth == 0) {
        root = SplitCandidate{0, tag, MarkupSpan{open + 1, markupwalk::xmlNameEnd(units, open + 1, end)}, end, 0, {}, 0};
    } else if (depth == 1) {
        ++rootChildren;
        root.childAt(open, wanted);
        if (!empty) {
            const MarkupSpan name{open + 1, markupwalk::xmlNameEnd(units, open + 1, end)};
            current = SplitCandidate{rootChildren, tag, name, end, 0, {}, 0};
        }
    } else if (depth == 2 && current) {
        current->childAt(open, wanted);
    }
    if (!empty) ++depth;
}

void SplitWalk::endTag(std::size_t open) {
    if (--depth < 0) {
        refused = true;
        return;
    }
    if (depth == 0) root.contentEnd = open;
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
    // Nearly every tag stands deeper than anything the split looks at: it only moves the depth.
    const auto startTag = [&walk](std::size_t open, std::size_t end) {
        if (walk.depth >= 3 && end >= 2 && walk.units.text[end - 1] == '>') {
            walk.depth += walk.units.text[end - 2] != '/' ? 1 : 0;
            return;
        }
        walk.startTag(open, end);
    };
    const auto endTag = [&walk](std::size_t open) {
        if (walk.depth >= 3) {
            --walk.depth;
            return;
        }
        walk.endTag(open);
    };
    for (;;) {
        std::size_t pastMost = 0;
        if (walker.skimXmlTagsTelling(kNoMarkupUnit, kMostXmlAttributes, pastMost, startTag, endTag) || walk.refused)
            return false;
        const MarkupConstruct construct = walker.next();
        if (construct.ambiguous || construct.cutShort) return false;
        switch (construct.kind) {
        case MarkupKind::end:
            return walk.depth == 0 && walk.root.tag.end > 0;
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
    SplitWalk walk{units, {}, {}, 0, 0, std::nullopt, std::nullopt, false};
    for (std::size_t piece = 1; piece < pieces; ++piece) walk.wanted.push_back(units.count / pieces * piece);
    if (!walkForSplit(walk)) return std::nullopt;
    // The element cut in more places: the body of a document, whose root holds little else, or the root of
    // a part whose many items are the root's own children (a part of notes).
    for (SplitCandidate* candidate : {&walk.root, walk.largest ? &*walk.largest : nullptr}) {
        if (candidate != nullptr)
            std::erase_if(candidate->cuts, [candidate](std::size_t cut) { return cut <= candidate->contentBegin; });
    }
    const bool childSplit = walk.largest && walk.largest->cuts.size() >= walk.root.cuts.size();
    const SplitCandidate& split = childSplit ? *walk.largest : walk.root;
    if (split.cuts.empty()) return std::nullopt;

    XmlPieceSplit made;
    made.opening.assign(text.substr(0, mark + walk.root.tag.begin));
    made.opening.append(spanOf(text, mark, walk.root.tag));
    if (childSplit) {
        made.opening.append(spanOf(text, mark, split.tag));
        made.closing.append("</").append(spanOf(text, mark, split.name)).append(">");
    }
    made.closing.append("</").append(spanOf(text, mark, walk.root.name)).append(">");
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
