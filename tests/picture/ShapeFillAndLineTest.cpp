/*
 * Checks the fill, line, arrow and shadow translators, both those that look a name up in a table
 * and those that convert a measure. Rows pair a translator with a value and the text it should
 * append, and written() runs them all alike. Translators that also need an arrow end or a colour
 * kind are first bound to it by onSide, so that they fit the same table.
 */
#include "picture/shapes/ShapeFillAndLine.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "picture/shapes/ShapeColors.h"
#include "tests/picture/ShapeTranslation.h"

namespace {

using shapetest::Translator;
using shapetest::written;

// One table row; the translator's name is used only to label a failure.
struct TableCase {
    const char* translator;
    Translator translate;
    const char* value;
    const char* expected;  // "" when nothing is written
};

// Fixes the third argument, giving a callable of the two-argument form that the tables hold. The
// pointer and the number are captured by value, as the callable is used after this function has
// returned. The number is an arrow end in some rows and a colour kind in the opacity rows.
Translator onSide(void (*translate)(const char*, ShapeText&, std::int16_t), std::int16_t side) {
    return [translate, side](const char* value, ShapeText& text) { translate(value, text, side); };
}

}  // namespace

// Some known names write nothing, such as "single" for a line style or "none" for an arrowhead. A
// code of 0 is no reason to leave a property out, though: "solid" and "round" both write it. Names
// are matched by case, except that "gradientRadial" is also known in small letters.
TEST(ShapeFillAndLine, ValueTablesWriteTheirCodes) {
    const TableCase cases[] = {
        {"fillType", fillTypeProperty, "solid", "{\\sp{\\sn fillType}{\\sv 0}}"},
        {"fillType", fillTypeProperty, "gradientRadial", "{\\sp{\\sn fillType}{\\sv 5}}"},
        {"fillType", fillTypeProperty, "gradientradial", "{\\sp{\\sn fillType}{\\sv 5}}"},
        {"fillType", fillTypeProperty, "gradienttitle", "{\\sp{\\sn fillType}{\\sv 6}}"},
        {"fillType", fillTypeProperty, "gradient", "{\\sp{\\sn fillType}{\\sv 7}}"},
        {"fillType", fillTypeProperty, "Gradient", ""},
        {"lineStyle", lineStyleProperty, "thickBetweenThin", "{\\sp{\\sn lineStyle}{\\sv 4}}"},
        {"lineStyle", lineStyleProperty, "single", ""},
        {"lineType", lineFillTypeProperty, "frame", "{\\sp{\\sn lineType}{\\sv 3}}"},
        {"lineDashing", lineDashingProperty, "1 1", "{\\sp{\\sn lineDashing}{\\sv 2}}"},
        {"lineDashing", lineDashingProperty, "longDashDotDot", "{\\sp{\\sn lineDashing}{\\sv 10}}"},
        {"lineDashing", lineDashingProperty, "shortDash", ""},
        {"lineEndCapStyle", lineEndCapProperty, "round", "{\\sp{\\sn lineEndCapStyle}{\\sv 0}}"},
        {"lineEndCapStyle", lineEndCapProperty, "square", "{\\sp{\\sn lineEndCapStyle}{\\sv 1}}"},
        {"lineEndCapStyle", lineEndCapProperty, "flat", "{\\sp{\\sn lineEndCapStyle}{\\sv 2}}"},
        {"shadowType", shadowTypeProperty, "emboss", "{\\sp{\\sn shadowType}{\\sv 6}}"},
        {"shadowType", shadowTypeProperty, "single", ""},
        {"arrowhead", onSide(arrowheadProperty, kArrowStart), "oval", "{\\sp{\\sn lineStartArrowhead}{\\sv 4}}"},
        {"arrowhead", onSide(arrowheadProperty, kArrowEnd), "open", "{\\sp{\\sn lineEndArrowhead}{\\sv 5}}"},
        {"arrowhead", onSide(arrowheadProperty, kArrowEnd), "none", ""},
        {"arrowWidth", onSide(arrowWidthProperty, kArrowStart), "wide", "{\\sp{\\sn lineStartArrowWidth}{\\sv 2}}"},
        {"arrowWidth", onSide(arrowWidthProperty, kArrowEnd), "narrow", "{\\sp{\\sn lineEndArrowWidth}{\\sv 0}}"},
        {"arrowLength", onSide(arrowLengthProperty, kArrowStart), "long", "{\\sp{\\sn lineStartArrowLength}{\\sv 2}}"},
        {"arrowLength", onSide(arrowLengthProperty, kArrowEnd), "medium", "{\\sp{\\sn lineEndArrowLength}{\\sv 1}}"},
    };
    for (const TableCase& row : cases) {
        SCOPED_TRACE(std::string(row.translator) + " " + row.value);
        EXPECT_EQ(written(row.translate, row.value), row.expected);
    }
    // Null is checked apart from the table because the trace appends the value to a std::string,
    // which must not be given a null pointer.
    EXPECT_EQ(written(fillTypeProperty, nullptr), "");
}

