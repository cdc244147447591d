/*
 * Turns the wrapping, anchoring, size and lock settings of a drawing into RTF shape text. Most
 * names are looked up in the constant tables below; the results go as control words into the
 * instance text or as named shape properties into the property text, and an anchor relation writes
 * to both. A name that is null or not in its table adds nothing. No state is kept between calls,
 * so the order of the output is the order in which the caller makes them.
 */
#include "picture/shapes/ShapeAnchoring.h"

#include <cstring>

#include "package/xml/XmlNodeHelpers.h"
#include "picture/shapes/NameCodeTable.h"
#include "picture/shapes/ShapeLengths.h"

namespace {

// Each code is the number written after \shpwr, so "square" becomes \shpwr2.
constexpr NameCode kWrapTypes[] = {
    {"square", 2}, {"tight", 4}, {"through", 5}, {"topAndBottom", 1}, {"none", 3},
};
// Each code is the number written after \shpwrk; here 0 is a real value, for "bothSides", and not
// a sign of a missing name.
constexpr NameCode kWrapSides[] = {
    {"largest", 3}, {"left", 1}, {"right", 2}, {"bothSides", 0},
};

// A relation: the keyword for the instance text and the posrelh / posrelv code.
struct AnchorRelation {
    const char* name;
    const char* keyword;
    std::int32_t code;
};
// "character" shares its keyword with "column", and only the posrelh code, 3 against 2, tells them
// apart. The two side margins are written just like "margin".
constexpr AnchorRelation kHorizontalRelations[] = {
    {"margin", "\\shpbxmargin", 0},      {"page", "\\shpbxpage", 1},
    {"column", "\\shpbxcolumn", 2},      {"character", "\\shpbxcolumn", 3},
    {"rightMargin", "\\shpbxmargin", 0}, {"leftMargin", "\\shpbxmargin", 0},
};
// "line" and "para" likewise share a keyword and differ only in the posrelv code.
constexpr AnchorRelation kVerticalRelations[] = {
    {"margin", "\\shpbymargin", 0}, {"page", "\\shpbypage", 1},
    {"para", "\\shpbypara", 2},     {"line", "\\shpbypara", 3},
};

// Several names may share a code: "left" and "leftMargin" both give 1.
constexpr NameCode kHorizontalAlignments[] = {
    {"center", 2}, {"right", 3},  {"rightMargin", 3},  {"left", 1},    {"leftMargin", 1},
    {"inside", 4}, {"insideMargin", 4}, {"outside", 5}, {"outsideMargin", 5},
};
constexpr NameCode kVerticalAlignments[] = {
    {"center", 2}, {"top", 1}, {"bottom", 3}, {"bottomMargin", 3},
    {"inside", 4}, {"insideMargin", 4}, {"outside", 5}, {"outsideMargin", 5},
};

// Pairs a lock attribute of the XML element with the shape property that carries it.
struct FrameLock {
    const char* attribute;
    const char* property;
};
constexpr FrameLock kFrameLocks[] = {
    {"noChangeAspect", "fLockAspectRatio"},
    {"noGrp", "fLockAgainstGrouping"},
    {"noResize", "fLockAdjustHandles"},
    {"noSelect", "fLockAgainstSelect"},
};

// Answers 1 when a keyword was written and 0 when the name is null or unknown, in which case the
// text is untouched. For example, "tight" with \shpwr appends \shpwr4.
std::int16_t tableKeyword(std::span<const NameCode> table, const char* name, const char* keyword,
                          ShapeText& instanceText) {
    const std::optional<std::int32_t> code = codeOfName(table, name);
    if (!code) return 0;
    appendToShapeText(instanceText, "%s%d", keyword, static_cast<int>(*code));
    return 1;
}

void anchorKeyword(std::span<const AnchorRelation> table, const char* relation, const char* property,
                   ShapeText& instanceText, ShapeText& propertyText) {
    if (relation == nullptr) return;
    for (const AnchorRelation& row : table) {
        if (std::strcmp(row.name, relation) != 0) continue;
        // Keyword and property come from the same row, so the two texts cannot disagree:
        // horizontal "page" gives \shpbxpage and posrelh 1.
        instanceText.append(row.keyword);
        appendProperty(propertyText, property, static_cast<std::int64_t>(row.code));
        return;
    }
}

bool attributeIsTrue(const xmlNode* element, const char* name) {
    std::int16_t present = 0;
    const std::int16_t value = xmlGetAttrBool(element, nullptr, name, &present);
    // An absent attribute counts as false, whatever value came back with it.
    return present != 0 && value != 0;
}

}  // namespace

