#include "import/wordml/text/TParagraph.h"

#include "import/wordml/text/StrayBookmarks.h"
#include "package/xml/XmlElementSearch.h"

xmlNode* enclosingRow(xmlNode* node) {
    return xmlNextElement(node, "w", "tr", {{"v", "textbox"}});
}

xmlNode* enclosingCell(xmlNode* node) {
    return xmlNextElement(node, "w", "tc", {{"v", "textbox"}});
}

TRun::TRun(const SectionFinder& findSection, xmlNode* runNode)
    : row(enclosingRow(runNode)), cell(enclosingCell(runNode)), paragraph(xmlNextElement(runNode, "w", "p")),
      node(runNode) {
    sectionNode = findSection(paragraph);
}

TParagraph::TParagraph(const SectionFinder& findSection, xmlNode* element, std::int16_t itemKind,
                       std::int32_t itemTag)
    : sectionNode(findSection(element)), row(enclosingRow(element)), cell(enclosingCell(element)), node(element),
      kind(itemKind), tag(itemTag), sectionFinder(&findSection) {}

TParagraph::TParagraph(const SectionFinder& findSection, xmlNode* emptyCell)
    : sectionNode(findSection(emptyCell)), row(enclosingRow(emptyCell)), cell(emptyCell), node(emptyCell), kind(0),
      tag(0), runsStarted(true) {}

std::unique_ptr<TParagraph> TParagraph::forEmptyCell(const SectionFinder& findSection, xmlNode* cell) {
    return std::unique_ptr<TParagraph>(new TParagraph(findSection, cell));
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

RunStep TParagraph::nextRun() {
    if (!runsStarted) {
        runsStarted = true;
        if (kind == 0 && sectionFinder != nullptr) {
            // The bookmarks between paragraphs are runs of the nearest one (StrayBookmarks.h).
            if (xmlIsElement(node, "w", "p")) moveStrayBookmarksInto(node);
            runWalk.start(node->children);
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
    current.emplace(*sectionFinder, upcoming);
    if (placedInHeldCell) {
        current->row = row;
        current->cell = cell;
    }
    ++runCursor;
    upcoming = runWalk.next();
    return {RunStep::kRun, &*current, false, upcoming == nullptr, upcoming};
}