// Widths are in EMU, so 2.25pt is 2.25 * 12700 = 28575, and a width too large for the result
// writes nothing. Angles and fractions are in 65536ths: 90 gives 5898240, and -45 keeps its sign.
// A percentage counts 655 for each point, which makes 50% 32750 and not the 32768 of ".5". A
// matrix entry needs a comma after it, so "1,0,0,1" writes three entries and ",,,-1,," just the
// fourth.
TEST(ShapeFillAndLine, MeasuredValuesConvertTheirLengths) {
    const TableCase cases[] = {
        {"lineWidth", lineWidthProperty, "1pt", "{\\sp{\\sn lineWidth}{\\sv 12700}}"},
        {"lineWidth", lineWidthProperty, ".5pt", "{\\sp{\\sn lineWidth}{\\sv 6350}}"},
        {"lineWidth", lineWidthProperty, "2.25pt", "{\\sp{\\sn lineWidth}{\\sv 28575}}"},
        {"lineWidth", lineWidthProperty, "99999999999999pt", ""},
        {"fillAngle", fillAngleProperty, "90", "{\\sp{\\sn fillAngle}{\\sv 5898240}}"},
        {"fillAngle", fillAngleProperty, "-45", "{\\sp{\\sn fillAngle}{\\sv -2949120}}"},
        {"fillOpacity", onSide(opacityProperty, color_kind::kFill), ".5", "{\\sp{\\sn fillOpacity}{\\sv 32768}}"},
        {"fillOpacity", onSide(opacityProperty, color_kind::kFill), "32768f", "{\\sp{\\sn fillOpacity}{\\sv 32768}}"},
        {"fillBackOpacity", onSide(opacityProperty, color_kind::kFillBack), "50%", "{\\sp{\\sn fillBackOpacity}{\\sv 32750}}"},
        {"shadowOpacity", onSide(opacityProperty, color_kind::kShadow), "0.5", "{\\sp{\\sn shadowOpacity}{\\sv 32768}}"},
        {"fillFocus", fillFocusProperty, "-50%", "{\\sp{\\sn fillFocus}{\\sv -50}}"},
        {"fillFocus", fillFocusProperty, "100", ""},
        {"shadowOrigin", shadowOriginProperties, "-.5,.5", "{\\sp{\\sn shadowOriginX}{\\sv -32768}}{\\sp{\\sn shadowOriginY}{\\sv 32768}}"},
        {"shadowOrigin", shadowOriginProperties, ".5", ""},
        {"shadowMatrix", shadowMatrixProperties, "1,0,0,1",
         "{\\sp{\\sn shadowScaleXToX}{\\sv 65536}}{\\sp{\\sn shadowScaleXToY}{\\sv 0}}{\\sp{\\sn shadowScaleYToX}{\\sv 0}}"},
        {"shadowMatrix", shadowMatrixProperties, ",,,-1,,",
         "{\\sp{\\sn shadowScaleYToY}{\\sv -65536}}"},
        {"shadowMatrix", shadowMatrixProperties, "1", ""},
    };
    for (const TableCase& row : cases) {
        SCOPED_TRACE(std::string(row.translator) + " " + row.value);
        EXPECT_EQ(written(row.translate, row.value), row.expected);
    }
}

// The translator adds X and Y to the name it is given. A half that is 0 is left out, as in
// "2pt,0", and a value without a comma writes nothing at all.
TEST(ShapeFillAndLine, ShadowOffsetsWriteOnlyTheirNonZeroHalves) {
    ShapeText properties;
    pointPairProperties("2pt,0", properties, "shadowOffset", LengthUnit::emu);
    EXPECT_STREQ(properties.text(), "{\\sp{\\sn shadowOffsetX}{\\sv 25400}}");
    // Cleared because the translator appends; the first pair would otherwise stand in front of the
    // second.
    properties.clear();
    pointPairProperties("-1pt,3pt", properties, "shadowSecondOffset", LengthUnit::emu);
    EXPECT_STREQ(properties.text(), "{\\sp{\\sn shadowSecondOffsetX}{\\sv -12700}}{\\sp{\\sn shadowSecondOffsetY}{\\sv 38100}}");
    properties.clear();
    pointPairProperties("2pt", properties, "shadowOffset", LengthUnit::emu);
    EXPECT_TRUE(properties.empty());
}
