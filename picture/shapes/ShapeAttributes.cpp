/*
 * Reads the attribute texts of a shape, mainly CSS-like styles and comma-separated lists, and
 * appends the matching RTF shape properties to the caller's propertyText. The style functions wrap
 * their text in a StyleText and probe it for literals, while the list functions cut views out of
 * the text and pass many fields on unparsed. Nothing is remembered between calls, so what a later
 * step needs goes back to the caller. The origin answered by groupOriginProperties has to be
 * handed to groupSizeProperties, and textBoxStyleProperties replaces the name held in nextBoxName.
 */
#include "picture/shapes/ShapeAttributes.h"

#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/CFail.h"
#include "foundation/SourceUnits.h"
#include "foundation/memory/Memory.h"
#include "foundation/text/TextBoundary.h"
#include "package/xml/XmlNodeHelpers.h"
#include "picture/shapes/NameCodeTable.h"
#include "picture/shapes/ShapeLengths.h"
#include "picture/shapes/StyleText.h"

namespace {

bool contains(std::string_view text, std::string_view word) {
    return text.find(word) != std::string_view::npos;
}

void flagProperty(ShapeText& propertyText, const char* name, bool on) {
    appendProperty(propertyText, name, std::int64_t{on ? 1 : 0});
}

// Empty fields are kept so that a field's position still tells its meaning: "1,,3" gives "1", ""
// and "3", and an empty text gives one empty field. The views point into the caller's text, which
// has to outlive them.
std::vector<std::string_view> commaFields(std::string_view text) {
    std::vector<std::string_view> fields;
    while (true) {
        const std::size_t comma = text.find(',');
        fields.push_back(text.substr(0, comma));
        if (comma == std::string_view::npos) return fields;
        text.remove_prefix(comma + 1);
    }
}

// The length is passed along because a field is a view into a longer text without a terminator of
// its own: the "100" of "100,200" is followed by a comma, not by a null.
std::int32_t decimalOf(std::string_view field) {
    return parseInteger(field.data(), static_cast<std::int32_t>(field.size()), 0);
}

// Text flow codes, the first literal present deciding.
std::optional<std::int32_t> textFlowCode(const StyleText& style) {
    // The ideographic literals have to be tested before the plain ones. "layout-flow:vertical" is
    // also the beginning of "layout-flow:vertical-ideographic", so testing it first would answer 1
    // or 2 where 3 is meant.
    const StyleText flow(style.from("layout-flow:"));
    if (flow.has("layout-flow:horizontal-ideographic")) return 0;
    if (flow.has("layout-flow:vertical-ideographic")) return 3;
    // The direction is an entry of its own that may stand before "layout-flow:", so it is looked
    // up in the whole style and not in flow.
    // "layout-flow:vertical;mso-layout-flow-alt:bottom-to-top" gives 2, the first entry alone
    // gives 1.
    if (flow.has("layout-flow:vertical")) return style.has("mso-layout-flow-alt:bottom-to-top") ? 2 : 1;
    if (flow.has("layout-flow:horizontal")) return 4;
    return std::nullopt;
}

struct LiteralCode {
    const char* literal;
    std::int32_t code;
};
// The longer literals come first: "v-text-anchor:top" also matches top-center.
constexpr LiteralCode kTextAnchors[] = {
    {"v-text-anchor:top-center", 3},   {"v-text-anchor:bottom-center-baseline", 6},
    {"v-text-anchor:bottom-center", 5}, {"v-text-anchor:top", 0},
    {"v-text-anchor:middle-center", 4}, {"v-text-anchor:middle", 1},
    {"v-text-anchor:bottom", 2},
};

struct PaddingProperty {
    const char* literal;
    const char* property;
};
// textInsetProperties writes the same four property names from its own table, so a change to a
// name has to be made in both places.
constexpr PaddingProperty kPaddings[] = {
    {"padding-left:", "dxTextLeft"},
    {"padding-top:", "dyTextTop"},
    {"padding-right:", "dxTextRight"},
    {"padding-bottom:", "dyTextBottom"},
};

// The name of the next linked text box: after the '#' up to the next ';'.
void takeNextBoxName(std::string_view name, ShapeText& propertyText, char*& nextBoxName) {
    name = name.substr(0, name.find(';'));
    // The view may stop in the middle of the style, at a ';', so a terminated copy is made for
    // duplicateCString to read.
    const std::string copy(name);
    char* heapName = duplicateCString(copy.c_str());
    throwIfNull(heapName, __LINE__, unit::kPicture);
    // The old name is released after the new copy has been checked, so a failed allocation leaves
    // nextBoxName with its old text and not with a freed pointer.
    freeMemory(nextBoxName);
    nextBoxName = heapName;
    // The property carries the number trailingNumber reads from the name; the name itself reaches
    // the caller through nextBoxName.
    appendToShapeText(propertyText, "{\\sp{\\sn hspNext}{\\sv %d}}", static_cast<int>(trailingNumber(heapName)));
}

// A WordArt font: up to the next ';' (or, after a leading "&quot;", up to the next '&'), at most 255
// bytes cut at a character boundary, without the double quotes round it.
std::string wordArtFont(std::string_view value) {
    constexpr std::string_view kQuoteEntity = "&quot;";
    // The entity has to be recognised first, because the ';' inside "&quot;" would otherwise end
    // the font name. From "&quot;Arial Black&quot;;font-size:36pt" the first six characters are
    // dropped and the rest ends at the next '&', which leaves Arial Black.
    if (value.starts_with(kQuoteEntity)) {
        value.remove_prefix(kQuoteEntity.size());
        value = value.substr(0, value.find('&'));
    } else {
        value = value.substr(0, value.find(';'));
    }
    value = value.substr(0, utf8CutPoint(value, 255));
    // The size test comes first because front() and back() need a non-empty view. It also keeps a
    // single quote mark from counting as both the opening and the closing one.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
    return std::string(value);
}

// "right" 3, "left" 2, "center" 1, "justify" 4 (5 when stretched); a later hit replaces an earlier one.
std::optional<std::int32_t> wordArtAlignment(const StyleText& style) {
    const std::string_view rest = style.rest("text-align:");
    std::optional<std::int32_t> code;
    if (contains(rest, "right")) code = 3;
    if (contains(rest, "left")) code = 2;
    if (contains(rest, "center")) code = 1;
    if (contains(rest, "justify")) code = style.has("v-text-align-alt:stretch-justify") ? 5 : 4;
    return code;
}

// A flag written 0 for a value beginning with 'f' and 1 for one beginning with 't'; answers whether 1 was.
bool trueFalseFlag(const StyleText& style, std::string_view literal, const char* property, ShapeText& propertyText) {
    const std::string_view rest = style.rest(literal);
    // An empty rest has to be turned away here, since front() below needs at least one character.
    if (!style.has(literal) || rest.empty()) return false;
    if (rest.front() == 'f') flagProperty(propertyText, property, false);
    // A value beginning with 'f' has been written as 0 by now but still answers false, so a
    // switched-off flag does not mark the text as WordArt. A value such as "1" matches neither
    // letter and writes nothing.
    if (rest.front() != 't') return false;
    flagProperty(propertyText, property, true);
    return true;
}

// The whole text is compared with case, so "true" passes and "True" does not. Null counts as
// false, which the rule flags rely on for a missing attribute.
bool isTrueText(const char* value) {
    static constexpr const char* kTrueTexts[] = {"t", "1", "true", "y", "yes", "on"};
    if (value == nullptr) return false;
    for (const char* truth : kTrueTexts) {
        if (std::strcmp(truth, value) == 0) return true;
    }
    return false;
}

constexpr NameCode kRuleAlignments[] = {{"left", 0}, {"center", 1}, {"right", 2}};

// RTF numbers the adjust handles from adjustValue to adjust10Value.
constexpr std::size_t kAdjustHandles = 10;

}  // namespace

