#include "import/wordml/sections/SectionPropertiesShelf.h"

#include <limits>
#include <new>

#include "foundation/CFail.h"
#include "foundation/FailureCode.h"
#include "foundation/SourceUnits.h"
#include "foundation/StopPollCounter.h"
#include "import/wordml/TextOnlyElement.h"
#include "import/wordml/sections/SectionPropertiesRecords.h"
#include "package/xml/XmlLocalName.h"
#include "package/xml/XmlNodeHelpers.h"

namespace {

// Searches nest as deep as the document's element search does (xmlFindElement), so that a section it
// would not find is not found here either.
constexpr int kDeepestSectionSearch = 256;

// A w:pPr of a paragraph that is a child of the body, whose parent is the root element.
bool isBodyParagraphProperties(const xmlNode* holder) {
    if (!xmlIsElement(holder, "w", "pPr") || !xmlIsElement(holder->parent, "w", "p")) return false;
    const xmlNode* body = holder->parent->parent;
    return xmlIsElement(body, "w", "body") && body->parent != nullptr && body->parent->parent != nullptr &&
           body->parent->parent->type == XML_DOCUMENT_NODE;
}

// Whether the section (or an element below it) holds what a reader of the whole tree looks for, a reader
// that would not find it put away. These are:
// - the author table (collectRevisionAuthors), which gathers the author of every revision mark in the
//   tree, a change of the section's properties (w:sectPrChange) among them: an element that names an
//   author keeps its section in the tree;
// - markup compatibility (keepAlternateFallbacks), which resolves the alternatives wherever they stand
//   once the main part is read: an element of another vocabulary than the section's own keeps it;
// - the tag gathering (UniqueTags::collectFrom), which notes every tag the document wrote so that a tag
//   drawn for a section or a table never repeats one: a tag the document wrote keeps it.
// A namespace declared at or below the section keeps it too, as the records cannot name it
// (SectionPropertiesRecords.h).
bool holdsWhatTreeReadersNeed(const xmlNode* element, const xmlNs* vocabulary) {
    if (element->ns != vocabulary || xmlWrittenUniqueTag(element)) return true;
    for (const xmlAttr* attribute = element->properties; attribute != nullptr; attribute = attribute->next) {
        if (xmlStrEqual(attribute->name, xmlChars("author"))) return true;
    }
    for (const xmlNode* child = element->children; child != nullptr; child = child->next) {
        if (child->type == XML_ELEMENT_NODE && holdsWhatTreeReadersNeed(child, vocabulary)) return true;
    }
    return false;
}

// Markup compatibility replaces an alternative among the holder's children by what it chooses once the
// main part is read, which would move the section's place among them: a holder with an element of another
// vocabulary than the section's keeps its section.
bool holderHoldsOtherVocabulary(const xmlNode* holder, const xmlNs* vocabulary) {
    for (const xmlNode* child = holder->children; child != nullptr; child = child->next) {
        if (child->type == XML_ELEMENT_NODE && child->ns != vocabulary) return true;
    }
    return false;
}

// The element's place among its siblings; false past what a place holds.
bool placeAmongSiblings(const xmlNode* element, std::uint32_t& place) {
    place = 0;
    for (const xmlNode* before = element->prev; before != nullptr; before = before->prev) {
        if (place == std::numeric_limits<std::uint32_t>::max()) return false;
        ++place;
    }
    return true;
}

// Unlinks the section properties and frees all they hold (their attributes, children, and a name the
// document's dictionary does not own), leaving the element alone: nothing of it points into the tree or
// its document, which may be freed before it.
void emptySectionElement(xmlNode* properties) {
    xmlUnlinkNode(properties);
    xmlFreeNodeList(properties->children);
    properties->children = nullptr;
    properties->last = nullptr;
    xmlFreePropList(properties->properties);
    properties->properties = nullptr;
    xmlDict* dictionary = properties->doc != nullptr ? properties->doc->dict : nullptr;
    if (properties->name != nullptr && (dictionary == nullptr || xmlDictOwns(dictionary, properties->name) == 0))
        xmlFree(const_cast<xmlChar*>(properties->name));
    properties->name = nullptr;
    stampXmlName(properties);
    properties->ns = nullptr;
    properties->_private = nullptr;
    properties->doc = nullptr;
}

// Puts the emptied element back at its place among the holder's children (at their end when the holder
// has fewer), in the holder's document.
void linkSectionElement(xmlNode* holder, xmlNode* properties, std::uint32_t place) {
    properties->doc = holder->doc;
    xmlNode* next = holder->children;
    for (std::uint32_t passed = 0; passed < place && next != nullptr; ++passed) next = next->next;
    if (next != nullptr) xmlAddPrevSibling(next, properties);
    else xmlAddChild(holder, properties);
}

}  // namespace

