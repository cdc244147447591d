#include "import/wordml/text/TParagraphsArray.h"

#include <cstdint>
#include <utility>

#include "foundation/SourceUnits.h"
#include "import/wordml/text/ParagraphRunWalk.h"
#include "import/wordml/text/StrayBookmarks.h"
#include "import/wordml/text/UniqueTags.h"
#include "package/xml/XmlElementSearch.h"
#include "resources/UIStringIds.h"

namespace {

constexpr std::int16_t kTableKind = 10;
// The three checking texts in turn: the status changes while the walk goes on, without a counter that
// would mean nothing to a person.
constexpr std::uint16_t kGatheringStatus[] = {uistring::kCheckingIndexStatus, uistring::kCheckingFormatsStatus,
                                              uistring::kCheckingTextStatus};

// An element the walk takes as one item of its own: a paragraph, an annotation, a table.
bool isParagraphLevel(const xmlNode* node) {
    return xmlIsElement(node, "w", "p") || xmlIsElement(node, "aml", "annotation") || xmlIsElement(node, "w", "tbl");
}

// What a paragraph holds, met outside one: a run, an equation, a picture (a text box's too), or an
// element that only ever wraps runs. A content control or custom XML may wrap paragraphs as well: it is
// walked into, and the runs it holds directly are found inside.
bool isLooseRunContent(const xmlNode* node) {
    return xmlIsElement(node, "w", "r") || xmlIsElement(node, "w", "pict") || xmlIsElement(node, "w", "drawing") ||
           xmlIsElement(node, "w", "object") || xmlIsElement(node, "w", "hyperlink") || xmlIsElement(node, "w", "hlink") ||
           xmlIsElement(node, "w", "fldSimple") || xmlIsElement(node, "w", "smartTag") || xmlIsElement(node, "w", "ins") ||
           xmlIsElement(node, "w", "del") || xmlIsElement(node, "w", "moveFrom") || xmlIsElement(node, "w", "moveTo") ||
           xmlIsElement(node, "w", "dir") || xmlIsElement(node, "w", "bdo") || xmlIsElement(node, "m", "oMath") ||
           xmlIsElement(node, "m", "oMathPara");
}

}  // namespace

TParagraphsArray::TParagraphsArray(SectionFinder finder, UniqueTags& uniqueTags)
    : findSection(std::move(finder)), tags(uniqueTags) {}

void TParagraphsArray::clear() {
    paragraphs.clear();
    topLevelOfParagraph.clear();
    topLevelCount = 0;
    cursor = 0;
    paragraphDone = false;
    filledContainer = nullptr;
    released = 0;
    releaseWalked = nullptr;
    releaseRow = nullptr;
    straysWithoutParagraph = StraysWithoutParagraph{};
    strayGap = {};
    strayGapItem = kNoStrayGapItem;
}

void TParagraphsArray::fill(xmlNode* element, StoryWalk storyWalk, ProgressSink* progress) {
    if (element == nullptr) return;
    progressSink = progress;
    reporter.restart();
    strayGap = {};
    strayGapItem = kNoStrayGapItem;
    walksTableRows = storyWalk != StoryWalk::paragraphs;
    cellsTakeNestedTables = storyWalk == StoryWalk::deepestTableRows;
    heldRow = nullptr;
    heldCell = nullptr;
    if (storyWalk != StoryWalk::paragraphs) {
        walk(element->children, true);
        return;
    }
    if (isParagraphLevel(element)) {
        walk(element, false);
        return;
    }
    // A container: its children are counted as they are gathered.
    filledContainer = element;
    for (xmlNode* node = element->children; node != nullptr; node = node->next) {
        if (node->type != XML_ELEMENT_NODE) continue;
        walk(node, false);
        topLevelOfParagraph.resize(paragraphs.size(), topLevelCount);
        if (topLevelCount < INT32_MAX) ++topLevelCount;
    }
}

std::int32_t TParagraphsArray::topLevelElementsWalked() const {
    return cursor < topLevelOfParagraph.size() ? topLevelOfParagraph[cursor] : topLevelCount;
}

void TParagraphsArray::reportProgress() {
    reporter.step(progressSink, unit::kWordMLImport, [this](std::int32_t counter) {
        progressSink->setStatus(kGatheringStatus[counter % 3], {});
    });
}

void TParagraphsArray::walk(xmlNode* first, bool withSiblings) {
    for (xmlNode* node = first; node != nullptr; node = withSiblings ? node->next : nullptr) {
        if (node->type != XML_ELEMENT_NODE) continue;
        reportProgress();
        if (xmlIsElement(node, "w", "p") || xmlIsElement(node, "aml", "annotation")) {
            addParagraph(node, 0, 0);
        } else if (xmlIsElement(node, "w", "tbl") && heldCell == nullptr) {
            addParagraph(node, kTableKind, tags.tagOf(node));
        } else if (walksTableRows && heldCell == nullptr && xmlIsElement(node, "w", "tc")) {
            walkCell(node);
        } else if (walkedCell != nullptr && isLooseRunContent(node)) {
            node = addLooseRuns(node, withSiblings);
        } else if (isBookmarkMark(node)) {
            // A bookmark between paragraphs is a run of the nearest one (StrayBookmarks.h); one with no
            // paragraph to go to stands for itself, as an annotation among the paragraphs does.
            if (straysWithoutParagraph(node)) addParagraph(node, 0, 0);
        } else {
            // Any other element, and a table nested in a held cell, is walked for the paragraphs it holds.
            walk(node->children, true);
        }
    }
}

