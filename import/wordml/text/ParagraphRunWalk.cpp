#include "import/wordml/text/ParagraphRunWalk.h"

#include "foundation/SourceUnits.h"
#include "foundation/StopPollCounter.h"
#include "import/wordml/annotations/AnnotationComments.h"
#include "import/wordml/annotations/RevisionAnnotations.h"
#include "package/xml/XmlElementSearch.h"

namespace {

bool isRunElement(const xmlNode* node) {
    return xmlIsElement(node, "w", "r") || xmlIsElement(node, "m", "oMath") || xmlIsElement(node, "aml", "annotation") ||
           xmlIsElement(node, "w", "bookmarkStart") || xmlIsElement(node, "w", "bookmarkEnd") ||
           xmlIsElement(node, "w", "commentRangeStart") || xmlIsElement(node, "w", "commentRangeEnd");
}

// A run's picture (isPictureContainer), a text box's shape among them.
bool isPicture(const xmlNode* node) {
    return xmlIsElement(node, "w", "pict") || xmlIsElement(node, "w", "drawing") || xmlIsElement(node, "w", "object");
}

// Elements of a run whose paragraphs and runs belong to another story (a picture's text box, a Word
// 2003 comment) or to nothing the line shows (binary data, a ruby's reading, which readers set above its
// base text: taken as runs, the reading came before the base, "とうきょう東京").
bool isRunContainer(const xmlNode* node) {
    return isPicture(node) || xmlIsElement(node, "w", "binData") || xmlIsElement(node, "w", "rt") ||
           xmlIsElement(node, "v", "textbox") || xmlIsElement(node, "w", "txbxContent") ||
           xmlIsElement(node, "w", "p") || isAnnotationComment(node);
}

// Whether any child of the node is an element.
bool holdsElement(const xmlNode* node) {
    for (const xmlNode* child = node->children; child != nullptr; child = child->next) {
        if (child->type == XML_ELEMENT_NODE) return true;
    }
    return false;
}

// Whether a run element lies below the node, outside the node's pictures and text boxes. A run is no
// container, and an element without children holds nothing: neither is asked whether it contains,
// which every child of every run's properties was asked.
bool holdsNestedRun(const xmlNode* node) {
    for (const xmlNode* child = node->children; child != nullptr; child = child->next) {
        if (child->type != XML_ELEMENT_NODE) continue;
        if (xmlIsElement(child, "w", "r")) return true;
        // A run's text and properties are asked here for every run: text holds no element at all, and
        // properties, no container, are looked into without asking.
        if (!holdsElement(child) || (!xmlIsElement(child, "w", "rPr") && isRunContainer(child))) continue;
        if (holdsNestedRun(child)) return true;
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

bool isHyperlink(const xmlNode* node) {
    return xmlIsElement(node, "w", "hyperlink") || xmlIsElement(node, "w", "hlink");
}

bool isBookmark(const xmlNode* node) {
    return xmlIsElement(node, "w", "bookmarkStart") || xmlIsElement(node, "w", "bookmarkEnd");
}

// The bookmarks below the node, through its wrappers and runs, past other stories' paragraphs.
void gatherBookmarks(xmlNode* node, std::vector<xmlNode*>& starts, std::vector<xmlNode*>& ends) {
    for (xmlNode* child = node->children; child != nullptr; child = child->next) {
        stepTreeWalkStopPoll(__LINE__, unit::kWordMLImport);
        if (child->type != XML_ELEMENT_NODE || isRunContainer(child)) continue;
        if (xmlIsElement(child, "w", "bookmarkStart")) {
            starts.push_back(child);
        } else if (xmlIsElement(child, "w", "bookmarkEnd")) {
            ends.push_back(child);
        } else {
            gatherBookmarks(child, starts, ends);
        }
    }
}

}  // namespace

void ParagraphRunWalk::start(xmlNode* firstChild) {
    pending.clear();
    links.reset();
    looseEnd = nullptr;
    loose = false;
    pending.push_back({firstChild, false, false});
}

void ParagraphRunWalk::startLoose(xmlNode* first, xmlNode* end) {
    start(first);
    looseEnd = end;
    loose = true;
}

void ParagraphRunWalk::enterLink(xmlNode* link) {
    std::vector<xmlNode*> starts;
    std::vector<xmlNode*> ends;
    gatherBookmarks(link, starts, ends);
    if (links == nullptr) links = std::make_unique<LinkBookmarks>();
    links->ahead = std::move(starts);
    links->aheadTaken = 0;
    links->endsAfterLink = std::move(ends);
    pending.push_back({link->children, true, true});
}

// A paragraph may hold a million elements between two runs (bookmarks, properties, wrappers): Stop is
// asked on the way.
xmlNode* ParagraphRunWalk::next() {
    while (true) {
        if (links != nullptr && links->aheadTaken < links->ahead.size()) return links->ahead[links->aheadTaken++];
        if (pending.empty()) return nullptr;
        stepTreeWalkStopPoll(__LINE__, unit::kWordMLImport);
        const Level level = pending.back();
        xmlNode* const child = loose && pending.size() == 1 && level.next == looseEnd ? nullptr : level.next;
        if (child == nullptr) {
            pending.pop_back();
            if (level.closesLink && links != nullptr) {
                links->ahead = std::move(links->endsAfterLink);
                links->endsAfterLink.clear();
                links->aheadTaken = 0;
            }
            continue;
        }
        pending.back().next = child->next;
        if (level.insideLink && isBookmark(child)) continue;  // handed out beside the link
        if (xmlIsElement(child, "w", "r") && holdsNestedRun(child)) {
            // Some writers nest runs in a run (inside a w:hlink): the inner runs are the runs, and the
            // outer one is a run only for content of its own beside them.
            pending.push_back({child->children, level.insideLink, false});
            if (holdsOwnContent(child)) return child;
        } else if (isRunElement(child)) {
            if (!isRevisionAroundLink(child)) return child;
            // Taken whole, the annotation would make its link plain text: its runs are the runs.
            pending.push_back({child->children, level.insideLink, false});
        } else if (child->type == XML_ELEMENT_NODE && (child->children != nullptr || isHyperlink(child)) &&
                   !isRunContainer(child)) {
            // An element without children (most of a paragraph's properties) holds nothing to walk.
            if (!level.insideLink && isHyperlink(child)) {
                enterLink(child);
            } else {
                pending.push_back({child->children, level.insideLink, false});
            }
        } else if (loose && pending.size() == 1 && isPicture(child)) {
            // A picture that no run holds would otherwise be passed over with the stories inside it.
            return child;
        }
    }
}
