#pragma once
// Bookmarks that stand between paragraphs rather than in one: directly in the body, in a table, row or
// cell, or in a block-level content control. A paragraph takes the strays next to it as runs of its own,
// at the nearest place in its text: the starts since the previous paragraph before its first run, and
// the ends up to the next paragraph after its last. An end whose start stands in the same gap goes with
// that start, so an empty bookmark between two paragraphs starts and ends in the one after. A start with
// no paragraph after it goes to the end of the one before, and an end with no paragraph before it to the
// start of the one after, so every stray finds a place while a story holds a paragraph at all.
//
// The walk between two paragraphs goes through tables, rows, cells, content controls and custom XML;
// it stops at the story's own element (the body, a header, a note), so a story never takes another's.
#include <libxml/tree.h>

#include <unordered_map>
#include <vector>

struct StrayBookmarks {
    std::vector<xmlNode*> leading;   // before the paragraph's first run, in document order
    std::vector<xmlNode*> trailing;  // after its last run, in document order
};

// What a paragraph's look towards the next one found: no bookmark on the way to the paragraph reached.
// The look back from that paragraph passes the same elements the other way and finds the same, as long
// as nothing between the two has changed: it is spared. Empty (null) when the look found a bookmark or
// reached no paragraph.
struct StrayGap {
    const xmlNode* from = nullptr;       // the paragraph that looked ahead
    const xmlNode* emptyUpTo = nullptr;  // the paragraph its look reached
};

// The strays that belong to the paragraph (a w:p). With a gap (not null): when it was found empty up to
// this paragraph, the look back is spared; then it notes what this paragraph's look ahead finds. The
// caller keeps a gap only from one paragraph to the next, with nothing moved into or out of the tree
// between the two since.
StrayBookmarks strayBookmarksOf(xmlNode* paragraph, StrayGap* gap = nullptr);
// Moves the paragraph's strays into it, the leading ones before its first child and the trailing ones
// after its last, where its run walk finds them. Moved, no later paragraph takes them again (the
// paragraphs between are freed as the walk passes them), and the tree keeps owning them. The gap is
// strayBookmarksOf's.
void moveStrayBookmarksInto(xmlNode* paragraph, StrayGap* gap = nullptr);

// A w:bookmarkStart or w:bookmarkEnd.
bool isBookmarkMark(const xmlNode* node);

// Whether a bookmark between paragraphs has no paragraph to go to: none stands in the element that holds
// it (its story's, or a header's that the story passes over) or in the tables, cells and controls
// between. The walk takes such a stray as an item of its own, so it is kept. The answers are kept by
// holding element: a story's strays ask once.
class StraysWithoutParagraph {
public:
    bool operator()(xmlNode* stray);

private:
    std::unordered_map<const xmlNode*, bool> answers;
};