void textBoxStyleProperties(const char* style, ShapeText& propertyText, char*& nextBoxName) {
    const StyleText text(style);
    if (const std::optional<std::int32_t> flow = textFlowCode(text)) {
        appendProperty(propertyText, "txflTextFlow", static_cast<std::int64_t>(*flow));
    }
    for (const PaddingProperty& padding : kPaddings) {
        if (const char* value = text.from(padding.literal)) lengthProperty(lengthToEmuText(value), padding.property, propertyText);
    }
    if (text.has("v-text-anchor:")) {
        // One literal can match several rows, so the first hit has to end the loop.
        // "v-text-anchor:bottom-center" would otherwise write 5 and then 2 as well, for the
        // shorter "v-text-anchor:bottom".
        for (const LiteralCode& anchor : kTextAnchors) {
            if (!text.has(anchor.literal)) continue;
            appendProperty(propertyText, "anchorText", static_cast<std::int64_t>(anchor.code));
            break;
        }
    }
    // The first letter of the value is part of the literal, so both "t" and "true" match, and a
    // false value writes nothing instead of a 0.
    if (text.has("v-text-wrapping:t")) flagProperty(propertyText, "WrapText", true);
    if (text.has("mso-fit-shape-to-text:t")) flagProperty(propertyText, "fFitShapeToText", true);
    if (text.has("mso-next-textbox:#")) takeNextBoxName(text.rest("mso-next-textbox:#"), propertyText, nextBoxName);
}