void TParagraphsArray::walkCell(xmlNode* cell) {
    const std::size_t itemsBefore = paragraphs.size();
    xmlNode* const outerCell = std::exchange(walkedCell, cell);
    if (cellsTakeNestedTables) {
        heldRow = enclosingRow(cell);
        heldCell = cell;
    }
    // The cell's properties, its first child, hold no content: its row reads them.
    xmlNode* first = cell->children;
    while (first != nullptr && (first->type != XML_ELEMENT_NODE || xmlIsElement(first, "w", "tcPr"))) first = first->next;
    walk(first, true);
    heldRow = nullptr;
    heldCell = nullptr;
    walkedCell = outerCell;
    // Some writers leave a cell with its properties alone (a cell that held only a list, say). Without an
    // item of its own the next cell's text would take its place, and a row it ends would never close.
    if (paragraphs.size() == itemsBefore) paragraphs.push_back(TParagraph::forEmptyCell(findSection, cell));
}

void TParagraphsArray::addParagraph(xmlNode* node, std::int16_t kind, std::int32_t tag) {
    paragraphs.push_back(std::make_unique<TParagraph>(findSection, node, kind, tag));
    placeInWalkedCell(*paragraphs.back());
}

xmlNode* TParagraphsArray::addLooseRuns(xmlNode* first, bool withSiblings) {
    xmlNode* last = first;
    xmlNode* end = first->next;
    while (withSiblings && end != nullptr && (end->type != XML_ELEMENT_NODE || isLooseRunContent(end))) {
        if (end->type == XML_ELEMENT_NODE) last = end;
        end = end->next;
    }
    // Wrappers around no run show nothing: they make no empty paragraph.
    ParagraphRunWalk probe;
    probe.startLoose(first, end);
    if (probe.next() == nullptr) return last;
    paragraphs.push_back(TParagraph::forLooseRuns(findSection, first, end));
    placeInWalkedCell(*paragraphs.back());
    return last;
}

// The deepest table held takes the items of the tables nested in its cells; any other cell takes what
// its own row and cell do not enclose, the content of a text box that no shape shows.
void TParagraphsArray::placeInWalkedCell(TParagraph& paragraph) {
    if (heldCell != nullptr) {
        paragraph.placeInCell(heldRow, heldCell);
    } else if (walkedCell != nullptr && paragraph.cell == nullptr) {
        paragraph.placeInCell(enclosingRow(walkedCell), walkedCell);
    }
}

void TParagraphsArray::releasePassedItems() {
    while (released + 1 < cursor) {
        std::unique_ptr<TParagraph> passed = std::move(paragraphs[released++]);
        if (passed == nullptr) continue;
        xmlNode* node = passed->node;
        xmlNode* row = passed->row;
        const bool standsInContainer = filledContainer != nullptr && passed->kind == 0 && node != nullptr &&
                                       node->parent == filledContainer && xmlIsElement(node, "w", "p");
        passed.reset();
        if (standsInContainer && releaseWalked) releaseWalked(node);
        if (releaseRow && passedLastItemOf(row)) releaseRow(row);
    }
}

// The items come in document order, so once the next one lies outside the row no later one lies in it.
// Whether the next lies in the row is asked of the tree, not of the item's row: a paragraph a cell holds
// in a text box belongs to no row, yet stands in one.
bool TParagraphsArray::passedLastItemOf(const xmlNode* row) const {
    if (!walksTableRows || row == nullptr || released >= paragraphs.size()) return false;
    const TParagraph* next = paragraphs[released].get();
    if (next == nullptr) return false;
    for (const xmlNode* node = next->node; node != nullptr; node = node->parent) {
        if (node == row) return false;
    }
    return true;
}

bool TParagraphsArray::nextItem(WalkItem& item) {
    item = {};
    releasePassedItems();
    while (cursor < paragraphs.size()) {
        TParagraph& paragraph = *paragraphs[cursor];
        // A paragraph's look ahead for stray bookmarks serves the item right after it alone: nothing
        // between the two has been freed then (releasePassedItems keeps the item before the cursor).
        if (strayGapItem != cursor && strayGapItem != cursor + 1) strayGap = {};
        const RunStep step = paragraph.nextRun(runWalk, &strayGap);
        if (strayGap.from != nullptr && strayGap.from == paragraph.node) strayGapItem = cursor + 1;
        if (step.kind == RunStep::kFinished) {
            paragraphDone = true;
            ++cursor;
            continue;
        }
        item.kind = paragraph.kind;
        item.tag = paragraph.tag;
        item.isLastRun = step.isLastRun;
        if (step.kind == RunStep::kParagraphItself) {
            item.section = paragraph.sectionNode;
            item.row = paragraph.row;
            item.cell = paragraph.cell;
            item.paragraph = paragraph.node;
            // An annotation or a bookmark among the paragraphs is processed like a run.
            const bool isAnnotation =
                xmlIsElement(paragraph.node, "aml", "annotation") != 0 || isBookmarkMark(paragraph.node);
            item.run = isAnnotation ? paragraph.node : nullptr;
            item.paragraphIsEmpty = step.noRuns && !isAnnotation;
            paragraphDone = true;
            ++cursor;
            return true;
        }
        item.section = step.run->sectionNode;
        item.row = step.run->row;
        item.cell = step.run->cell;
        item.paragraph = step.run->paragraph;
        item.run = step.run->node;
        item.nextRun = step.nextRun;
        paragraphDone = false;
        return true;
    }
    return false;
}

const xmlNode* TParagraphsArray::cellOfNextParagraph() const {
    const std::size_t next = paragraphDone ? cursor : cursor + 1;
    return next < paragraphs.size() ? paragraphs[next]->cell : nullptr;
}
