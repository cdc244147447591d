#include "import/wordml/text/CustomNoteMarks.h"

#include "foundation/SourceUnits.h"
#include "foundation/StopPollCounter.h"
#include "import/wordml/WordMLParsing.h"
#include "package/xml/ElementNameCensus.h"
#include "package/xml/XmlElementSearch.h"
#include "package/xml/XmlNodeHelpers.h"

namespace {

bool isReference(const xmlNode* node) {
    return xmlIsElement(node, "w", "footnoteReference") || xmlIsElement(node, "w", "endnoteReference");
}

// A Word 2003 note stands in its run: it is its own reference.
bool isInlineNote(const xmlNode* node) {
    return xmlIsElement(node, "w", "footnote") || xmlIsElement(node, "w", "endnote");
}

bool isEndnote(const xmlNode* node) {
    return xmlIsElement(node, "w", "endnoteReference") || xmlIsElement(node, "w", "endnote");
}

std::string idOf(const xmlNode* node) {
    std::int16_t present = 0;
    const char* id = xmlGetAttrString(node, nullptr, "id", &present);
    return id != nullptr ? id : "";
}

// Whether no element below root can be a reference with a custom mark: no reference element at all,
// or none of the attributes that say a mark follows.
bool rulesOutCustomMarks(const ElementNameCensus& census, const xmlNode* root) {
    static constexpr const char* kReferences[] = {"footnoteReference", "endnoteReference"};
    return census.rulesOutElements(root, kReferences) ||
           (census.rulesOutAttribute(root, "customMarkFollows") && census.rulesOutAttribute(root, "suppressRef"));
}

// The note element (w:footnote, w:endnote) around the node: the note part's, or a Word 2003 inline one.
const xmlNode* noteAround(const xmlNode* node) {
    for (const xmlNode* up = node != nullptr ? node->parent : nullptr; up != nullptr; up = up->parent) {
        if (isInlineNote(up)) return up;
    }
    return nullptr;
}

}  // namespace

bool hasCustomMark(const xmlNode* reference) {
    if (!isReference(reference) && !isInlineNote(reference)) return false;
    std::int16_t present = 0;
    return xmlGetAttrBool(reference, nullptr, "customMarkFollows", &present) == 1 ||
           xmlGetAttrBool(reference, nullptr, "suppressRef", &present) == 1;
}

std::string customMarkText(const xmlNode* reference) {
    std::string text;
    for (const xmlNode* sibling = reference->next; sibling != nullptr; sibling = sibling->next) {
        if (xmlIsElement(sibling, "w", "t")) text += runTextContent(sibling);
    }
    return text;
}

void CustomNoteMarks::noteReference(const xmlNode* reference) {
    if (!isReference(reference) || !hasCustomMark(reference)) return;
    marks.insert_or_assign(std::make_pair(isEndnote(reference), idOf(reference)), customMarkText(reference));
}

void CustomNoteMarks::indexReferences(const xmlNode* node) {
    for (const xmlNode* child = node != nullptr ? node->children : nullptr; child != nullptr; child = child->next) {
        if (child->type != XML_ELEMENT_NODE) continue;
        stepTreeWalkStopPoll(__LINE__, unit::kWordMLImport);
        if (isReference(child)) {
            noteReference(child);
        } else if (child->children != nullptr) {
            indexReferences(child);
        }
    }
}

std::optional<std::string> CustomNoteMarks::markOfNoteAround(const xmlNode* node, const xmlNode* root,
                                                              const ElementNameCensus& census) {
    const xmlNode* note = noteAround(node);
    if (note == nullptr) return std::nullopt;
    // An inline note is its own reference.
    if (hasCustomMark(note)) return customMarkText(note);
    const auto key = std::make_pair(isEndnote(note), idOf(note));
    auto found = marks.find(key);
    if (found == marks.end() && !indexed) {
        indexed = true;
        // The walk would find no mark: a long document is spared it.
        if (rulesOutCustomMarks(census, root)) return std::nullopt;
        indexReferences(root);
        found = marks.find(key);
    }
    if (found == marks.end()) return std::nullopt;
    return found->second;
}
