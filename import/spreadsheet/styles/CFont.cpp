/*
 * Turns the children of a font element into the fields of a CFont, and those fields into face
 * flags by which two fonts can be compared. The children are gone through once, the on/off
 * elements being tried before those that carry a value, and a later usable value replaces an
 * earlier one. A field whose element is absent keeps what it held. The face is never stored: it is
 * worked out from the fields whenever it is asked for.
 */
#include "import/spreadsheet/styles/CFont.h"

#include <algorithm>

#include "foundation/text/NameCompare.h"
#include "model/records/character/XForm.h"
#include "package/xml/XmlColors.h"
#include "package/xml/XmlElementSearch.h"
#include "package/xml/XmlNodeHelpers.h"

namespace {

struct NamedValue {
    const char* name;
    std::int16_t value;
};

// The value is the face flag itself, which faceFlags tests for by equality. Both accounting forms
// give 0, so they count as no underline.
constexpr NamedValue kUnderlines[] = {
    {"single", kFaceUnderline}, {"double", kFaceDoubleUnderline}, {"singleAccounting", 0},
    {"doubleAccounting", 0},    {"none", 0},
};
constexpr NamedValue kVerticalPositions[] = {{"baseline", 0}, {"superscript", 1}, {"subscript", 2}};
constexpr NamedValue kSchemes[] = {{"none", 0}, {"major", 1}, {"minor", 2}};

// The "val" of the element looked up among the names; an absent or unknown value leaves the field.
template <std::size_t N>
void readNamedVal(const xmlNode* element, const NamedValue (&names)[N], std::int16_t* field) {
    std::int16_t present = 0;
    const char* value = xmlGetAttrString(element, nullptr, "val", &present);
    if (value == nullptr) return;
    for (const NamedValue& named : names) {
        if (compareNames(value, named.name) == 0) {
            *field = named.value;
            return;
        }
    }
}

void readIntVal(const xmlNode* element, std::int16_t* field) {
    std::int16_t present = 0;
    const std::int32_t value = xmlGetAttrInt(element, nullptr, "val", &present);
    // A number beyond 16 bits is dropped, as the cast would change it: 40000 would end up as
    // -25536.
    if (present != 0 && value >= INT16_MIN && value <= INT16_MAX) *field = static_cast<std::int16_t>(value);
}

}  // namespace

void CFont::read(const xmlNode* element) {
    if (element == nullptr) return;
    // Pairs an element's name with the member it sets, so that one loop serves them all. A further
    // on/off element takes a row here and, if it is to count in the face, a bit in faceFlags and a
    // comparison in looksLike.
    const struct {
        const char* name;
        bool CFont::*flag;
    } toggles[] = {{"b", &CFont::bold},       {"i", &CFont::italic},     {"strike", &CFont::strike},
                   {"outline", &CFont::outline}, {"shadow", &CFont::shadow}, {"condense", &CFont::condense},
                   {"extend", &CFont::extend}};
    for (const xmlNode* child = element->children; child != nullptr; child = child->next) {
        // Text between the elements, such as line breaks and indents, is a node of the tree too,
        // and is passed over before any name is tried.
        if (child->type != XML_ELEMENT_NODE) continue;
        bool known = false;
        for (const auto& toggle : toggles) {
            if (xmlIsElementNamed(child, nullptr, toggle.name)) {
                this->*toggle.flag = xmlGetToggle(child) != 0;
                known = true;
                break;
            }
        }
        if (known) continue;
        std::int16_t present = 0;
        if (xmlIsElement(child, nullptr, "charset")) {
            readIntVal(child, &charset);
        } else if (xmlIsElement(child, nullptr, "family")) {
            readIntVal(child, &family);
        } else if (xmlIsElement(child, nullptr, "color")) {
            xmlGetColor(child, &color);
        } else if (xmlIsElement(child, nullptr, "rFont") || xmlIsElement(child, nullptr, "name")) {
            const char* value = xmlGetAttrString(child, nullptr, "val", &present);
            // Unlike the number fields, which a missing "val" leaves alone, the name is emptied by
            // it.
            name = value != nullptr ? value : "";
        } else if (xmlIsElement(child, nullptr, "scheme")) {
            readNamedVal(child, kSchemes, &scheme);
        } else if (xmlIsElement(child, nullptr, "sz")) {
            // Whole points only, held within the 16-bit size field.
            const std::int32_t points = xmlGetAttrInt(child, nullptr, "val", &present);
            // Kept in tenths of a point, so 11 becomes 110. The cap has to come before the cast:
            // 3276 gives 32760, which fits, while 3277 would give 32770, past the field's 32767. A
            // negative size is ignored.
            if (present != 0 && points >= 0) size = static_cast<std::int16_t>(std::min(points, 3276) * 10);
        } else if (xmlIsElement(child, nullptr, "u")) {
            readNamedVal(child, kUnderlines, &underline);
        } else if (xmlIsElement(child, nullptr, "vertAlign")) {
            readNamedVal(child, kVerticalPositions, &vertAlign);
        }
    }
}

// The underline and vertAlign fields hold one value at a time, so a face never has both
// underlines, nor superscript together with subscript. Values other than those tested add no bit.
std::uint32_t CFont::faceFlags() const {
    std::uint32_t face = 0;
    if (bold) face |= kFaceBold;
    if (italic) face |= kFaceItalic;
    if (strike) face |= kFaceStrikeThrough;
    if (outline) face |= kFaceOutline;
    if (shadow) face |= kFaceShadow;
    if (condense) face |= kFaceCondensed;
    if (extend) face |= kFaceExpanded;
    if (underline == kFaceUnderline) face |= kFaceUnderline;
    if (underline == kFaceDoubleUnderline) face |= kFaceDoubleUnderline;
    if (vertAlign == 1) face |= kFaceSuperscript;
    if (vertAlign == 2) face |= kFaceSubscript;
    return face;
}

// Compares size, colour and face only. The name, charset, family and scheme take no part, so two
// fonts that differ in nothing else count as alike.
bool CFont::looksLike(const CFont& other) const {
    if (this == &other) return true;
    if (size != other.size || color.red != other.color.red || color.green != other.color.green ||
        color.blue != other.color.blue)
        return false;
    // Every cell is compared with the run before it, and the fonts of a workbook mostly agree field for
    // field: their faces are then the same without being worked out.
    const bool sameFaceFields = bold == other.bold && italic == other.italic && strike == other.strike &&
                                outline == other.outline && shadow == other.shadow && condense == other.condense &&
                                extend == other.extend && underline == other.underline &&
                                vertAlign == other.vertAlign;
    return sameFaceFields || faceFlags() == other.faceFlags();
}