xmlNode* SectionPropertiesShelf::sectionOf(xmlNode* holder) {
    if (holder == nullptr) return nullptr;
    if (!putAwayByHolder.empty()) {
        const auto found = putAwayByHolder.find(holder);
        if (found != putAwayByHolder.end()) {
            xmlNode* properties = found->second.properties.get();
            giveBack(holder, found->second);
            return properties;
        }
    }
    return sectionInTree(holder);
}

const xmlNode* SectionPropertiesShelf::keyOf(xmlNode* holder) {
    if (holder == nullptr) return nullptr;
    if (!putAwayByHolder.empty()) {
        const auto found = putAwayByHolder.find(holder);
        if (found != putAwayByHolder.end()) return found->second.properties.get();
    }
    return sectionInTree(holder);
}

xmlNode* SectionPropertiesShelf::firstHolderFrom(xmlNode* first) const {
    return firstHolderBelow(first, 0);
}

// A document of one section is searched to its end: Stop is asked on the way.
xmlNode* SectionPropertiesShelf::firstHolderBelow(xmlNode* node, int depth) const {
    for (; node != nullptr; node = node->next) {
        stepTreeWalkStopPoll(__LINE__, unit::kWordMLImport);
        if (xmlIsElement(node, "w", "sectPr")) return node->parent;
        // A put-away section was the first below its holder: it comes before the holder's children.
        if (isPutAwayHolder(node)) return node;
        if (node->children != nullptr && !holdsOnlyText(node) && depth < kDeepestSectionSearch) {
            if (xmlNode* holder = firstHolderBelow(node->children, depth + 1)) return holder;
        }
    }
    return nullptr;
}

bool SectionPropertiesShelf::putAway(xmlNode* holder) {
    if (!isBodyParagraphProperties(holder) || isPutAwayHolder(holder)) return false;
    xmlNode* properties = xmlFindElement(holder->children, "w", "sectPr", 1);
    if (properties == nullptr || properties->parent != holder || properties->ns == nullptr ||
        holdsWhatTreeReadersNeed(properties, properties->ns) || holderHoldsOtherVocabulary(holder, properties->ns))
        return false;
    try {
        PutAwaySection section;
        if (!placeAmongSiblings(properties, section.place) || !writeSectionRecords(properties, holder, scratchRecords))
            return false;
        section.records = scratchRecords;
        const auto [entry, added] = putAwayByHolder.emplace(holder, std::move(section));
        if (!added) return false;
        emptySectionElement(properties);
        entry->second.properties.reset(properties);
    } catch (const std::bad_alloc&) {
        return false;  // it stays in the tree, as it would without the shelf
    }
    return true;
}

void SectionPropertiesShelf::forget(const xmlNode* element) {
    if (!putAwayByHolder.empty()) putAwayByHolder.erase(element);
    if (!sectionInTreeByHolder.empty()) sectionInTreeByHolder.erase(element);
}

void SectionPropertiesShelf::clear() {
    putAwayByHolder.clear();
    sectionInTreeByHolder.clear();
}

xmlNode* SectionPropertiesShelf::sectionInTree(xmlNode* holder) {
    const auto [entry, added] = sectionInTreeByHolder.try_emplace(holder, nullptr);
    if (added) entry->second = xmlFindElement(holder->children, "w", "sectPr", 0);
    return entry->second;
}

void SectionPropertiesShelf::giveBack(xmlNode* holder, PutAwaySection& section) {
    if (beforeGivingBack) beforeGivingBack();
    xmlNode* properties = section.properties.get();
    linkSectionElement(holder, properties, section.place);
    bool built = false;
    try {
        built = buildSectionRecords(properties, section.records);
    } catch (const std::bad_alloc&) {
    }
    if (!built) {
        // What was made goes again: the section stays put away, whole, for a later try.
        emptySectionElement(properties);
        throwFail(result::kOutOfMemory, __LINE__, unit::kWordMLImport);
    }
    section.properties.release();
    putAwayByHolder.erase(holder);
}
