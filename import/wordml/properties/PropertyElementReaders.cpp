/*
 * Turns the attributes of a frame, border, shading, row height or width element into a fixed
 * record of the document model. Each parser first puts defaults into its record, then overwrites
 * single fields as attributes turn up, so the caller's earlier values do not mix in. Frame and
 * border numbers pass through 64-bit arithmetic and a range check before they reach a 16-bit
 * field, while names are turned into codes by the vocabulary lookups. Order matters inside two
 * parsers: a frame's line count depends on its drop cap, and a border's shadow and size depend on
 * its style.
 */
#include "import/wordml/properties/PropertyElementReaders.h"

#include <initializer_list>

#include "import/Int16Range.h"
#include "import/wordml/properties/BorderArt.h"
#include "import/wordml/properties/ValueVocabularies.h"
#include "package/xml/XmlColors.h"
#include "package/xml/XmlNodeHelpers.h"

namespace {

// Added to a border's type rather than stored beside it: a shadowed single line is 1 + 64 = 65.
constexpr std::int16_t kShadowedBorder = 64;
constexpr std::int16_t kSingleLine = 1;
constexpr std::int64_t kTwipsPerPoint = 20;

// Stores value into field when it fits 16 bits; a value that does not fit is ignored, never wrapped.
void storeInt16(std::int16_t* field, std::int64_t value) {
    if (fitsInt16(value)) *field = static_cast<std::int16_t>(value);
}

// The first of the attribute names present, as a number; false when none is present.
bool firstNumber(const xmlNode* element, std::initializer_list<const char*> names, std::int64_t* value) {
    // The flag, not the number, decides: an attribute that says 0 still counts as present, and
    // value stays untouched when this answers false.
    std::int16_t present = 0;
    const std::int32_t number = xmlGetFirstAttrInt(element, &present, names);
    if (!present) return false;
    *value = number;
    return true;
}

void readNumberInto(const xmlNode* element, std::initializer_list<const char*> names, std::int16_t* field) {
    std::int64_t value = 0;
    if (firstNumber(element, names, &value)) storeInt16(field, value);
}

// The first of the attribute names present, looked up in a vocabulary; the field is left alone when
// none is present.
void readCodeInto(const xmlNode* element, std::initializer_list<const char*> names, std::int32_t (*lookup)(const char*),
                  std::int16_t* field) {
    std::int16_t present = 0;
    const char* text = xmlGetFirstAttrString(element, &present, names);
    // The lookup can only answer a code, so a name it does not know still overwrites the field
    // with whatever code it gives.
    if (text != nullptr) *field = static_cast<std::int16_t>(lookup(text));
}

}  // namespace

XFrame* parseFrameProperties(const xmlNode* element, XFrame* frame) {
    *frame = XFrame{};
    readNumberInto(element, {"w"}, &frame->width);
    readNumberInto(element, {"h"}, &frame->height);
    readNumberInto(element, {"x"}, &frame->horizPosDistance);
    readNumberInto(element, {"y"}, &frame->vertPosDistance);
    // The paired spellings serve the two dialects of the format; the lookup takes the first one
    // present.
    readCodeInto(element, {"hAnchor", "hanchor"}, lookupHorizontalAnchor, &frame->horizPosFrameReference);
    readCodeInto(element, {"vAnchor", "vanchor"}, lookupVerticalAnchor, &frame->vertPosFrameReference);
    readCodeInto(element, {"xAlign", "x-align"}, lookupHorizontalAlign, &frame->horizPosTypeWithinFrame);
    readCodeInto(element, {"yAlign", "y-align"}, lookupVerticalAlign, &frame->vertPosTypeWithinFrame);
    readNumberInto(element, {"vSpace", "vspace"}, &frame->txtvertDistanceFromFrame);
    readNumberInto(element, {"hSpace", "hspace"}, &frame->txthorizDistanceFromFrame);
    readCodeInto(element, {"wrap"}, lookupWrapType, &frame->txtWrapType);
    // Must come before the line count, which is read only when this leaves a drop cap type other
    // than 0.
    readCodeInto(element, {"dropCap", "drop-cap"}, lookupDropCap, &frame->dropcapType);
    // The line count of a frame that is no drop cap means nothing.
    if (frame->dropcapType != 0) readNumberInto(element, {"lines"}, &frame->dropcapLines);
    std::int16_t present = 0;
    if (xmlGetFirstAttrBool(element, &present, {"anchorLock", "anchor-lock"}) == 1) frame->anchorLock = 1;
    return frame;
}

