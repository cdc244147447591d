/*
 * Runs wrap names, anchor relations, alignments, extents and lock attributes through the anchoring
 * translators and compares the RTF text that comes back. Control words for the shape itself
 * collect in one ShapeText and the `{\sp...}` groups in another, so a test can tell which of the
 * two a value went to. Attributes that live in XML are read from the root of a small parsed
 * snippet. The translators append to the buffer they are given, so a test that reuses one either
 * clears it or counts on what it already holds.
 */
#include "picture/shapes/ShapeAnchoring.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "tests/picture/ShapeXmlSnippet.h"

// Each name goes to both translators, so a row also shows that a wrap type is refused as a side
// and a side as a type. Names match exactly: "Square" and the empty name give 0 from both and
// leave the texts empty.
TEST(ShapeAnchoring, WrapNamesGiveTheirKeywords) {
    const struct {
        const char* name;
        const char* typeKeyword;
        const char* sideKeyword;
    } cases[] = {
        {"square", "\\shpwr2", ""},       {"tight", "\\shpwr4", ""},     {"through", "\\shpwr5", ""},
        {"topAndBottom", "\\shpwr1", ""}, {"none", "\\shpwr3", ""},      {"largest", "", "\\shpwrk3"},
        {"left", "", "\\shpwrk1"},        {"right", "", "\\shpwrk2"},    {"bothSides", "", "\\shpwrk0"},
        {"both", "", ""},                 {"Square", "", ""},            {"", "", ""},
    };
    for (const auto& wrap : cases) {
        SCOPED_TRACE(wrap.name);
        ShapeText typeText;
        ShapeText sideText;
        // The expected return comes from the expected text: an empty string starts with its
        // terminator, which stands for 0. "square" therefore needs 1 here and 0 from the side call
        // below.
        EXPECT_EQ(wrapTypeKeyword(wrap.name, typeText), *wrap.typeKeyword != '\0' ? 1 : 0);
        EXPECT_EQ(wrapSideKeyword(wrap.name, sideText), *wrap.sideKeyword != '\0' ? 1 : 0);
        EXPECT_STREQ(typeText.text(), wrap.typeKeyword);
        EXPECT_STREQ(sideText.text(), wrap.sideKeyword);
    }
}

// Both calls share one text. The element without wrapText must return 0 and leave the text as it
// was, which the single keyword at the end shows: a second append or a clear would change it.
TEST(ShapeAnchoring, WrapTextAttributeChoosesTheSide) {
    ShapeXmlSnippet square(std::string("<wp:wrapSquare") + kShapeNamespaces + " wrapText=\"largest\"/>");
    ShapeXmlSnippet plain(std::string("<wp:wrapTight") + kShapeNamespaces + "/>");
    ShapeText text;
    EXPECT_EQ(wrapTextSide(square.root(), text), 1);
    EXPECT_EQ(wrapTextSide(plain.root(), text), 0);
    EXPECT_STREQ(text.text(), "\\shpwrk3");
}

// The property is finer than the keyword. "column" and "character" share \shpbxcolumn and differ
// only in posrelh, 2 against 3, while "leftMargin" and "rightMargin" come out just like "margin".
// A relation that is not known, such as "insideMargin" or the vertical "paragraph", writes to
// neither buffer.
TEST(ShapeAnchoring, RelationsGiveKeywordAndProperty) {
    const struct {
        bool horizontal;
        const char* relation;
        const char* keyword;
        const char* property;
    } cases[] = {
        {true, "margin", "\\shpbxmargin", "{\\sp{\\sn posrelh}{\\sv 0}}"},
        {true, "page", "\\shpbxpage", "{\\sp{\\sn posrelh}{\\sv 1}}"},
        {true, "column", "\\shpbxcolumn", "{\\sp{\\sn posrelh}{\\sv 2}}"},
        {true, "character", "\\shpbxcolumn", "{\\sp{\\sn posrelh}{\\sv 3}}"},
        {true, "leftMargin", "\\shpbxmargin", "{\\sp{\\sn posrelh}{\\sv 0}}"},
        {true, "rightMargin", "\\shpbxmargin", "{\\sp{\\sn posrelh}{\\sv 0}}"},
        {true, "insideMargin", "", ""},
        {false, "margin", "\\shpbymargin", "{\\sp{\\sn posrelv}{\\sv 0}}"},
        {false, "page", "\\shpbypage", "{\\sp{\\sn posrelv}{\\sv 1}}"},
        {false, "para", "\\shpbypara", "{\\sp{\\sn posrelv}{\\sv 2}}"},
        {false, "line", "\\shpbypara", "{\\sp{\\sn posrelv}{\\sv 3}}"},
        {false, "paragraph", "", ""},
    };
    for (const auto& relation : cases) {
        SCOPED_TRACE(relation.relation);
        ShapeText instance;
        ShapeText properties;
        // "margin" and "page" stand in the table once for each axis and the trace shows only the
        // name, so a failure is placed by the \shpbx or \shpby in its text.
        if (relation.horizontal) {
            horizontalAnchorKeyword(relation.relation, instance, properties);
        } else {
            verticalAnchorKeyword(relation.relation, instance, properties);
        }
        EXPECT_STREQ(instance.text(), relation.keyword);
        EXPECT_STREQ(properties.text(), relation.property);
    }
}

