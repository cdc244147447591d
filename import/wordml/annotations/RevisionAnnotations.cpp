#include "import/wordml/annotations/RevisionAnnotations.h"

#include <cstdint>

#include "import/wordml/annotations/AnnotationComments.h"
#include "import/wordml/properties/ValueVocabularies.h"
#include "package/xml/XmlElementSearch.h"
#include "package/xml/XmlNodeHelpers.h"

namespace {

// The annotation types of tracked changes: deletion 1, insertion 2, formatting 3.
constexpr std::int32_t kDeletion = 1;
constexpr std::int32_t kFormatting = 3;

bool isLink(const xmlNode* node) {
    return xmlIsElement(node, "w", "hlink") || xmlIsElement(node, "w", "hyperlink");
}

// A link among the node's descendants, past the stories that other elements hold (a comment, a text
// box): their links are theirs.
bool holdsLink(const xmlNode* node) {
    for (const xmlNode* child = node->children; child != nullptr; child = child->next) {
        if (child->type != XML_ELEMENT_NODE || isAnnotationComment(child) || xmlIsElement(child, "w", "pict") ||
            xmlIsElement(child, "w", "p"))
            continue;
        if (isLink(child) || holdsLink(child)) return true;
    }
    return false;
}

}  // namespace

bool isRevisionAnnotation(const xmlNode* element) {
    if (!xmlIsElement(element, "aml", "annotation")) return false;
    std::int16_t present = 0;
    const std::int32_t type = lookupAnnotationType(xmlGetAttrString(element, nullptr, "type", &present));
    return type >= kDeletion && type <= kFormatting;
}

bool isRevisionAroundLink(const xmlNode* element) {
    return isRevisionAnnotation(element) && holdsLink(element);
}
