#pragma once
// The run-level elements below a paragraph in document order, found one at a time: through wrappers such
// as w:hyperlink, w:fldSimple, w:ins and w:smartTag, past the paragraphs and runs of other stories (a
// picture's text box, a Word 2003 comment) and of what the line does not show (binary data, a ruby's
// reading). A run that holds runs (inside a w:hlink) gives its inner runs, after itself when it has
// content of its own beside them. A Word 2003 revision annotation is one run, unless it holds a link
// (RevisionAnnotations.h): then its runs are.
//
// A bookmark inside a hyperlink is handed out beside the link, never among its runs (one run of text
// is the whole link, held in one field-text run): its start before the link's first run, its end after
// the link's last, so the bookmark still covers the link.
//
// Run-level content may also stand in a table cell outside any paragraph (a run, a picture, a text box's
// drawing or VML shape, a field or link around runs): startLoose walks such a stretch of a cell's children
// as a paragraph's, and a picture among them, which no run holds, is a run of its own.
//
// Found as the walk reaches them rather than gathered at once: a paragraph of tens of megabytes has
// hundreds of thousands of runs, and a block holding them all, doubled as it grew, cost more page
// faults than the rest of the paragraph's import.
#include <libxml/tree.h>

#include <cstddef>
#include <memory>
#include <vector>

class ParagraphRunWalk {
public:
    // Starts over at the first of the paragraph's children (null: no runs).
    void start(xmlNode* firstChild);
    // Starts over at first, a run-level element outside paragraphs, and stops at end, its sibling (null:
    // at the last sibling).
    void startLoose(xmlNode* first, xmlNode* end);
    // The next run-level element; null once there is none.
    xmlNode* next();

private:
    struct Level {
        xmlNode* next;     // the sibling to look at next there (null: the level is done)
        bool insideLink;   // the level lies in a hyperlink: its bookmarks are handed out beside the link
        bool closesLink;   // the level is the link's own: its bookmark ends follow when it is done
    };
    void enterLink(xmlNode* link);

    std::vector<Level> pending;
    // Of a loose walk: where its first level stops, and that pictures on that level are runs.
    xmlNode* looseEnd = nullptr;
    bool loose = false;
    // Made at the first link entered: most paragraphs hold none.
    struct LinkBookmarks {
        // Handed out before the walk goes on: a link's bookmark starts as it is entered, its ends once left.
        std::vector<xmlNode*> ahead;
        std::size_t aheadTaken = 0;
        // The bookmark ends of the link entered, handed out once it is left. Links do not nest: one
        // inside another is a wrapper of the outer link's runs.
        std::vector<xmlNode*> endsAfterLink;
    };
    std::unique_ptr<LinkBookmarks> links;
};