// The two axes share their codes: 1 for left or top, 2 for centre, 3 for right or bottom, 4 for
// inside and 5 for outside. A name of the other axis has no code, so "top" is empty horizontally,
// and "Center" fails on its capital.
TEST(ShapeAnchoring, AlignmentsGiveTheirCodes) {
    const struct {
        const char* align;
        const char* horizontal;
        const char* vertical;
    } cases[] = {
        {"center", "2", "2"},        {"right", "3", ""},         {"rightMargin", "3", ""},
        {"left", "1", ""},           {"leftMargin", "1", ""},    {"top", "", "1"},
        {"bottom", "", "3"},         {"bottomMargin", "", "3"},  {"inside", "4", "4"},
        {"insideMargin", "4", "4"},  {"outside", "5", "5"},      {"outsideMargin", "5", "5"},
        {"Center", "", ""},
    };
    for (const auto& align : cases) {
        SCOPED_TRACE(align.align);
        // A missing code becomes an empty string, so one comparison checks both the number and
        // whether there is one.
        const auto codeText = [](std::optional<std::int32_t> code) { return code ? std::to_string(*code) : ""; };
        EXPECT_EQ(codeText(horizontalAlignCode(align.align)), align.horizontal);
        EXPECT_EQ(codeText(verticalAlignCode(align.align)), align.vertical);
    }
}

// The numbers go in as left, top, right, bottom. The flag before them picks the form: 0 writes
// control words into the first buffer, 1 writes relLeft and its fellows into the second.
TEST(ShapeAnchoring, RectangleGoesToKeywordsOrGroupProperties) {
    ShapeText instance;
    ShapeText properties;
    shapeRectangleOutput(instance, properties, 0, -1440, 0, 720, 360);
    EXPECT_STREQ(instance.text(), "\\shpleft-1440\\shptop0\\shpright720\\shpbottom360");
    EXPECT_TRUE(properties.empty());
    instance.clear();
    shapeRectangleOutput(instance, properties, 1, 10, 20, 30, 40);
    EXPECT_TRUE(instance.empty());
    EXPECT_STREQ(properties.text(),
                 "{\\sp{\\sn relLeft}{\\sv 10}}{\\sp{\\sn relTop}{\\sv 20}}{\\sp{\\sn relRight}{\\sv 30}}"
                 "{\\sp{\\sn relBottom}{\\sv 40}}");
}

// An extent is in EMU, 635 to the twip: 914400 / 635 = 1440 and 457200 / 635 = 720. The rectangle
// starts at 5 on all sides to show that top and left are really set to 0.
TEST(ShapeAnchoring, ExtentSetsTheRectangleInTwips) {
    ShapeXmlSnippet extent(std::string("<wp:extent") + kShapeNamespaces + " cx=\"914400\" cy=\"457200\"/>");
    LongRect rectangle{5, 5, 5, 5};
    const DrawingSize size = drawingExtent(extent.root(), rectangle);
    EXPECT_EQ(size.width, 1440);
    EXPECT_EQ(size.height, 720);
    EXPECT_EQ(rectangle.top, 0);
    EXPECT_EQ(rectangle.left, 0);
    EXPECT_EQ(rectangle.bottom, 720);
    EXPECT_EQ(rectangle.right, 1440);

    // 600 EMU come to 0 twips and cy is absent, so the size is 0 by 0. The right side must still
    // be 1440 from the first call, not overwritten with the empty size.
    ShapeXmlSnippet empty(std::string("<wp:extent") + kShapeNamespaces + " cx=\"600\"/>");
    const DrawingSize nothing = drawingExtent(empty.root(), rectangle);  // below one twip
    EXPECT_EQ(nothing.width, 0);
    EXPECT_EQ(nothing.height, 0);
    EXPECT_EQ(rectangle.right, 1440);
}

// "1" and "true" count as set, "0" and "off" do not. An attribute that is not set writes no group
// at all, rather than one with the value 0.
TEST(ShapeAnchoring, LocksAndHiddenWriteOnlyTrueAttributes) {
    ShapeXmlSnippet locks(std::string("<a:graphicFrameLocks") + kShapeNamespaces +
                          " noChangeAspect=\"1\" noGrp=\"0\" noResize=\"true\" noSelect=\"off\"/>");
    ShapeText properties;
    frameLockProperties(locks.root(), properties);
    EXPECT_STREQ(properties.text(), "{\\sp{\\sn fLockAspectRatio}{\\sv 1}}{\\sp{\\sn fLockAdjustHandles}{\\sv 1}}");

    ShapeXmlSnippet hidden(std::string("<wp:docPr") + kShapeNamespaces + " id=\"1\" name=\"Picture 1\" hidden=\"1\"/>");
    ShapeXmlSnippet shown(std::string("<wp:docPr") + kShapeNamespaces + " id=\"1\" name=\"Picture 1\"/>");
    properties.clear();
    // The element without the attribute goes first, because the check for an empty buffer would
    // mean nothing after the hidden one has written to it.
    drawingPropertiesHidden(shown.root(), properties);
    EXPECT_TRUE(properties.empty());
    drawingPropertiesHidden(hidden.root(), properties);
    EXPECT_STREQ(properties.text(), "{\\sp{\\sn fHidden}{\\sv 1}}");
}