std::int16_t wrapTypeKeyword(const char* wrapName, ShapeText& instanceText) {
    return tableKeyword(kWrapTypes, wrapName, "\\shpwr", instanceText);
}

std::int16_t wrapSideKeyword(const char* sideName, ShapeText& instanceText) {
    return tableKeyword(kWrapSides, sideName, "\\shpwrk", instanceText);
}

std::int16_t wrapTextSide(const xmlNode* wrapElement, ShapeText& instanceText) {
    std::int16_t present = 0;
    const char* side = xmlGetAttrString(wrapElement, nullptr, "wrapText", &present);
    // A missing attribute gives 0, the same answer as an unknown side name.
    return present != 0 ? wrapSideKeyword(side, instanceText) : 0;
}

void horizontalAnchorKeyword(const char* relation, ShapeText& instanceText, ShapeText& propertyText) {
    anchorKeyword(kHorizontalRelations, relation, "posrelh", instanceText, propertyText);
}

void verticalAnchorKeyword(const char* relation, ShapeText& instanceText, ShapeText& propertyText) {
    anchorKeyword(kVerticalRelations, relation, "posrelv", instanceText, propertyText);
}

// An empty result, rather than a special number, marks an unknown alignment.
std::optional<std::int32_t> horizontalAlignCode(const char* align) { return codeOfName(kHorizontalAlignments, align); }

std::optional<std::int32_t> verticalAlignCode(const char* align) { return codeOfName(kVerticalAlignments, align); }

void shapeRectangleOutput(ShapeText& instanceText, ShapeText& propertyText, std::int16_t groupFlag,
                          std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) {
    // Outside a group the rectangle is written as control words in the instance text; inside one
    // it becomes the four rel properties in the property text, and the instance text gets nothing.
    if (groupFlag == 0) {
        appendToShapeText(instanceText, "\\shpleft%d\\shptop%d\\shpright%d\\shpbottom%d", static_cast<int>(left),
                          static_cast<int>(top), static_cast<int>(right), static_cast<int>(bottom));
        return;
    }
    appendToShapeText(propertyText,
                      "{\\sp{\\sn relLeft}{\\sv %d}}{\\sp{\\sn relTop}{\\sv %d}}{\\sp{\\sn relRight}{\\sv %d}}"
                      "{\\sp{\\sn relBottom}{\\sv %d}}",
                      static_cast<int>(left), static_cast<int>(top), static_cast<int>(right), static_cast<int>(bottom));
}

DrawingSize drawingExtent(const xmlNode* extentElement, LongRect& rectangle) {
    std::int16_t present = 0;
    // An inch is 914400 EMU or 1440 twips, so a cx of 914400 gives a width of 1440.
    const DrawingSize size{xmlGetAttrInt(extentElement, nullptr, "cx", &present) / kEmuPerTwip,
                           xmlGetAttrInt(extentElement, nullptr, "cy", &present) / kEmuPerTwip};
    // One non-zero side is enough to replace the rectangle; with both 0 the caller's rectangle is
    // kept. Height comes before width in this initialiser, the reverse of DrawingSize.
    if (size.width != 0 || size.height != 0) rectangle = LongRect{0, 0, size.height, size.width};
    return size;
}

void frameLockProperties(const xmlNode* locksElement, ShapeText& propertyText) {
    for (const FrameLock& lock : kFrameLocks) {
        // Only locks that are set get a property, so a lock given as false reads the same as one
        // left out.
        if (attributeIsTrue(locksElement, lock.attribute)) appendProperty(propertyText, lock.property, std::int64_t{1});
    }
}

void drawingPropertiesHidden(const xmlNode* propertiesElement, ShapeText& propertyText) {
    // fHidden is written only for a true value; a visible drawing gets no property.
    if (attributeIsTrue(propertiesElement, "hidden")) appendProperty(propertyText, "fHidden", std::int64_t{1});
}
