/*
 * Fills a cell format from its xf element: ids and flags from the attributes, then the alignment
 * and protection children. The font, fill, border and number format are not looked up here;
 * CStyleSheet::makeStyle does that from the ids afterwards. An absent attribute leaves its field
 * alone, so makeStyle calls reset() before read().
 */
#include "import/spreadsheet/styles/CStyle.h"

#include "foundation/text/NameCompare.h"
#include "import/spreadsheet/styles/StyleAttributes.h"
#include "package/xml/XmlElementSearch.h"
#include "package/xml/XmlNodeHelpers.h"

namespace {

// The position in each list is the stored number, so the order must hold: "center" is 2 here but 1
// in kVertical.
constexpr const char* kHorizontal[] = {"general", "left",    "center",           "right",
                                       "fill",    "justify", "centerContinuous", "distributed"};
constexpr const char* kVertical[] = {"top", "center", "bottom", "justify", "distributed"};

// N comes from the list itself, so lists of different lengths share this code. A value that
// matches no name leaves the field as it was.
template <std::size_t N>
void readNamed(const xmlNode* element, const char* attribute, const char* const (&names)[N], std::int16_t* field) {
    std::int16_t present = 0;
    const char* value = xmlGetAttrString(element, nullptr, attribute, &present);
    if (value == nullptr) return;
    for (std::size_t index = 0; index < N; ++index)
        if (compareNames(value, names[index]) == 0) *field = static_cast<std::int16_t>(index);
}

void readInt(const xmlNode* element, const char* name, std::int32_t* field) {
    std::int16_t present = 0;
    const std::int32_t value = xmlGetAttrInt(element, nullptr, name, &present);
    if (present != 0) *field = value;
}

// Presence is tested apart from the value, so an explicit false overwrites a true field while an
// absent attribute does not.
void readBool(const xmlNode* element, const char* name, bool* field) {
    std::int16_t present = 0;
    const std::int16_t value = xmlGetAttrBool(element, nullptr, name, &present);
    if (present != 0) *field = value != 0;
}

}  // namespace

// The alignment and protection fields are not touched; a newly made CStyle has them from its
// member initialisers.
void CStyle::reset() {
    numFmt.reset();
    font = CFont{};
    fill = CFill{};
    border = CBorder{};
    numFmtId = fontId = fillId = borderId = xfId = quotePrefix = pivotButton = 0;
}

void CStyle::read(const xmlNode* xf) {
    if (xf == nullptr) return;
    readInt(xf, "numFmtId", &numFmtId);
    readInt(xf, "fontId", &fontId);
    readInt(xf, "fillId", &fillId);
    readInt(xf, "borderId", &borderId);
    readInt(xf, "xfId", &xfId);
    readInt(xf, "quotePrefix", &quotePrefix);
    readInt(xf, "pivotButton", &pivotButton);
    if (const xmlNode* alignment = xmlFindElement(xf->children, nullptr, "alignment", 0)) {
        readNamed(alignment, "horizontal", kHorizontal, &horizontal);
        readNamed(alignment, "vertical", kVertical, &vertical);
        readShortAttribute(alignment, "textRotation", &textRotation);
        readBool(alignment, "wrapText", &wrapText);
        readShortAttribute(alignment, "indent", &indent);
        readShortAttribute(alignment, "relativeIndent", &relativeIndent);
        readBool(alignment, "justifyLastLine", &justifyLastLine);
        readBool(alignment, "shrinkToFit", &shrinkToFit);
        readShortAttribute(alignment, "readingOrder", &readingOrder);
    }
    if (const xmlNode* protection = xmlFindElement(xf->children, nullptr, "protection", 0)) {
        readBool(protection, "locked", &locked);
        readBool(protection, "hidden", &hidden);
    }
}
