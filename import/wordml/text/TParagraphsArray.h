#pragma once
// The walk over one story: its paragraphs in document order, each with its runs, handed out one item at
// a time. An item is a run of a paragraph, or a paragraph standing for itself (one without runs, a
// table, an annotation among the paragraphs, a bookmark between paragraphs with no paragraph to go to).
// Tables are one item each; their rows are a story of their own, walked when that story's node is given
// with StoryWalk::tableRows; every cell of its rows has at least one item, an empty paragraph standing
// for a cell that holds none. Run-level content that a cell holds outside paragraphs (a run, a picture, a
// text box's drawing or shape, a field or link around runs) is a paragraph of the cell, one for each
// stretch of such siblings. Every item gathered in a cell is placed in it, whatever stands between (a
// text box's content that no shape shows): an item of no row would end the table there. The rows of the
// deepest table held (StoryWalk::deepestTableRows) give a cell the paragraphs of the tables nested in it,
// each item of them placed in that cell, so the cell ends after the last of them.
//
// A long story takes a while to gather: with a progress sink the gathering shows "Checking source
// index... [1]", "Checking source formats... [2]", "Checking source text... [3]", ... in turn, at most
// every 80 ms, and polls for Stop at every paragraph-level element (a Stop raises CFail -9999).
#include <libxml/tree.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "foundation/CBase.h"
#include "foundation/memory/CountedAllocator.h"
#include "import/wordml/text/ParagraphRunWalk.h"
#include "import/wordml/text/StoryWalk.h"
#include "import/wordml/text/StrayBookmarks.h"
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
    // the item's w:p, w:tbl, aml:annotation or lone bookmark, or the w:tc of a cell without paragraphs
    xmlNode* paragraph;
    xmlNode* run;
    xmlNode* nextRun;  // the run after this one in its paragraph; null for the last
    std::int16_t kind;
    std::int32_t tag;
};

class TParagraphsArray : public CBase {
public:
    TParagraphsArray(SectionFinder findSection, UniqueTags& tags);

    // Drops the walk.
    void clear();
    // Gathers the paragraphs of the element as the walk says (StoryWalk.h). The sink, when given, shows
    // the gathering and may stop it.
    void fill(xmlNode* element, StoryWalk storyWalk, ProgressSink* progress = nullptr);
    // The next item; false at the end of the story.
    bool nextItem(WalkItem& item);
    // Hands each w:p standing directly in the container filled to the function once the walk has passed
    // it and the paragraph after it (whose look-backs may still reach it), to be freed. The items the
    // walk has passed go in any case. clear() drops the function.
    using ReleaseWalked = std::function<void(xmlNode* paragraph)>;
    void releaseWalkedParagraphs(ReleaseWalked release) { releaseWalked = std::move(release); }
    // Of a walk over a table's rows: hands each w:tr to the function once the walk has passed its last
    // item and the item after it, to be freed, so that a long table is not held whole beside the story
    // it becomes. clear() drops the function.
    void releaseWalkedRows(ReleaseWalked release) { releaseRow = std::move(release); }
    // The cell that the paragraph after the current one is placed in; null when it lies outside cells or
    // the story ends.
    const xmlNode* cellOfNextParagraph() const;

    std::size_t paragraphCount() const { return paragraphs.size(); }
    // The top-level elements of the container the last fill walked by StoryWalk::paragraphs (the body's
    // children), and how many of them the walk has passed: the measure of a long story's progress.
    std::int32_t topLevelElements() const { return topLevelCount; }
    std::int32_t topLevelElementsWalked() const;

private:
    void walk(xmlNode* first, bool withSiblings);
    // A cell of the table whose rows are walked: its items, or one empty paragraph when it holds none.
    void walkCell(xmlNode* cell);
    void addParagraph(xmlNode* node, std::int16_t kind, std::int32_t tag);
    // The paragraph of the loose run-level content from first along its siblings (withSiblings) or of
    // first alone; answers the last element it takes, where the walk goes on.
    xmlNode* addLooseRuns(xmlNode* first, bool withSiblings);
    void placeInWalkedCell(TParagraph& paragraph);
    void releasePassedItems();
    // Whether the item passed last, in that row, was the row's last item (the walk is over a table's
    // rows and the item after it, at `released`, lies outside that row).
    bool passedLastItemOf(const xmlNode* row) const;
    void reportProgress();

    SectionFinder findSection;
    UniqueTags& tags;
    // Which bookmarks between paragraphs have none to go to, by the element holding them.
    StraysWithoutParagraph straysWithoutParagraph;
    // Counted against the memory budget, as the paragraphs they hold are (TParagraph.h).
    std::vector<std::unique_ptr<TParagraph>, CountedAllocator<std::unique_ptr<TParagraph>>> paragraphs;
    std::size_t cursor = 0;
    bool paragraphDone = false;
    // Finds the runs of the paragraph at the cursor.
    ParagraphRunWalk runWalk;
    // What the last paragraph's look for stray bookmarks found ahead of it, and the item it serves.
    static constexpr std::size_t kNoStrayGapItem = static_cast<std::size_t>(-1);
    StrayGap strayGap;
    std::size_t strayGapItem = kNoStrayGapItem;
    // The container the last fill walked by StoryWalk::paragraphs (null for other walks), the items before
    // `released` that are gone, and who frees their paragraphs.
    xmlNode* filledContainer = nullptr;
    std::size_t released = 0;
    ReleaseWalked releaseWalked;
    ReleaseWalked releaseRow;
    ProgressSink* progressSink = nullptr;  // the last fill's, read only while it runs
    // Whether the walk is over a table's rows; then, whether it is the deepest table held, whose cells
    // take the paragraphs of tables nested in them, and the cell of it the walk is in, with its row (null
    // outside its cells).
    bool walksTableRows = false;
    bool cellsTakeNestedTables = false;
    xmlNode* heldRow = nullptr;
    xmlNode* heldCell = nullptr;
    // The cell of the table whose rows are walked that the walk is in (null outside its cells): every
    // item gathered there is placed in it.
    xmlNode* walkedCell = nullptr;
    // For each paragraph, the top-level element it was gathered from (0-based), and their count.
    std::vector<std::int32_t, CountedAllocator<std::int32_t>> topLevelOfParagraph;
    std::int32_t topLevelCount = 0;
    ProgressReporter reporter;
};
