#include "import/docx/PartReferences.h"

#include <cstdint>

#include "foundation/SourceUnits.h"
#include "foundation/StopPollCounter.h"
#include "package/xml/XmlElementSearch.h"
#include "package/xml/XmlNodeHelpers.h"

namespace {

bool namesList(const xmlNode* numberingProperties) {
    for (const xmlNode* child = numberingProperties->children; child != nullptr; child = child->next) {
        if (!xmlIsElement(child, "w", "numId")) continue;
        std::int16_t present = 0;
        const std::int32_t list = xmlGetAttrInt(child, nullptr, "val", &present);
        return present == 1 && list != 0;
    }
    return false;
}

}  // namespace

// Each of these walks a story's whole tree (tens of millions of nodes in a long document, a second or so):
// Stop is asked on the way (stepTreeWalkStopPoll). The parse refuses nesting deeper than a few hundred
// elements, so the recursions are bounded.
bool holdsReference(xmlNode* first, const char* name) {
    for (xmlNode* node = first; node != nullptr; node = node->next) {
        stepTreeWalkStopPoll(__LINE__, unit::kWinWord2007Import);
        if (xmlIsElementNamed(node, "w", name) || holdsReference(node->children, name)) return true;
    }
    return false;
}

bool holdsStyleReference(const xmlNode* first) {
    for (const xmlNode* node = first; node != nullptr; node = node->next) {
        stepTreeWalkStopPoll(__LINE__, unit::kWinWord2007Import);
        if (node->type != XML_ELEMENT_NODE || xmlIsElement(node, "w", "pPrChange")) continue;
        if (xmlIsElement(node, "w", "pStyle") || holdsStyleReference(node->children)) return true;
    }
    return false;
}

bool holdsNumberingReference(const xmlNode* first) {
    for (const xmlNode* node = first; node != nullptr; node = node->next) {
        stepTreeWalkStopPoll(__LINE__, unit::kWinWord2007Import);
        if (node->type != XML_ELEMENT_NODE || xmlIsElement(node, "w", "pPrChange")) continue;
        if (xmlIsElement(node, "w", "numPr")) {
            if (namesList(node)) return true;
            continue;
        }
        if (holdsNumberingReference(node->children)) return true;
    }
    return false;
}
