/*
 * Reads table styles and finds them by name. Each style keeps pairs of a part number and a pointer
 * to its differential format, which stays in the XML tree, so that tree must outlive the style.
 * The format comes by index from the workbook's list or, when no list is passed, from beside the
 * element.
 */
#include "import/spreadsheet/styles/CTableStyle.h"

#include "foundation/text/NameCompare.h"
#include "import/spreadsheet/styles/StyleAttributes.h"
#include "package/xml/XmlElementSearch.h"
#include "package/xml/XmlNodeHelpers.h"

namespace {

// In the order of their numbers, from 1.
constexpr const char* kElementTypes[] = {
    "wholeTable",           "headerRow",             "totalRow",              "firstColumn",
    "lastColumn",           "firstRowStripe",        "secondRowStripe",       "firstColumnStripe",
    "secondColumnStripe",   "firstHeaderCell",       "lastHeaderCell",        "firstTotalCell",
    "lastTotalCell",        "firstSubtotalColumn",   "secondSubtotalColumn",  "thirdSubtotalColumn",
    "firstSubtotalRow",     "secondSubtotalRow",     "thirdSubtotalRow",      "blankRow",
    "firstColumnSubheading", "secondColumnSubheading", "thirdColumnSubheading", "firstRowSubheading",
    "secondRowSubheading",  "thirdRowSubheading",    "pageFieldLabels",       "pageFieldValues",
};

// The number is the list position plus one, which leaves 0 free for an absent or unknown name:
// "headerRow" at index 1 gives 2.
std::int16_t elementType(const char* name) {
    if (name == nullptr) return 0;
    for (std::size_t index = 0; index < std::size(kElementTypes); ++index)
        if (compareNames(name, kElementTypes[index]) == 0) return static_cast<std::int16_t>(index + 1);
    return 0;
}

}  // namespace

void CTableStyle::read(const xmlNode* element, const xmlNode* dxfs) {
    std::int16_t present = 0;
    if (const char* text = xmlGetAttrString(element, nullptr, "name", &present)) name = text;
    readShortAttribute(element, "pivot", &pivot);
    readShortAttribute(element, "table", &table);
    for (xmlNode* child = element->children; child != nullptr; child = child->next) {
        if (!xmlIsElement(child, nullptr, "tableStyleElement")) continue;
        const std::int16_t type = elementType(xmlGetAttrString(child, nullptr, "type", &present));
        const xmlNode* dxf = nullptr;
        if (dxfs != nullptr) {
            const std::int32_t index = xmlGetAttrInt(child, nullptr, "dxfId", &present);
            if (present != 0) dxf = findDxf(dxfs, index);
        } else {
            // The search starts at the element itself, not at its children, because the built-in
            // file puts the format after it as a sibling.
            dxf = xmlFindElement(child, nullptr, "dxf", 0);
        }
        // An element with an unknown type or no format is dropped, so the dxf of a stored element
        // is never null.
        if (type != 0 && dxf != nullptr) elements.push_back({dxf, type});
    }
}

const xmlNode* CTableStyle::findDxf(const xmlNode* dxfs, std::int32_t index) {
    if (dxfs == nullptr || index < 0) return nullptr;
    for (const xmlNode* child = dxfs->children; child != nullptr; child = child->next) {
        if (!xmlIsElement(child, nullptr, "dxf")) continue;
        // Only dxf elements count down the index. With index 1, the first dxf lowers it to 0, text
        // between is skipped, and the second dxf is returned.
        if (index-- == 0) return child;
    }
    return nullptr;
}

const CTableStyleElement* CTableStyle::findByType(std::int16_t type) const {
    for (const CTableStyleElement& element : elements)
        if (element.type == type) return &element;
    return nullptr;
}

// The first match in order of appending wins, which is why the style sheet appends the built-in
// styles before the workbook's.
const CTableStyle* CTableStylesArray::findByName(const char* name) const {
    if (name == nullptr) return nullptr;
    for (const auto& style : styles)
        if (compareNames(style->name.c_str(), name) == 0) return style.get();
    return nullptr;
}
