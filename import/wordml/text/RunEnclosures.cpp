#include "import/wordml/text/RunEnclosures.h"

#include "import/wordml/annotations/RevisionAnnotations.h"
#include "package/xml/XmlElementSearch.h"

namespace {

// Records node in slot when the slot is still empty: the nearest element of a name wins.
bool takeNearest(xmlNode*& slot, xmlNode* node) {
    if (slot != nullptr) return false;
    slot = node;
    return true;
}

}  // namespace

RunEnclosures RunEnclosures::of(xmlNode* run) {
    RunEnclosures found;
    xmlNode* hlink = nullptr;
    // Depths up from the run, to tell which of a field and a link encloses the other.
    int depth = 0;
    int fieldDepth = 0;
    int hyperlinkDepth = 0;
    int hlinkDepth = 0;
    // A revision around a link counts only below the run's paragraph.
    bool belowParagraph = true;
    for (xmlNode* parent = run != nullptr ? run->parent : nullptr; parent != nullptr; parent = parent->parent) {
        ++depth;
        if (parent->type != XML_ELEMENT_NODE) continue;
        if (xmlIsElement(parent, "w", "p")) {
            belowParagraph = false;
        } else if (xmlIsElement(parent, "w", "del")) {
            takeNearest(found.deletion, parent);
        } else if (xmlIsElement(parent, "w", "ins")) {
            takeNearest(found.insertion, parent);
        } else if (xmlIsElement(parent, "w", "hyperlink")) {
            if (takeNearest(found.hyperlink, parent)) hyperlinkDepth = depth;
        } else if (xmlIsElement(parent, "w", "hlink")) {
            if (takeNearest(hlink, parent)) hlinkDepth = depth;
        } else if (xmlIsElement(parent, "w", "fldSimple")) {
            if (takeNearest(found.simpleField, parent)) fieldDepth = depth;
        } else if (xmlIsElement(parent, "aml", "content")) {
            takeNearest(found.annotationContent, parent);
        } else if (xmlIsElement(parent, "aml", "annotation")) {
            if (found.annotationContent != nullptr) takeNearest(found.annotationAroundContent, parent);
            if (belowParagraph && found.revisionAroundLink == nullptr && isRevisionAroundLink(parent))
                found.revisionAroundLink = parent;
        }
    }
    if (found.hyperlink == nullptr) {
        found.hyperlink = hlink;
        hyperlinkDepth = hlinkDepth;
    }
    found.fieldEnclosesLink = found.simpleField != nullptr && found.hyperlink != nullptr && fieldDepth > hyperlinkDepth;
    return found;
}