void textInsetProperties(const char* inset, ShapeText& propertyText) {
    if (inset == nullptr) return;
    static constexpr const char* kInsetNames[] = {"dxTextLeft", "dyTextTop", "dxTextRight"};
    std::string_view rest(inset);
    // The comma ends each of the first three fields, and an empty field keeps its place without
    // being written. In "7.2pt,,7.2pt,3.6pt" the left and right insets become 91440 EMU, the top
    // is skipped, and "3.6pt" is left over for the bottom, 45720 EMU.
    for (const char* name : kInsetNames) {
        const std::size_t comma = rest.find(',');
        if (comma == std::string_view::npos) return;  // a field without its comma, and all after it, are skipped
        const std::string_view field = rest.substr(0, comma);
        if (!field.empty()) lengthProperty(convertLengthValue(field, LengthUnit::emu), name, propertyText);
        rest.remove_prefix(comma + 1);
    }
    // The bottom field needs no comma after it, and whatever follows a fourth comma is ignored.
    const std::string_view last = rest.substr(0, rest.find(','));
    if (last.size() >= 2) lengthProperty(convertLengthValue(last, LengthUnit::emu), "dyTextBottom", propertyText);
}

std::int16_t wordArtStyleProperties(const char* style, ShapeText& propertyText) {
    const StyleText text(style);
    // Becomes true once an effect that makes the text WordArt has been written. Font, size,
    // alignment, spacing, underline and flags written as 0 leave it alone, so a style holding
    // nothing else answers 0.
    bool flagged = false;
    if (text.has("font-family:")) {
        const std::string font = wordArtFont(text.rest("font-family:"));
        if (!font.empty()) appendProperty(propertyText, "gtextFont", std::string_view(font));
    }
    if (const char* size = text.from("font-size:")) lengthProperty(lengthToFixedText(size), "gtextSize", propertyText);
    const struct {
        const char* literal;
        const char* word;
        const char* property;
    } kWordFlags[] = {
        {"font-style:", "italic", "gtextFItalic"},
        {"font-weight:", "bold", "gtextFBold"},
        {"font-variant:", "small-caps", "gtextFSmallcaps"},
    };
    for (const auto& flag : kWordFlags) {
        if (!text.has(flag.literal) || !contains(text.rest(flag.literal), flag.word)) continue;
        flagProperty(propertyText, flag.property, true);
        flagged = true;
    }
    if (text.has("text-decoration:")) {
        const std::string_view rest = text.rest("text-decoration:");
        // An underline alone does not make the text WordArt.
        if (contains(rest, "underline")) flagProperty(propertyText, "gtextFUnderline", true);
        if (contains(rest, "line-through")) {
            flagProperty(propertyText, "gtextFStrikethrough", true);
            flagged = true;
        }
    }
    if (text.has("text-align:")) {
        if (const std::optional<std::int32_t> align = wordArtAlignment(text)) {
            appendProperty(propertyText, "gtextAlign", static_cast<std::int64_t>(*align));
        }
    }
    if (const char* spacing = text.from("v-text-spacing:")) lengthProperty(lengthToFixedText(spacing), "gtextSpacing", propertyText);
    // The call has to stand to the left of ||. With flagged first, short-circuit evaluation would
    // skip the call once a flag is set, and the property would be missing.
    flagged = trueFalseFlag(text, "v-text-kern:", "gtextFKern", propertyText) || flagged;
    flagged = trueFalseFlag(text, "v-rotate-letters:", "gtextFVertical", propertyText) || flagged;
    return flagged ? 1 : 0;
}

