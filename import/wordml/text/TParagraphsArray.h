#pragma once
// The walk over one story: its paragraphs in document order, each with its runs, handed out one item at
// a time. An item is a run of a paragraph, or a paragraph standing for itself (one without runs, a
// table, an annotation among the paragraphs). Tables are one item each; their rows are a story of their
// own, walked when that story's node is given with takeChildren.
//
// A long story takes a while to gather: with a progress sink the gathering shows "Checking source
// index... [1]", "Checking source formats... [2]", "Checking source text... [3]", ... in turn, at most
// every 80 ms, and polls for Stop at every paragraph-level element (a Stop raises CFail -9999).
#include <libxml/tree.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/CBase.h"
#include "import/wordml/text/TParagraph.h"
#include "model/story/ProgressReporter.h"

class UniqueTags;

// One item of the walk.
struct WalkItem {
    bool paragraphIsEmpty;
    bool isLastRun;
    xmlNode* section;
    xmlNode* row;
    xmlNode* cell;
    xmlNode* paragraph;
    xmlNode* run;
    std::int16_t kind;
    std::int32_t tag;
};

class TParagraphsArray : public CBase {
public:
    TParagraphsArray(SectionFinder findSection, UniqueTags& tags);

    // Drops the walk.
    void clear();
    // Gathers the paragraphs of the container element (a body, note, header, text box, ...). With
    // takeChildren the element's children are walked instead (a table story delivers the table's rows).
    // The sink, when given, shows the gathering and may stop it.
    void fill(xmlNode* element, bool takeChildren, ProgressSink* progress = nullptr);
    // The next item; false at the end of the story.
    bool nextItem(WalkItem& item);
    // The node of the paragraph after the current one, or null at the end.
    xmlNode* peekNextParagraph() const;

    std::size_t paragraphCount() const { return paragraphs.size(); }
    // The container's top-level elements (the body's children) of the last fill without takeChildren,
    // and how many of them the walk has passed: the measure of a long story's progress.
    std::int32_t topLevelElements() const { return topLevelCount; }
    std::int32_t topLevelElementsWalked() const;

private:
    void walk(xmlNode* first, bool withSiblings);
    void reportProgress();

    SectionFinder findSection;
    UniqueTags& tags;
    std::vector<std::unique_ptr<TParagraph>> paragraphs;
    std::size_t cursor = 0;
    bool paragraphDone = false;
    ProgressSink* progressSink = nullptr;  // the last fill's, read only while it runs
    // For each paragraph, the top-level element it was gathered from (0-based), and their count.
    std::vector<std::int32_t> topLevelOfParagraph;
    std::int32_t topLevelCount = 0;
    ProgressReporter reporter;
};
