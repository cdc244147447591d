#include "import/wordml/text/TParagraph.h"

#include "import/wordml/text/StrayBookmarks.h"
#include "package/xml/XmlElementSearch.h"

xmlNode* enclosingRow(xmlNode* node) {
    return xmlNextElement(node, "w", "tr", {{"v", "textbox"}, {"w", "txbxContent"}});
}

xmlNode* enclosingCell(xmlNode* node) {
    return xmlNextElement(node, "w", "tc", {{"v", "textbox"}, {"w", "txbxContent"}});
}

namespace {

// The content of a text box: a VML shape's (v:textbox holds it) and a drawing's (wps:txbx holds it).
bool isTextBoxContent(const xmlNode* node) {
    return xmlIsElement(node, "v", "textbox") || xmlIsElement(node, "w", "txbxContent");
}

// Fills the row, cell and paragraph of the place not yet settled with the nearest ancestor that answers
// them, from `first` upwards: the nearest w:tr and w:tc unless a text box comes first, the nearest "w:p"
// whatever comes first. Reaching `known`, whose place (inclusive) is `knownPlace`, the rest is taken from
// it: the runs of a paragraph share every ancestor above the paragraph's parent, whose place the
// paragraph worked out once.
void settlePlace(EnclosingPlace& place, xmlNode* first, const xmlNode* known, const EnclosingPlace* knownPlace) {
    bool rowSettled = false;
    bool cellSettled = false;
    bool paragraphSettled = false;
    for (xmlNode* parent = first; parent; parent = parent->parent) {
        if (parent == known) {
            if (!rowSettled) place.row = knownPlace->row;
            if (!cellSettled) place.cell = knownPlace->cell;
            if (!paragraphSettled) place.paragraph = knownPlace->paragraph;
            return;
        }
        // A text box ends the search for a row and a cell, never for a paragraph.
        if ((!rowSettled || !cellSettled) && isTextBoxContent(parent)) rowSettled = cellSettled = true;
        if (!rowSettled && xmlIsElement(parent, "w", "tr")) {
            place.row = parent;
            rowSettled = true;
        }
        if (!cellSettled && xmlIsElement(parent, "w", "tc")) {
            place.cell = parent;
            cellSettled = true;
        }
        if (!paragraphSettled && xmlIsElement(parent, "w", "p")) {
            place.paragraph = parent;
            paragraphSettled = true;
        }
        if (rowSettled && cellSettled && paragraphSettled) return;
    }
}

}  // namespace

EnclosingPlace enclosingPlace(xmlNode* node) {
    EnclosingPlace place;
    if (node != nullptr) settlePlace(place, node->parent, nullptr, nullptr);
    return place;
}

TRun::TRun(const SectionFinder& findSection, xmlNode* runNode) : node(runNode) {
    const EnclosingPlace place = enclosingPlace(runNode);
    row = place.row;
    cell = place.cell;
    paragraph = place.paragraph;
    sectionNode = findSection(paragraph);
}

TRun::TRun(xmlNode* runNode, const EnclosingPlace& place, xmlNode* section)
    : sectionNode(section), row(place.row), cell(place.cell), paragraph(place.paragraph), node(runNode) {}

TParagraph::TParagraph(const SectionFinder& findSection, xmlNode* element, std::int16_t itemKind,
                       std::int32_t itemTag)
    : sectionNode(findSection(element)), node(element), kind(itemKind), tag(itemTag), sectionFinder(&findSection),
      anchor(element->parent), anchorPlace(enclosingPlace(element)) {
    row = anchorPlace.row;
    cell = anchorPlace.cell;
}

TParagraph::TParagraph(const SectionFinder& findSection, xmlNode* emptyCell)
    : sectionNode(findSection(emptyCell)), cell(emptyCell), node(emptyCell), kind(0), tag(0), runsStarted(true),
      anchor(emptyCell->parent), anchorPlace(enclosingPlace(emptyCell)) {
    row = anchorPlace.row;
}

std::unique_ptr<TParagraph> TParagraph::forEmptyCell(const SectionFinder& findSection, xmlNode* cell) {
    return std::unique_ptr<TParagraph>(new TParagraph(findSection, cell));
}

std::unique_ptr<TParagraph> TParagraph::forLooseRuns(const SectionFinder& findSection, xmlNode* first,
                                                     xmlNode* end) {
    auto paragraph = std::make_unique<TParagraph>(findSection, first, 0, 0);
    paragraph->looseRuns = true;
    paragraph->looseEnd = end;
    return paragraph;
}

void TParagraph::placeInCell(xmlNode* heldRow, xmlNode* heldCell) {
    row = heldRow;
    cell = heldCell;
    placedInHeldCell = true;
    if (current) {
        current->row = heldRow;
        current->cell = heldCell;
    }
}

// A run lies below the paragraph, or beside it when loose: the ancestors from the anchor up are the
// paragraph's too, and their place was worked out with the paragraph.
EnclosingPlace TParagraph::placeOfRun(xmlNode* run) const {
    EnclosingPlace place;
    settlePlace(place, run->parent, anchor, &anchorPlace);
    return place;
}

// Most runs are children of their paragraph: with the paragraph itself as the anchor, their place is
// known at the first step up. Loose runs stand beside the paragraph's node, below its parent, the anchor
// it started with.
void TParagraph::anchorRunPlaces() {
    if (looseRuns) return;
    EnclosingPlace own;
    settlePlace(own, node, anchor, &anchorPlace);
    anchor = node;
    anchorPlace = own;
}

// The runs of a paragraph nearly always share their w:p: its section is asked once, not once a run.
xmlNode* TParagraph::sectionOfRunsIn(xmlNode* runParagraph) {
    if (!runSection || runSection->paragraph != runParagraph)
        runSection = KnownSection{runParagraph, (*sectionFinder)(runParagraph)};
    return runSection->section;
}

RunStep TParagraph::nextRun(ParagraphRunWalk& runWalk, StrayGap* strayGap) {
    if (!runsStarted) {
        runsStarted = true;
        if (kind == 0 && sectionFinder != nullptr) {
            // The bookmarks between paragraphs are runs of the nearest one (StrayBookmarks.h).
            if (xmlIsElement(node, "w", "p")) moveStrayBookmarksInto(node, strayGap);
            anchorRunPlaces();
            if (looseRuns) {
                runWalk.startLoose(node, looseEnd);
            } else {
                runWalk.start(node->children);
            }
            upcoming = runWalk.next();
            holdsRuns = upcoming != nullptr;
        }
    }
    if (kind != 0) {
        if (runCursor++ > 0) return {RunStep::kFinished, nullptr, false, false, nullptr};
        return {RunStep::kParagraphItself, nullptr, false, true, nullptr};
    }
    if (!holdsRuns) {
        if (runCursor++ > 0) return {RunStep::kFinished, nullptr, false, false, nullptr};
        return {RunStep::kParagraphItself, nullptr, true, false, nullptr};
    }
    if (upcoming == nullptr) return {RunStep::kFinished, nullptr, false, false, nullptr};
    EnclosingPlace place = placeOfRun(upcoming);
    // No w:p encloses a loose run: this paragraph is its paragraph.
    if (looseRuns) place.paragraph = node;
    xmlNode* const section = looseRuns ? sectionNode : sectionOfRunsIn(place.paragraph);
    if (placedInHeldCell) {
        place.row = row;
        place.cell = cell;
    }
    current.emplace(upcoming, place, section);
    ++runCursor;
    upcoming = runWalk.next();
    return {RunStep::kRun, &*current, false, upcoming == nullptr, upcoming};
}
