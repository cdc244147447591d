#include "import/wordml/text/StrayBookmarks.h"

#include <algorithm>

#include "foundation/SourceUnits.h"
#include "foundation/StopPollCounter.h"
#include "package/xml/XmlElementSearch.h"

namespace {

// The elements the walk between paragraphs passes through: what holds paragraphs without being one.
bool holdsParagraphs(const xmlNode* node) {
    return xmlIsElement(node, "w", "tbl") || xmlIsElement(node, "w", "tr") || xmlIsElement(node, "w", "tc") ||
           xmlIsElement(node, "w", "sdt") || xmlIsElement(node, "w", "sdtContent") ||
           xmlIsElement(node, "w", "customXml") || xmlIsElement(node, "wx", "sect") ||
           xmlIsElement(node, "wx", "sub-section");
}

bool isStart(const xmlNode* node) {
    return xmlIsElement(node, "w", "bookmarkStart") != 0;
}

bool isEnd(const xmlNode* node) {
    return xmlIsElement(node, "w", "bookmarkEnd") != 0;
}

// The bookmarks met from the paragraph towards its neighbour on one side, nearest first, and whether
// a paragraph stands there.
struct Side {
    std::vector<xmlNode*> bookmarks;
    bool reachesParagraph = false;
};

// Walks in document order (forward) or against it, entering the elements that hold paragraphs and
// leaving them upwards, until a paragraph or the story's own element.
Side walkSide(xmlNode* paragraph, bool forward) {
    Side side;
    xmlNode* node = paragraph;
    while (true) {
        stepTreeWalkStopPoll(__LINE__, unit::kWordMLImport);
        xmlNode* sibling = forward ? node->next : node->prev;
        if (sibling == nullptr) {
            node = node->parent;
            if (node == nullptr || !holdsParagraphs(node)) return side;
            continue;
        }
        node = sibling;
        while (holdsParagraphs(node)) {
            xmlNode* inner = forward ? node->children : node->last;
            if (inner == nullptr) break;
            node = inner;
        }
        if (xmlIsElement(node, "w", "p")) {
            side.reachesParagraph = true;
            return side;
        }
        if (isStart(node) || isEnd(node)) side.bookmarks.push_back(node);
    }
}

}  // namespace

StrayBookmarks strayBookmarksOf(xmlNode* paragraph) {
    StrayBookmarks strays;
    if (paragraph == nullptr) return strays;
    Side before = walkSide(paragraph, false);
    Side after = walkSide(paragraph, true);
    std::reverse(before.bookmarks.begin(), before.bookmarks.end());
    // A start belongs to the paragraph after it; an end to the one before it; either to the only
    // paragraph there is.
    for (xmlNode* node : before.bookmarks) {
        if (isStart(node) || !before.reachesParagraph) strays.leading.push_back(node);
    }
    for (xmlNode* node : after.bookmarks) {
        if (isEnd(node) || !after.reachesParagraph) strays.trailing.push_back(node);
    }
    return strays;
}

void moveStrayBookmarksInto(xmlNode* paragraph) {
    const StrayBookmarks strays = strayBookmarksOf(paragraph);
    xmlNode* const firstChild = paragraph != nullptr ? paragraph->children : nullptr;
    for (xmlNode* stray : strays.leading) {
        xmlUnlinkNode(stray);
        if (firstChild != nullptr) {
            xmlAddPrevSibling(firstChild, stray);
        } else {
            xmlAddChild(paragraph, stray);
        }
    }
    for (xmlNode* stray : strays.trailing) {
        xmlUnlinkNode(stray);
        xmlAddChild(paragraph, stray);
    }
}
