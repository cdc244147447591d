/*
 * Gathers the elements of an XML tree that become stories into one list of TNodes, which next()
 * then hands out in the order they were appended. The recursive collectors and the callback for
 * text boxes all add through append(), and the caller then fills in what its kind of story needs.
 * The list and the cursor are shared, so a second collection on the same array adds behind the
 * first rather than replacing it.
 */
#include "import/wordml/text/TNodesArray.h"

#include "foundation/SourceUnits.h"
#include "foundation/StopPollCounter.h"
#include "import/wordml/TextOnlyElement.h"
#include "import/wordml/text/UniqueTags.h"
#include "model/story/TableNesting.h"
#include "package/xml/XmlElementSearch.h"
#include "package/xml/XmlNodeHelpers.h"
#include "picture/containers/TextBoxNames.h"

namespace {

// Whether a table stands among the elements or below them, outside paragraphs: where the walk of a table
// story meets it (a table inside a text box belongs to the text box's story).
bool holdsTableOutsideParagraphs(const xmlNode* first) {
    for (const xmlNode* node = first; node != nullptr; node = node->next) {
        // An annotation is skipped with everything below it, as a paragraph is, but the siblings
        // after it are still looked at.
        if (node->type != XML_ELEMENT_NODE || xmlIsElement(node, "w", "p") || xmlIsElement(node, "aml", "annotation"))
            continue;
        if (xmlIsElement(node, "w", "tbl") || holdsTableOutsideParagraphs(node->children)) return true;
    }
    return false;
}

// The answer comes from the flag the lookup sets, not from the string it returns.
bool hasAttribute(const xmlNode* element, const char* name) {
    std::int16_t present = 0;
    xmlGetAttrString(element, nullptr, name, &present);
    return present != 0;
}

}  // namespace

// Each node is allocated on its own, so the reference stays valid when a later append makes the
// vector grow.
TNode& TNodesArray::append(xmlNode* element) {
    nodes.push_back(std::make_unique<TNode>());
    nodes.back()->node = element;
    return *nodes.back();
}

void TNodesArray::appendStory(xmlNode* element, std::int32_t storyType, std::int32_t storyMark) {
    TNode& node = append(element);
    node.storyType = storyType;
    node.storyMark = storyMark;
}

// Each collection walks a story's whole tree: Stop is asked on the way (stepTreeWalkStopPoll).
void TNodesArray::collectElements(xmlNode* first, XmlLocalName name) {
    for (xmlNode* node = first; node != nullptr; node = node->next) {
        stepTreeWalkStopPoll(__LINE__, unit::kWordMLImport);
        if (node->type != XML_ELEMENT_NODE) continue;
        if (xmlIsElement(node, "w", name)) {
            append(node);
        } else {
            collectElements(node->children, name);
        }
    }
}

void TNodesArray::collectNotes(xmlNode* first, XmlLocalName name) {
    for (xmlNode* node = first; node != nullptr; node = node->next) {
        stepTreeWalkStopPoll(__LINE__, unit::kWordMLImport);
        if (node->type != XML_ELEMENT_NODE) continue;
        // A note that has a type is neither kept nor searched: only elements of another name are
        // descended into.
        if (!xmlIsElement(node, "w", name)) {
            collectNotes(node->children, name);
        } else if (!hasAttribute(node, "type")) {
            append(node);
        }
    }
}

void TNodesArray::collectTextBoxes(xmlNode* first, TextBoxNames& names) {
    names.collect(first, [this](xmlNode* story, const std::string& name) { append(story).shapeId = name; });
}

void TNodesArray::collectTables(xmlNode* first, UniqueTags& tags, int enclosingTables) {
    for (xmlNode* node = first; node != nullptr; node = node->next) {
        stepTreeWalkStopPoll(__LINE__, unit::kWordMLImport);
        if (node->type != XML_ELEMENT_NODE) continue;
        if (!xmlIsElement(node, "w", "tbl")) {
            // A run's text, a tenth of a long document's elements, holds nothing but its text.
            if (node->children != nullptr && !holdsOnlyText(node)) collectTables(node->children, tags, enclosingTables);
            continue;
        }
        // Appended before the descent, so that a table precedes the tables nested in it.
        TNode& kept = append(node);
        kept.walk = StoryWalk::tableRows;
        kept.storyMark = tags.tagOf(node);
        // The depth counts this table too: with a limit of 3, a table inside two others has depth
        // 3 and is not descended into, so tables within it get no node of their own.
        const int depth = enclosingTables + 1;
        if (depth < kMaxTableNesting) {
            collectTables(node->children, tags, depth);
        } else if (holdsTableOutsideParagraphs(node->children)) {
            kept.walk = StoryWalk::deepestTableRows;
            tablesTooDeep = true;
        }
    }
}

const TNode* TNodesArray::next() {
    // The cursor stays at the end here, so nodes appended later are still handed out.
    if (cursor >= nodes.size()) return nullptr;
    return nodes[cursor++].get();
}