void horizontalRuleSize(const char* style, ShapeText& propertyText) {
    const StyleText text(style);
    const struct {
        const char* literal;
        const char* property;
    } kSizes[] = {{"height:", "dxHeightHR"}, {"width:", "dxWidthHR"}};
    for (const auto& size : kSizes) {
        // Zero stands both for a missing entry and for a length of zero, and neither is written.
        // "height:1.5pt" comes to 30 twips in dxHeightHR.
        const std::int32_t twips = text.has(size.literal) ? lengthToTwips(text.from(size.literal)) : 0;
        if (twips != 0) appendProperty(propertyText, size.property, static_cast<std::int64_t>(twips));
    }
}

void adjustValueProperties(const char* adj, ShapeText& propertyText) {
    if (adj == nullptr || *adj == '\0') return;
    const std::vector<std::string_view> fields = commaFields(adj);
    // The position of a field chooses its handle, so an omitted value does not shift the later
    // ones: in "10800,,5400" the 5400 still goes to adjust3Value.
    for (std::size_t index = 0; index < fields.size() && index < kAdjustHandles; ++index) {
        const std::string_view field = fields[index];
        if (index == 0) {
            appendProperty(propertyText, "adjustValue", field);
        } else {
            // Fields count from 0 and handles from 1, and the first handle carries no number.
            // Index 1 is therefore adjust2Value and index 9, the last one let through,
            // adjust10Value.
            const std::string name = "adjust" + std::to_string(index + 1) + "Value";
            appendProperty(propertyText, name.c_str(), field);
        }
    }
}

std::int32_t shapeTypeProperty(const char* typeReference, ShapeText& propertyText) {
    if (typeReference == nullptr) return -1;
    const std::string_view reference(typeReference);
    const std::size_t marker = reference.find("_t");
    if (marker == std::string_view::npos) return -1;
    // In "#_x0000_t202" the first "_t" stands at index 7, so the number starts at index 9. "202"
    // is written as text, and its parsed value is what the caller gets.
    const std::string_view number = reference.substr(marker + 2);
    appendProperty(propertyText, "shapeType", number);
    return decimalOf(number);
}

GroupOrigin groupOriginProperties(const char* origin, ShapeText& propertyText) {
    if (origin == nullptr) return {0, 0};
    const std::string_view text(origin);
    const std::size_t comma = text.find(',');
    // Without a comma neither property is written, and the zero origin makes groupSizeProperties
    // count from 0.
    if (comma == std::string_view::npos) return {0, 0};
    const std::string_view x = text.substr(0, comma);
    const std::string_view y = text.substr(comma + 1);
    appendProperty(propertyText, "groupLeft", x);
    appendProperty(propertyText, "groupTop", y);
    return {decimalOf(x), decimalOf(y)};
}

