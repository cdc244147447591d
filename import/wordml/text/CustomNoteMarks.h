#pragma once
// Notes whose mark is text of the author's own ("*", "†") rather than an automatic number: a reference
// with customMarkFollows on (or suppressRef, as Word 2003 documents say it) is followed in its run by the
// mark's text. The reference is delivered after that text, with a record that says it writes no number
// of its own, so a reader takes the text before the note as its mark; and the note's own mark
// (w:footnoteRef, w:endnoteRef) becomes that text, never a number the note does not have.
#include <libxml/tree.h>

#include <map>
#include <optional>
#include <string>
#include <utility>

class ElementNameCensus;

// Whether the reference (w:footnoteReference, w:endnoteReference, or a Word 2003 inline w:footnote or
// w:endnote) is followed by a mark of the author's own.
bool hasCustomMark(const xmlNode* reference);
// The mark: the text of the w:t elements after the reference in its run.
std::string customMarkText(const xmlNode* reference);

class CustomNoteMarks {
public:
    // Keeps the mark of a reference that has one, for its note's own mark.
    void noteReference(const xmlNode* reference);
    // The custom mark of the note that the node lies in, if its reference has one. The references not
    // met yet are looked for below root once, the first time a note asks, unless the census of root's
    // document shows that no reference there can carry a custom mark.
    std::optional<std::string> markOfNoteAround(const xmlNode* node, const xmlNode* root,
                                                const ElementNameCensus& census);

private:
    void indexReferences(const xmlNode* node);

    std::map<std::pair<bool, std::string>, std::string> marks;  // by (endnote, id)
    bool indexed = false;
};
