#include "package/xml/XmlPieceSplit.h"

#include <algorithm>
#include <cstring>

#include "package/xml/MarkupUnits.h"
#include "package/xml/MarkupWalker.h"
#include "package/xml/XmlMarkupEncoding.h"
#include "package/xml/XmlReadLimits.h"
#include "package/xml/XmlTagScan.h"
#include "package/xml/XmlTextStart.h"

namespace {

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

// What one walk of the text found: the root, and its largest child element. The walk keeps the depth
// itself, as nearly every tag stands deeper than anything the split looks at and only moves it: the tags
// near the root are told here, with the depth they stand at.
struct SplitWalk {
    const MarkupByteUnits& units;
    std::vector<std::size_t> wanted;  // the cuts aimed at, as unit offsets
    SplitCandidate root;
    std::size_t rootChildren = 0;
    std::optional<SplitCandidate> current;  // the child of the root being walked
    std::optional<SplitCandidate> largest;
    std::size_t startTags = 0;

    // A start tag, from its '<' (open) to past its '>' (end), whose element is at depth 0 (the root) to 2.
    void startTag(std::size_t open, std::size_t end, bool empty, std::int64_t depth);
    // An end tag whose element is at depth 0 (the root) or 1.
    void endTag(std::size_t open, std::int64_t depth);
};

void SplitWalk::startTag(std::size_t open, std::size_t end, bool empty, std::int64_t depth) {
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
}

void SplitWalk::endTag(std::size_t open, std::int64_t depth) {
    if (depth == 0) root.contentEnd = open;
    if (depth != 1 || !current) return;
    current->contentEnd = open;
    if (!largest || current->contentEnd - current->contentBegin > largest->contentEnd - largest->contentBegin)
        largest = std::move(current);
    current.reset();
}

// Walks the whole text's tags (XmlTagScan.h); false when it is not to be cut.
bool walkForSplit(SplitWalk& walk) {
    const unsigned char* const text = walk.units.text;
    std::int64_t depth = 0;
    const auto startTag = [&walk, text, &depth](std::size_t open, std::size_t end) {
        // Only a tag the scan saw end at its '>' is taken: anything else is left to the parser to tell.
        if (text[end - 1] != '>') return false;
        const bool empty = text[end - 2] == '/';
        ++walk.startTags;
        // Nearly every tag stands deeper than anything the split looks at: it only moves the depth.
        if (depth < 3) walk.startTag(open, end, empty, depth);
        if (!empty) ++depth;
        return true;
    };
    const auto endTag = [&walk, &depth](std::size_t open) {
        if (--depth < 2) {
            if (depth < 0) return false;
            walk.endTag(open, depth);
        }
        return true;
    };
    return scanXmlTags(walk.units, kMostXmlAttributes, startTag, endTag) && depth == 0 && walk.root.tag.end > 0;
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
    SplitWalk walk{units, {}, {}, 0, std::nullopt, std::nullopt};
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
    made.startTags = walk.startTags;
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
