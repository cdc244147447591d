#include "import/wordml/text/StrayBookmarks.h"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "foundation/SourceUnits.h"
#include "foundation/StopPollCounter.h"
#include "foundation/text/NameCompare.h"
#include "package/xml/XmlElementSearch.h"
#include "package/xml/XmlNodeHelpers.h"

namespace {

// The elements the walk between paragraphs passes through: what holds paragraphs without being one.
// Their names all begin with t, s or c: the elements met most (paragraphs, bookmarks, properties) are told
// apart by their first letter.
bool holdsParagraphs(const xmlNode* node) {
    if (node == nullptr || node->type != XML_ELEMENT_NODE || node->name == nullptr) return false;
    const auto* name = reinterpret_cast<const char*>(node->name);
    if (namesDifferAtFirstByte(name, "t") && namesDifferAtFirstByte(name, "s") && namesDifferAtFirstByte(name, "c"))
        return false;
    return xmlIsElement(node, "w", "tbl") || xmlIsElement(node, "w", "tr") || xmlIsElement(node, "w", "tc") ||
           xmlIsElement(node, "w", "sdt") || xmlIsElement(node, "w", "sdtContent") ||
           xmlIsElement(node, "w", "customXml") || xmlIsElement(node, "wx", "sect") ||
           xmlIsElement(node, "wx", "sub-section");
}

// The element a stray's walk stops at: the nearest that holds it and is not one it passes through.
xmlNode* holderOf(xmlNode* node) {
    xmlNode* holder = node->parent;
    while (holder != nullptr && holdsParagraphs(holder)) holder = holder->parent;
    return holder;
}

// Whether a paragraph stands in the element, directly or in what holds paragraphs inside it.
bool holdsAParagraph(xmlNode* element) {
    for (xmlNode* child = element->children; child != nullptr; child = child->next) {
        stepTreeWalkStopPoll(__LINE__, unit::kWordMLImport);
        if (xmlIsElement(child, "w", "p")) return true;
        if (holdsParagraphs(child) && holdsAParagraph(child)) return true;
    }
    return false;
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
    const xmlNode* reached = nullptr;  // the paragraph reached, if any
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
            side.reached = node;
            return side;
        }
        if (isStart(node) || isEnd(node)) side.bookmarks.push_back(node);
    }
}

// The bookmark's id as written; empty without one.
std::string bookmarkId(xmlNode* node) {
    std::int16_t present = 0;
    const char* id = xmlGetAttrString(node, nullptr, "id", &present);
    return id != nullptr ? id : "";
}

// Of the bookmarks of one gap between paragraphs, in document order: whether each is an end whose start
// stands earlier in the same gap. Such an end goes where its start goes, so an empty bookmark between
// two paragraphs stays whole in the one after. An end without an id ends the bookmark started last, as
// the run walk reads it. Linear in the gap, however many bookmarks stand in it.
std::vector<bool> endsOfStartsInGap(const std::vector<xmlNode*>& gap) {
    // Nearly every gap between paragraphs holds no bookmark, and an end goes with a start of its gap only
    // where the gap holds both.
    if (gap.empty()) return {};
    std::vector<bool> ends(gap.size(), false);
    if (std::none_of(gap.begin(), gap.end(), isStart) || std::none_of(gap.begin(), gap.end(), isEnd)) return ends;
    std::unordered_map<std::string, std::size_t> open;  // starts of the gap not ended yet, by id
    std::vector<std::string> started;                   // in order; those ended since are passed over
    for (std::size_t i = 0; i < gap.size(); ++i) {
        std::string id = bookmarkId(gap[i]);
        if (isStart(gap[i])) {
            ++open[id];
            started.push_back(std::move(id));
            continue;
        }
        if (id.empty()) {
            while (!started.empty() && open[started.back()] == 0) started.pop_back();
            if (started.empty()) continue;
            id = std::move(started.back());
            started.pop_back();
        }
        const auto start = open.find(id);
        if (start == open.end() || start->second == 0) continue;
        --start->second;
        ends[i] = true;
    }
    return ends;
}

}  // namespace

StrayBookmarks strayBookmarksOf(xmlNode* paragraph, StrayGap* gap) {
    StrayBookmarks strays;
    if (paragraph == nullptr) return strays;
    // The look back ends at the paragraph whose look ahead found the gap empty.
    Side before;
    if (gap != nullptr && gap->emptyUpTo == paragraph) before.reachesParagraph = true;
    else before = walkSide(paragraph, false);
    Side after = walkSide(paragraph, true);
    if (gap != nullptr) {
        *gap = after.bookmarks.empty() && after.reached != nullptr ? StrayGap{paragraph, after.reached} : StrayGap{};
    }
    // Nearly every gap between paragraphs holds no bookmark: then none belongs to the paragraph.
    if (before.bookmarks.empty() && after.bookmarks.empty()) return strays;
    std::reverse(before.bookmarks.begin(), before.bookmarks.end());
    // A start belongs to the paragraph after it; an end to the one before it, unless its start stands
    // in the same gap; either to the only paragraph there is.
    const std::vector<bool> beforeEndsOwnStart = endsOfStartsInGap(before.bookmarks);
    for (std::size_t i = 0; i < before.bookmarks.size(); ++i) {
        xmlNode* node = before.bookmarks[i];
        if (isStart(node) || beforeEndsOwnStart[i] || !before.reachesParagraph) strays.leading.push_back(node);
    }
    const std::vector<bool> afterEndsOwnStart = endsOfStartsInGap(after.bookmarks);
    for (std::size_t i = 0; i < after.bookmarks.size(); ++i) {
        xmlNode* node = after.bookmarks[i];
        if ((isEnd(node) && !afterEndsOwnStart[i]) || !after.reachesParagraph) strays.trailing.push_back(node);
    }
    return strays;
}

void moveStrayBookmarksInto(xmlNode* paragraph, StrayGap* gap) {
    const StrayBookmarks strays = strayBookmarksOf(paragraph, gap);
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

bool isBookmarkMark(const xmlNode* node) {
    return isStart(node) || isEnd(node);
}

bool StraysWithoutParagraph::operator()(xmlNode* stray) {
    xmlNode* holder = holderOf(stray);
    if (holder == nullptr) return false;
    const auto known = answers.find(holder);
    if (known != answers.end()) return known->second;
    const bool without = !holdsAParagraph(holder);
    answers.emplace(holder, without);
    return without;
}
