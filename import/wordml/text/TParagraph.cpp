#include "import/wordml/text/TParagraph.h"

#include "import/wordml/annotations/AnnotationComments.h"
#include "package/xml/XmlElementSearch.h"

namespace {

bool isRunElement(const xmlNode* node) {
    return xmlIsElement(node, "w", "r") || xmlIsElement(node, "m", "oMath") || xmlIsElement(node, "aml", "annotation") ||
           xmlIsElement(node, "w", "bookmarkStart") || xmlIsElement(node, "w", "bookmarkEnd") ||
           xmlIsElement(node, "w", "commentRangeStart") || xmlIsElement(node, "w", "commentRangeEnd");
}

// Elements of a run whose paragraphs and runs belong to another story (a picture's text box, a Word
// 2003 comment) or to nothing the line shows (binary data, a ruby's reading, which readers set above its
// base text: taken as runs, the reading came before the base, "とうきょう東京").
bool isRunContainer(const xmlNode* node) {
    return xmlIsElement(node, "w", "pict") || xmlIsElement(node, "w", "drawing") || xmlIsElement(node, "w", "object") ||
           xmlIsElement(node, "w", "binData") || xmlIsElement(node, "w", "rt") ||
           xmlIsElement(node, "v", "textbox") || xmlIsElement(node, "w", "txbxContent") ||
           xmlIsElement(node, "w", "p") || isAnnotationComment(node);
}

// Whether a run element lies below the node, outside the node's pictures and text boxes.
bool holdsNestedRun(const xmlNode* node) {
    for (const xmlNode* child = node->children; child != nullptr; child = child->next) {
        if (child->type != XML_ELEMENT_NODE || isRunContainer(child)) continue;
        if (xmlIsElement(child, "w", "r") || holdsNestedRun(child)) return true;
    }
    return false;
}

// Whether a run holding nested runs has content of its own: a child other than its properties and the
// wrappers of the nested runs.
bool holdsOwnContent(const xmlNode* run) {
    for (const xmlNode* child = run->children; child != nullptr; child = child->next) {
        if (child->type != XML_ELEMENT_NODE || xmlIsElement(child, "w", "rPr")) continue;
        if (!xmlIsElement(child, "w", "r") && !holdsNestedRun(child)) return true;
    }
    return false;
}

}  // namespace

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
      tag(0), runsGathered(true) {}

std::unique_ptr<TParagraph> TParagraph::forEmptyCell(const SectionFinder& findSection, xmlNode* cell) {
    return std::unique_ptr<TParagraph>(new TParagraph(findSection, cell));
}

void TParagraph::collectRuns(const SectionFinder& findSection, xmlNode* first) {
    for (xmlNode* child = first; child != nullptr; child = child->next) {
        if (xmlIsElement(child, "w", "r") && holdsNestedRun(child)) {
            // Some writers nest runs in a run (inside a w:hlink): the inner runs are the runs, and the
            // outer one is a run only for content of its own beside them.
            if (holdsOwnContent(child)) runs.emplace_back(findSection, child);
            collectRuns(findSection, child->children);
        } else if (isRunElement(child)) {
            runs.emplace_back(findSection, child);
        } else if (child->type == XML_ELEMENT_NODE && !isRunContainer(child)) {
            collectRuns(findSection, child->children);
        }
    }
}

void TParagraph::placeInCell(xmlNode* heldRow, xmlNode* heldCell) {
    row = heldRow;
    cell = heldCell;
    placedInHeldCell = true;
    for (TRun& run : runs) {
        run.row = heldRow;
        run.cell = heldCell;
    }
}

RunStep TParagraph::nextRun() {
    if (!runsGathered) {
        runsGathered = true;
        if (kind == 0 && sectionFinder != nullptr) {
            // Room for the runs of most paragraphs at once, instead of growing a run at a time: a
            // paragraph's runs live only while the walk is at it (TParagraphsArray releases passed items).
            constexpr std::size_t kRunsOfMostParagraphs = 8;
            runs.reserve(kRunsOfMostParagraphs);
            collectRuns(*sectionFinder, node->children);
        }
        if (placedInHeldCell) placeInCell(row, cell);
    }
    if (kind != 0) {
        if (runCursor++ > 0) return {RunStep::kFinished, nullptr, false, false, nullptr};
        return {RunStep::kParagraphItself, nullptr, false, true, nullptr};
    }
    if (runs.empty()) {
        if (runCursor++ > 0) return {RunStep::kFinished, nullptr, false, false, nullptr};
        return {RunStep::kParagraphItself, nullptr, true, false, nullptr};
    }
    if (runCursor >= runs.size()) return {RunStep::kFinished, nullptr, false, false, nullptr};
    const std::size_t index = runCursor++;
    const bool last = index + 1 == runs.size();
    return {RunStep::kRun, &runs[index], false, last, last ? nullptr : runs[index + 1].node};
}