// The origin has to be the one groupOriginProperties answered for the same group, because the
// properties are edges and not sizes. Origin {100, 200} with the size "1000,500" gives groupRight
// 1100 and groupBottom 700.
void groupSizeProperties(const char* size, ShapeText& propertyText, GroupOrigin origin) {
    if (size == nullptr) return;
    const std::string_view text(size);
    const std::size_t comma = text.find(',');
    if (comma == std::string_view::npos) return;
    // Summed in 64 bits: an origin and a size near the ends of the 32-bit range do not wrap.
    appendProperty(propertyText, "groupRight", std::int64_t{origin.x} + decimalOf(text.substr(0, comma)));
    appendProperty(propertyText, "groupBottom", std::int64_t{origin.y} + decimalOf(text.substr(comma + 1)));
}

void geometryProperties(const char* size, ShapeText& propertyText) {
    if (size == nullptr) return;
    const std::vector<std::string_view> fields = commaFields(size);
    // A count other than two or four writes nothing. Empty fields count too, so "21600,21600," has
    // three fields and is skipped.
    if (fields.size() == 2) {
        appendProperty(propertyText, "geoRight", fields[0]);
        appendProperty(propertyText, "geoBottom", fields[1]);
    } else if (fields.size() == 4) {
        appendProperty(propertyText, "geoLeft", fields[0]);
        appendProperty(propertyText, "geoTop", fields[1]);
        appendProperty(propertyText, "geoRight", fields[2]);
        appendProperty(propertyText, "geoBottom", fields[3]);
    }
}

void wrapPolygonProperty(const char* wrapCoords, ShapeText& propertyText) {
    if (wrapCoords == nullptr) return;
    std::vector<std::string_view> numbers;
    std::string_view rest(wrapCoords);
    while (!rest.empty()) {
        const std::size_t blank = rest.find(' ');
        const std::string_view number = rest.substr(0, blank);
        // Several blanks in a row produce empty pieces. Dropping them keeps each x paired with its
        // own y.
        if (!number.empty()) numbers.push_back(number);
        if (blank == std::string_view::npos) break;
        rest.remove_prefix(blank + 1);
    }
    // The integer division drops a last x that has no y. "0 0 0 21600 21600" holds five numbers,
    // so two pairs remain and the value is "8;2;(0,0);(0,21600)".
    const std::size_t pairs = numbers.size() / 2;
    if (pairs == 0) return;
    std::string vertices = "8;" + std::to_string(pairs);
    for (std::size_t pair = 0; pair < pairs; ++pair) {
        vertices += ";(";
        vertices += numbers[2 * pair];
        vertices += ',';
        vertices += numbers[2 * pair + 1];
        vertices += ')';
    }
    appendProperty(propertyText, "pWrapPolygonVertices", std::string_view(vertices));
}

void ruleAlignProperty(const char* align, ShapeText& propertyText) {
    const std::optional<std::int32_t> code = codeOfName(kRuleAlignments, align);
    if (code) appendProperty(propertyText, "alignHR", static_cast<std::int64_t>(*code));
}

void rulePercentProperty(const char* percent, ShapeText& propertyText) {
    // An empty percentage counts as missing; other text is passed on without being parsed.
    if (percent != nullptr && *percent != '\0') appendProperty(propertyText, "pctHR", std::string_view(percent));
}

std::int16_t horizontalRuleFlag(const char* value, ShapeText& propertyText) {
    // A false or missing value writes no property here, unlike in the two flags below, and the
    // answer 0 tells the caller so.
    if (!isTrueText(value)) return 0;
    flagProperty(propertyText, "fHorizRule", true);
    return 1;
}

void ruleNoShadeFlag(const char* value, ShapeText& propertyText) {
    // The property is written either way: a missing attribute arrives as null, counts as false and
    // gives an explicit 0.
    flagProperty(propertyText, "fNoshadeHR", isTrueText(value));
}

void ruleStandardFlag(const char* value, ShapeText& propertyText) {
    flagProperty(propertyText, "fStandardHR", isTrueText(value));
}
