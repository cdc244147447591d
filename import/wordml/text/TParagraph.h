#pragma once
// One paragraph of a story walk and its runs. A TParagraph stands for a w:p, a w:tbl (the table as one
// item, kind 10 with the table's tag), an aml:annotation among the paragraphs, a w:tc that holds no
// paragraph (the empty paragraph the cell lacks, so that the cell keeps its place), or a stretch of
// run-level content that a cell holds outside paragraphs (the paragraph a reader shows it in, standing in
// its first element, which its runs take as their paragraph). Its TRuns are the run-level elements found
// below it in document order, through wrappers such as w:hyperlink, w:fldSimple, w:ins and w:smartTag.
// Both keep the nodes the text-run producer compares from one item to the next (section, row, cell,
// paragraph); they point into the parsed tree and own nothing of it.
#include <libxml/tree.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "foundation/CBase.h"
#include "foundation/memory/CountedAllocator.h"
#include "import/wordml/text/ParagraphRunWalk.h"
#include "import/wordml/text/StrayBookmarks.h"

// Gives the node whose section properties govern a paragraph (CWordMLImporter::findSectionNode).
using SectionFinder = std::function<xmlNode*(xmlNode* paragraph)>;

// The enclosing w:tr or w:tc of a node; null across a text box's content (w:txbxContent, inside a VML
// v:textbox and a drawing's wps:txbx alike), so text in a text box that stands in a table cell is not
// part of that cell: its paragraphs never end the cell.
xmlNode* enclosingRow(xmlNode* node);
xmlNode* enclosingCell(xmlNode* node);

// The row, cell and paragraph around a node, as enclosingRow, enclosingCell and the nearest enclosing
// "w:p" answer them, found in one walk up the node's ancestors instead of three: a document has a run
// for every few words.
struct EnclosingPlace {
    xmlNode* row = nullptr;
    xmlNode* cell = nullptr;
    xmlNode* paragraph = nullptr;
};
EnclosingPlace enclosingPlace(xmlNode* node);

struct TRun : public CBase {
    TRun(const SectionFinder& findSection, xmlNode* runNode);
    // A run whose place and section are known already.
    TRun(xmlNode* runNode, const EnclosingPlace& place, xmlNode* section);

    xmlNode* sectionNode;
    xmlNode* row;
    xmlNode* cell;
    xmlNode* paragraph;
    xmlNode* node;  // w:r, m:oMath, aml:annotation, w:bookmarkStart/End or w:commentRangeStart/End
};

// What TParagraph::nextRun hands out.
struct RunStep {
    enum Kind { kRun, kParagraphItself, kFinished };
    Kind kind;
    const TRun* run;   // for kRun
    bool noRuns;       // for kParagraphItself: a paragraph without runs
    bool isLastRun;
    xmlNode* nextRun;  // for kRun: the paragraph's run after this one, null for the last
};

class TParagraph : public CBase {
public:
    // A story's paragraphs are gathered all at once, and a document of short paragraphs has as many bytes
    // of them as of its tree: they count against the conversion's memory budget as the tree does, so that
    // the gathering is refused at the paragraph that would pass it.
    static void* operator new(std::size_t bytes) { return takeCountedBlock(bytes); }
    static void operator delete(void* block, std::size_t bytes) noexcept { giveBackCountedBlock(block, bytes); }

    TParagraph(const SectionFinder& findSection, xmlNode* node, std::int16_t kind, std::int32_t tag);
    // The empty paragraph of a cell that holds none: no runs, placed in that cell of its row.
    static std::unique_ptr<TParagraph> forEmptyCell(const SectionFinder& findSection, xmlNode* cell);
    // The paragraph of the run-level siblings from first up to end (excluded; null: the last sibling)
    // that stand outside paragraphs (ParagraphRunWalk::startLoose).
    static std::unique_ptr<TParagraph> forLooseRuns(const SectionFinder& findSection, xmlNode* first, xmlNode* end);

    // The run handed out stays valid until the next call. The walk finds the runs: one walk serves every
    // paragraph of a story, walked one after the other (it starts over at a paragraph's first call), so
    // that no paragraph holds a walk's levels of its own.
    // The gap (may be null) is what the previous paragraph's look for stray bookmarks found ahead of it,
    // where that paragraph is the item just walked (StrayBookmarks.h); the paragraph notes its own there.
    RunStep nextRun(ParagraphRunWalk& runWalk, StrayGap* strayGap = nullptr);
    // Makes the paragraph and its runs part of that cell of that row, whichever cell encloses them: the
    // paragraphs of a table nested deeper than the writers follow are paragraphs of the deepest cell held.
    // The runs found later are placed there too.
    void placeInCell(xmlNode* heldRow, xmlNode* heldCell);

    xmlNode* sectionNode;
    xmlNode* row;
    xmlNode* cell;
    xmlNode* node;       // w:p, w:tbl, aml:annotation, the w:tc of an empty cell, or the first loose element
    std::int16_t kind;   // 0, or 10 for a table
    std::int32_t tag;    // the table's tag, else 0

private:
    TParagraph(const SectionFinder& findSection, xmlNode* emptyCell);
    void anchorRunPlaces();
    EnclosingPlace placeOfRun(xmlNode* run) const;
    xmlNode* sectionOfRunsIn(xmlNode* runParagraph);

    // The runs are found when the walk reaches the paragraph, one ahead of the one handed out (whose
    // successor the producer looks at): a long story's runs, gathered with its paragraphs, were held all
    // at once beside its whole tree. The finder belongs to the walk, which outlives its paragraphs.
    const SectionFinder* sectionFinder = nullptr;
    bool runsStarted = false;
    bool holdsRuns = false;
    bool placedInHeldCell = false;
    // Of loose run-level content: it stands for itself, and the walk of its runs stops at looseEnd.
    bool looseRuns = false;
    xmlNode* looseEnd = nullptr;
    std::optional<TRun> current;  // the run handed out last
    xmlNode* upcoming = nullptr;   // the run after it; null at the end
    std::size_t runCursor = 0;
    // An ancestor of every run of the paragraph, and its own place: what a run's walk up takes once it
    // reaches it. The node's parent at first (its place is what enclosingPlace answers for the node), the
    // node itself once its runs start, unless they are loose (anchorRunPlaces).
    const xmlNode* anchor;
    EnclosingPlace anchorPlace;
    // The section of the w:p the runs handed out last lie in.
    struct KnownSection {
        xmlNode* paragraph;
        xmlNode* section;
    };
    std::optional<KnownSection> runSection;
};
