// The summary information (o:DocumentProperties) and the document settings (w:docPr) of a Word 2003
// XML document, as far as the document head (XHead) and the note formats use them. Both elements are
// looked for directly under the root; a document without them converts with the defaults. Bad values
// never fail: a number that does not parse is 0, an unknown element is skipped.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "foundation/memory/Memory.h"
#include "import/wordml/CWordMLImporter.h"
#include "model/params/XParamBlock.h"
#include "package/xml/XmlElementSearch.h"
#include "package/xml/XmlNodeHelpers.h"

namespace {

// Pairs an element name with the member of the head that takes its number, so one loop can fill
// whichever field the table names.
struct NumberProperty {
    const char* name;
    std::int32_t XHead::*field;
};

// Separate from the number table because these fields are 16 bits wide, and a pointer to a 32-bit
// member cannot address them.
struct FlagSetting {
    const char* name;
    std::int16_t XHead::*field;
};

// o:Title, o:Subject, o:Author: cut to fit with a terminating 0.
struct SummaryTextField {
    const char* name;
    // A function instead of a member pointer: arrays of different lengths have different types,
    // while each of them decays to the same char*.
    char* (*field)(XHead&);
    std::size_t capacity;
};

// Each capacity must belong to the field its function returns, since copyText has no other bound.
// The author's is one less than its array, so its text ends at least one byte earlier than the
// array would allow.
const SummaryTextField kSummaryTextFields[] = {
    {"Title", [](XHead& head) { return head.originalTitle; }, sizeof(XHead::originalTitle)},
    {"Subject", [](XHead& head) { return head.originalSubject; }, sizeof(XHead::originalSubject)},
    {"Author", [](XHead& head) { return head.originalAuthor; }, sizeof(XHead::originalAuthor) - 1},
};

const NumberProperty kNumberProperties[] = {
    {"Pages", &XHead::numOfPages},
    {"Words", &XHead::numOfWords},
    {"Characters", &XHead::numOfCharsNoSpace},
    {"CharactersWithSpaces", &XHead::numOfCharsWithSpace},
};

// The compatibility options of w:compat: set when "val" is absent or true, never cleared.
const FlagSetting kCompatibilityFlags[] = {
    {"alignTablesRowByRow", &XHead::alignTablesRowByRow},
    {"adjustLineHeightInTable", &XHead::adjustLineHeightInTable},
    {"allowSpaceOfSameStyleInTable", &XHead::allowSpaceOfSameStyleInTable},
    {"forgetLastTabAlignment", &XHead::forgetLastTabAlignment},
    {"layoutTableRowsApart", &XHead::layoutTableRowsApart},
    {"useWord97LineBreakRules", &XHead::useWord97LineBreakRules},
    {"doNotUseHTMLParagraphAutoSpacing", &XHead::doNotUseHTMLParaAuSP},
    {"balanceSingleByteDoubleByteWidth", &XHead::balanceSBDB},
    {"ulTrailSpace", &XHead::ulTrailSpace},
    {"doNotLeaveBackslashAlone", &XHead::backslashToYen},
    {"spaceForUL", &XHead::spaceForUL},
    {"shapeLayoutLikeWW8", &XHead::shapeLayoutLikeWW8},
    {"footnoteLayoutLikeWW8", &XHead::footnoteLayoutLikeWW8},
    {"applyBreakingRules", &XHead::applyBreakingRules},
    {"useWord2002TableStyleRules", &XHead::useWord2002TableStyleRules},
};

// The bit is a mask value that can be combined with the others, not a bit position.
struct BorderOption {
    const char* name;
    std::int16_t bit;
};

// Both spellings of the header and footer options carry the same bit, so a document holding both
// forms sets it once. Aligned borders with a footer left out give 1 | 8 = 9.
const BorderOption kBorderOptions[] = {
    {"alignBordersAndEdges", 1},
    {"bordersDontSurroundHeader", 4},
    {"bordersDoNotSurroundHeader", 4},
    {"bordersDontSurroundFooter", 8},
    {"bordersDoNotSurroundFooter", 8},
};

// Copies the element's text (one byte per character) cut to capacity - 1 bytes; an empty text leaves
// the field as it was.
void copyText(const xmlNode* element, char* field, std::size_t capacity) {
    char* text = xmlGetText(element);
    if (text != nullptr && text[0] != '\0') {
        // One byte is kept back for the terminating 0: with a capacity of 64, a text of 100 bytes
        // is cut to 63 and the 0 goes to index 63. The capacity must be at least 1, or the
        // subtraction wraps round.
        const std::size_t length = std::min(std::strlen(text), capacity - 1);
        std::memcpy(field, text, length);
        field[length] = '\0';
    }
    // The text belongs to this function and is released on both paths, whether it was copied or
    // empty.
    freeMemory(text);
}

// Looks only at direct children. When an element is repeated the later one wins, except that an
// empty text keeps the earlier text.
void readSummary(const xmlNode* properties, XHead& head) {
    for (const xmlNode* child = properties->children; child != nullptr; child = child->next) {
        if (child->type != XML_ELEMENT_NODE) continue;
        for (const SummaryTextField& property : kSummaryTextFields) {
            if (xmlIsElementNamed(child, "o", property.name)) copyText(child, property.field(head), property.capacity);
        }
        for (const NumberProperty& property : kNumberProperties) {
            if (xmlIsElementNamed(child, "o", property.name)) head.*property.field = xmlGetTextInt(child);
        }
    }
}

void readCompatibility(const xmlNode* compat, XHead& head) {
    for (const xmlNode* child = compat->children; child != nullptr; child = child->next) {
        for (const FlagSetting& flag : kCompatibilityFlags) {
            if (xmlIsElementNamed(child, "w", flag.name) && xmlGetToggle(child) != 0) head.*flag.field = 1;
        }
    }
}

}  // namespace