BorderSpec* parseBorder(const xmlNode* element, BorderSpec* border, std::int32_t* artCode) {
    *border = kDefaultBorder;
    if (artCode != nullptr) *artCode = 0;
    std::int16_t present = 0;
    // Turns true only for a recognised art border, so a caller that passes no artCode has its
    // sizes read as eighths of a point.
    bool countsPoints = false;
    if (const char* style = xmlGetAttrString(element, nullptr, "val", &present)) {
        std::int32_t code = 0;
        if (findBorderStyle(style, &code)) {
            border->borderType = static_cast<std::int16_t>(code);
        } else {
            border->borderType = kSingleLine;
            if (artCode != nullptr) {
                *artCode = lookupBorderArt(style);
                countsPoints = *artCode != 0;
            }
        }
    }
    if (const char* color = xmlGetAttrString(element, nullptr, "color", &present)) parseColorText(color, &border->borderTint);
    // Has to follow the style, since both branches above assign borderType and would wipe out the
    // added shadow.
    if (xmlGetAttrBool(element, nullptr, "shadow", &present) == 1) border->borderType += kShadowedBorder;
    // Twenty twips to the point make an eighth 5/2 twips: a line with sz 4 is stored as 10, and sz
    // 3 as 7 because the division truncates. An art border with sz 12 gives 240.
    std::int64_t size = 0;
    if (firstNumber(element, {"sz"}, &size)) {
        // Art borders are sized in points, lines in eighths of a point.
        storeInt16(&border->borderSize, countsPoints ? size * kTwipsPerPoint : size * 5 / 2);
    }
    std::int64_t space = 0;
    // Points become twips before the range check: 1638 gives 32760 and is stored, 1639 gives 32780
    // and leaves the default.
    if (firstNumber(element, {"space"}, &space)) storeInt16(&border->borderSpace, space * kTwipsPerPoint);
    return border;
}

ShadingSpec* parseShading(const xmlNode* element, ShadingSpec* shading, RGBColor* tint, RGBColor* fill) {
    shading->patternType = 0;
    shading->patternTint = kBlack;
    shading->patternFill = kWhite;
    *tint = kBlack;
    *fill = kWhite;
    std::int16_t present = 0;
    std::int32_t pattern = 0;
    // An unknown pattern name leaves type 0, yet the colours below are still read.
    if (findShadingPattern(xmlGetAttrString(element, nullptr, "val", &present), &pattern))
        shading->patternType = static_cast<std::int16_t>(pattern);
    if (const char* color = xmlGetAttrString(element, nullptr, "color", &present)) parseColorText(color, tint);
    if (const char* color = xmlGetAttrString(element, nullptr, "fill", &present)) parseColorText(color, fill);
    return shading;
}

HeightSpec* parseHeightRule(const xmlNode* element, HeightSpec* height) {
    *height = HeightSpec{kHeightAtLeast, 0};
    std::int16_t present = 0;
    std::int32_t rule = 0;
    if (findHeightRule(xmlGetFirstAttrString(element, &present, {"hRule", "h-rule"}), &rule))
        height->h = static_cast<std::int16_t>(rule);
    const std::int32_t value = xmlGetAttrInt(element, nullptr, "val", &present);
    if (present) height->v = value;
    return height;
}

WidthSpec* parseTableWidth(const xmlNode* element, WidthSpec* width) {
    *width = WidthSpec{kWidthPercent, 1000};
    std::int16_t present = 0;
    std::int32_t type = 0;
    if (findWidthType(xmlGetAttrString(element, nullptr, "type", &present), &type)) width->type = static_cast<std::int16_t>(type);
    const std::int32_t value = xmlGetAttrInt(element, nullptr, "w", &present);
    // Testing presence keeps an explicit 0 apart from a missing number, which leaves 1000, that is
    // 20 percent under the default type.
    if (present) width->w = value;
    return width;
}
