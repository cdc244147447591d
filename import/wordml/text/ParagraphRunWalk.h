#pragma once
// The run-level elements below a paragraph in document order, found one at a time: through wrappers such
// as w:hyperlink, w:fldSimple, w:ins and w:smartTag, past the paragraphs and runs of other stories (a
// picture's text box, a Word 2003 comment) and of what the line does not show (binary data, a ruby's
// reading). A run that holds runs (inside a w:hlink) gives its inner runs, after itself when it has
// content of its own beside them.
//
// Found as the walk reaches them rather than gathered at once: a paragraph of tens of megabytes has
// hundreds of thousands of runs, and a block holding them all, doubled as it grew, cost more page
// faults than the rest of the paragraph's import.
#include <libxml/tree.h>

#include <vector>

class ParagraphRunWalk {
public:
    // Starts over at the first of the paragraph's children (null: no runs).
    void start(xmlNode* firstChild);
    // The next run-level element; null once there is none.
    xmlNode* next();

private:
    // Per level entered, the sibling to look at next there (null: the level is done).
    std::vector<xmlNode*> pending;
};