// The main tree must already hold a root, which is used here unchecked. Run this before
// resetSectionDefaults, which copies the two note formats filled here into the page record; a
// section reset earlier would start without the document's note settings.
void CWordMLImporter::readDocumentProperties() {
    XHead& head = block->head;
    if (const xmlNode* properties = xmlFindElement(mainTree.root()->children, "o", "DocumentProperties", 0))
        readSummary(properties, head);
    xmlNode* settings = xmlFindElement(mainTree.root()->children, "w", "docPr", 0);
    // The summary has been read by now, so a document without settings still keeps its title and
    // counts.
    if (settings == nullptr) return;
    for (xmlNode* child = settings->children; child != nullptr; child = child->next) {
        if (child->type != XML_ELEMENT_NODE) continue;
        // Declared inside the loop so that an attribute found on one setting cannot count as
        // present on the next.
        std::int16_t present = 0;
        if (xmlIsElement(child, "w", "mirrorMargins")) {
            head.mirrorMargins = xmlGetToggle(child);
        } else if (xmlIsElement(child, "w", "trackRevisions")) {
            head.trackRevisions = xmlGetAttrBool(child, nullptr, "val", &present);
        } else if (xmlIsElement(child, "w", "defaultTabStop")) {
            const std::int32_t width = xmlGetAttrInt(child, nullptr, "val", &present);
            // The range is checked before narrowing: 720 is stored, while 40000 would turn into
            // -25536 in 16 bits and is ignored. A missing, negative or too large width leaves the
            // tab width already in the head.
            if (present && width >= 0 && width <= INT16_MAX) head.defaultTabWidth = static_cast<std::int16_t>(width);
        } else if (xmlIsElement(child, "w", "evenAndOddHeaders")) {
            // The head field takes a code, not a flag: 2 when the setting is on, otherwise 0.
            head.headers = xmlGetToggle(child) == 1 ? 2 : 0;
        } else if (xmlIsElement(child, "w", "doNotShadeFormData")) {
            head.doNotShadeFormData = xmlGetToggle(child);
        } else if (xmlIsElement(child, "w", "footnotePr")) {
            // Note settings go to the importer's own records, not the head, because each section's
            // page record starts from them.
            readNoteProperties(child, &footnoteFormat);
        } else if (xmlIsElement(child, "w", "endnotePr")) {
            readNoteProperties(child, &endnoteFormat);
        } else if (xmlIsElement(child, "w", "compat")) {
            readCompatibility(child, head);
        } else {
            for (const BorderOption& option : kBorderOptions) {
                // Options are separate elements, so each bit is added to those set by earlier
                // siblings.
                if (xmlIsElementNamed(child, "w", option.name)) head.borderOptions |= option.bit;
            }
        }
    }
}
