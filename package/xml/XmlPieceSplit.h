#pragma once
// Where a large XML text may be cut so that its pieces parse on several threads (XmlPieceParses.h): between
// complete children of the element that holds most of the text (a document's body, or the root of a part
// of notes). Each piece parses as a document of its own: the text before the root, the start tags of the
// element's ancestors and its own, copied as they are written (so the same namespaces are in scope), the
// piece, and the matching end tags.
//
// The cut points are found by one scan of the text's tags (XmlTagScan.h), which finds them as the markup
// walker does (MarkupWalker.h): it steps over comments, CDATA, instructions and quoted attribute values as
// the parser does, and counts a start tag's attributes as the read guard would (XmlReadLimits.h). A text the
// guard would refuse, or one with a document type (which may declare entities or attribute defaults), a
// NUL, an encoding whose markup is not in ASCII bytes, or markup the scan cannot close, is not cut. Such a
// text is read whole, so that every refusal and every message is the one the single parse gives.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct XmlPieceSplit {
    // What each piece's text starts with: the text before the root's start tag, then the root's start tag and
    // the split element's (when it is not the root), as written; and what it ends with: their end tags.
    std::string opening;
    std::string closing;
    // Which element is split: the n-th child element of the root (from 1), or the root itself (0).
    std::size_t splitChild = 0;
    // The byte offsets of the pieces' bounds in the text, in order: the first is past the split element's
    // start tag, the last where its end tag begins, and each one between is where a child's start tag begins.
    std::vector<std::size_t> bounds;
    // For each bound, the line ends in the text before it, less those in the opening: what a node's line in
    // a piece that starts there is short of its line in the whole text.
    std::vector<std::size_t> lineShift;
    // The line ends from the first piece's end to the last's: those the caller's parse of the first piece
    // and the text around the pieces never reads.
    std::size_t linesSkipped = 0;
    // The text's start tags: each is an element of the tree the pieces make.
    std::size_t startTags = 0;

    std::size_t pieces() const { return bounds.empty() ? 0 : bounds.size() - 1; }
};

// The split of text into at most `pieces` pieces of about equal size, cut where a child of the root's largest
// child element starts, or where a child of the root starts when that cuts in more places; none when the
// text is not to be cut (above) or offers no such place.
std::optional<XmlPieceSplit> findXmlPieceSplit(std::string_view text, std::size_t pieces);
