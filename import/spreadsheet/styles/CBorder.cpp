/*
 * Fills a CBorder from its parsed element: a child that bears a side's name goes to readSide,
 * which works out that side's line style and colour, and the three flags come from the element's
 * own attributes. Names become numbers by their place in two tables. A side or flag the element
 * leaves out keeps the value it had.
 */
#include "import/spreadsheet/styles/CBorder.h"

#include "foundation/text/NameCompare.h"
#include "package/xml/XmlColors.h"
#include "package/xml/XmlElementSearch.h"
#include "package/xml/XmlNodeHelpers.h"

namespace {

// Must stay in the order of CBorder::Side, as read casts the index found here straight to a Side.
constexpr const char* kSideNames[CBorder::kSideCount] = {"left",     "right",    "top",       "bottom",
                                                         "diagonal", "vertical", "horizontal"};

// In the order of their numbers, from "none" 0.
constexpr const char* kLineStyles[] = {
    "none",   "thin",         "medium",           "dashed",     "dotted",        "thick",        "double",
    "hair",   "mediumDashed", "dashDot",          "mediumDashDot", "dashDotDot", "mediumDashDotDot",
    "slantDashDot",
};

void readFlag(const xmlNode* element, const char* name, bool* flag) {
    std::int16_t present = 0;
    const std::int16_t value = xmlGetAttrBool(element, nullptr, name, &present);
    if (present != 0) *flag = value != 0;
}

}  // namespace

void CBorder::read(const xmlNode* element) {
    if (element == nullptr) return;
    for (const xmlNode* child = element->children; child != nullptr; child = child->next) {
        for (int side = 0; side < kSideCount; ++side) {
            if (xmlIsElementNamed(child, nullptr, kSideNames[side])) readSide(child, static_cast<Side>(side));
        }
    }
    readFlag(element, "diagonalUp", &diagonalUp);
    readFlag(element, "diagonalDown", &diagonalDown);
    readFlag(element, "outline", &outline);
}

void CBorder::readSide(const xmlNode* element, Side side) {
    BorderSide& target = sides[side];
    // Starts again from no line and black, so a side given twice takes nothing from its first
    // element. An unknown style leaves the 0, while "medium" gives 2.
    target = BorderSide{};
    std::int16_t present = 0;
    if (const char* style = xmlGetAttrString(element, nullptr, "style", &present)) {
        for (std::size_t index = 0; index < std::size(kLineStyles); ++index)
            if (compareNames(style, kLineStyles[index]) == 0) target.style = static_cast<std::int16_t>(index);
    }
    if (const xmlNode* color = xmlFindElement(element->children, nullptr, "color", 1)) xmlGetColor(color, &target.color);
}
