/*
 * Runs style texts through translateVmlStyle and compares the two RTF texts it writes, the shape's
 * instance keywords and its property groups, along with the inline result, the anchor flags and
 * the rectangle. The translate helper gives each run fresh texts and gathers the results, so much
 * of the checking is tables of styles and expected output. Lengths come out in twips, twenty to
 * the point, and a page frame, when given, turns alignments into positions. Two smaller tests
 * cover the inline test and the recognition of VML elements.
 */
#include "picture/shapes/VmlStyle.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/picture/ShapeXmlSnippet.h"

namespace {

// One style and what it must give. With a groupFlag of 1 the sides are coordinates inside a group
// and go to relLeft and its fellows, not to the instance text.
struct StyleCase {
    const char* style;
    std::int16_t groupFlag;
    std::int16_t expectedInline;
    const char* expectedInstance;
    const char* expectedProperties;
};

// Everything one run yields; the anchors are the flags as the translator left them, not as they
// were passed in.
struct Translation {
    std::string instance;
    std::string properties;
    std::int16_t isInline;
    AnchorFlags anchors;
    LongRect rectangle;
};

// The rectangle starts at -1 on each side, so a 0 found there afterwards was written by the
// translator. The call stands before the return because it fills the texts, flags and rectangle
// that the result copies.
Translation translate(const char* style, std::int16_t groupFlag, AnchorFlags anchors = {},
                      const PageFrame* page = nullptr) {
    ShapeText instance;
    ShapeText properties;
    LongRect rectangle{-1, -1, -1, -1};
    const std::int16_t isInline = translateVmlStyle(style, instance, properties, anchors, rectangle, groupFlag, page);
    return {instance.text(), properties.text(), isInline, anchors, rectangle};
}

// Sample arithmetic: 100pt by 50pt gives \picw2000 and \pich1000, and a quarter turn scales them
// by 1000 / 2000 = 50 and 2000 / 1000 = 200 per cent. An angle is stored times 65536, with -90
// first brought to 270, hence 17694720. A positive z-index loses one, so 3 becomes 2, and the
// overlong number is held at 2147483647 before that. Wrap distances are in EMU, 12700 to the
// point: 9pt is 114300.
const StyleCase kStyleCases[] = {
    {"position:absolute;margin-left:0;margin-top:0;width:100pt;height:50pt;z-index:1", 0, 0,
     "\\shpleft0\\shptop0\\shpright2000\\shpbottom1000\\shpz0\\shpfblwtxt0\\shpbxcolumn\\shpbypara", ""},
    {"width:100pt;height:50pt", 0, 1, "\\pich1000\\picw2000\\wmetafile8", ""},
    {"z-index:-251658240", 0, 0, "\\shpz1\\shpfblwtxt1", "{\\sp{\\sn fBehindDocument}{\\sv 1}}"},
    {"z-index:3", 0, 0, "\\shpz2\\shpfblwtxt0", ""},
    // More than one digit counts whole; a value without digits is order 0, never a stray character.
    {"z-index:12", 0, 0, "\\shpz11\\shpfblwtxt0", ""},
    {"z-index:99999999999999999999", 0, 0, "\\shpz2147483646\\shpfblwtxt0", ""},
    {"z-index:auto", 0, 0, "\\shpz0\\shpfblwtxt0", ""},
    {"z-index:", 0, 0, "\\shpz0\\shpfblwtxt0", ""},
    {"z-index:-", 0, 0, "\\shpz0\\shpfblwtxt1", "{\\sp{\\sn fBehindDocument}{\\sv 1}}"},
    {"width:100pt;height:50pt;rotation:90", 0, 1, "\\pich1000\\picw2000\\picscalex50\\picscaley200\\wmetafile8",
     "{\\sp{\\sn rotation}{\\sv 5898240}}"},
    // Sides below one point have no scale to give: no division by zero, the scales are left out.
    {"width:10;height:0.5pt;rotation:90", 0, 1, "\\pich10\\picw10\\wmetafile8", "{\\sp{\\sn rotation}{\\sv 5898240}}"},
    {"width:0.5pt;height:10pt;rotation:90", 0, 1, "\\pich200\\picw10\\wmetafile8", "{\\sp{\\sn rotation}{\\sv 5898240}}"},
    {"rotation:-90;flip:y", 0, 0, "", "{\\sp{\\sn rotation}{\\sv 17694720}}{\\sp{\\sn fFlipV}{\\sv 1}}"},
    {"flip:x y", 0, 0, "", "{\\sp{\\sn fFlipH}{\\sv 1}}"},
    {"left:10;top:20;width:100;height:50", 1, 0, "\\shpbxcolumn\\shpbypara",
     "{\\sp{\\sn relLeft}{\\sv 10}}{\\sp{\\sn relTop}{\\sv 20}}{\\sp{\\sn relRight}{\\sv 110}}{\\sp{\\sn relBottom}{\\sv 70}}"},
    {"position:absolute;mso-wrap-distance-left:9pt;width:1pt;height:1pt", 0, 0,
     "\\shpleft180\\shptop0\\shpright200\\shpbottom20\\shpbxcolumn", "{\\sp{\\sn dxWrapDistLeft}{\\sv 114300}}"},
    {"position:absolute;margin-left:5pt;margin-top:5pt;width:10pt;height:10pt;mso-position-horizontal:center;"
     "mso-position-horizontal-relative:page;mso-position-vertical-relative:margin",
     0, 0, "\\shpleft100\\shptop100\\shpright300\\shpbottom300\\shpbymargin\\shpbxpage",
     "{\\sp{\\sn posh}{\\sv 2}}{\\sp{\\sn posrelh}{\\sv 1}}{\\sp{\\sn posrelv}{\\sv 0}}"},
    {"position:absolute;mso-position-vertical:top;mso-position-vertical-relative:line", 0, 0, "\\shpbypara",
     "{\\sp{\\sn posv}{\\sv 1}}{\\sp{\\sn posrelv}{\\sv 3}}"},
    {"position:absolute;mso-position-horizontal:absolute;mso-position-horizontal-relative:char", 0, 0, "\\shpbxcolumn",
     "{\\sp{\\sn posrelh}{\\sv 3}}"},
    {"mso-wrap-distance-left:1pt;mso-wrap-distance-right:2pt;mso-wrap-distance-top:3pt;mso-wrap-distance-bottom:4pt",
     // "left:" and "top:" are found at the end of the wrap distances: they place the shape.
     0, 0, "\\shpleft20\\shptop60\\shpright0\\shpbottom0\\shpbxcolumn\\shpbypara",
     "{\\sp{\\sn dxWrapDistLeft}{\\sv 12700}}{\\sp{\\sn dxWrapDistRight}{\\sv 25400}}"
     "{\\sp{\\sn dyWrapDistTop}{\\sv 38100}}{\\sp{\\sn dyWrapDistBottom}{\\sv 50800}}"},
    {"position:static;margin-left:2147483647;width:2147483647", 0, 1, "\\pich0\\picw2147483647\\wmetafile8\\shpbxcolumn", ""},
    {"", 0, 0, "", ""},
};

}  // namespace

TEST(VmlStyle, TranslatesStyleTexts) {
    for (const StyleCase& style : kStyleCases) {
        SCOPED_TRACE(style.style);
        // No page is passed, so alignments stay properties such as posh and are not worked into
        // the edges.
        const Translation translation = translate(style.style, style.groupFlag);
        EXPECT_EQ(translation.isInline, style.expectedInline);
        EXPECT_EQ(translation.instance, style.expectedInstance);
        EXPECT_EQ(translation.properties, style.expectedProperties);
    }
}

TEST(VmlStyle, FillsTheRectangleWithoutOverflow) {
    // -12pt is -240 twips; the right edge is -240 + 2000 = 1760 and the bottom edge 60 + 1000 =
    // 1060.
    const Translation shape = translate("position:absolute;margin-left:-12pt;margin-top:3pt;width:100pt;height:50pt", 0);
    EXPECT_EQ(shape.rectangle.left, -240);
    EXPECT_EQ(shape.rectangle.top, 60);
    EXPECT_EQ(shape.rectangle.right, 1760);
    EXPECT_EQ(shape.rectangle.bottom, 1060);

    const Translation empty = translate("position:absolute;margin-left:10pt", 0);
    EXPECT_EQ(empty.rectangle.right, 0);  // no width: no right edge
    EXPECT_EQ(empty.rectangle.bottom, 0);

    // Left plus width does not fit in 32 bits, so the right edge stops at the largest value
    // instead of wrapping round to a negative one.
    const Translation huge = translate("position:absolute;margin-left:2147483647;width:2147483647", 0);
    EXPECT_EQ(huge.rectangle.right, INT32_MAX);
}

// With the page of the shape's section, a floating shape aligned against the page or the text area gets
// its place as numbers from the page's edge, with the page as its relation and no alignment beside
// them; a share of the area gives its width or height. Other relations, groups and inline shapes keep
// what the style says.
TEST(VmlStyle, PlacesShapesAlignedAgainstThePage) {
    // In twips: 11906 wide and 16838 high, with a top margin of 1417, a left margin of 1701 and
    // 1134 at the right and the bottom. The text area is therefore 9071 wide.
    const PageFrame page{11906, 16838, 1417, 1134, 1701, 1134};
    const std::string box = "position:absolute;margin-left:10pt;margin-top:5pt;width:150pt;height:40pt;";
    // The box is 3000 by 800. First case: centring gives 1701 + (9071 - 3000) / 2 = 4736, and the
    // bottom edge is 16838 - 1134 = 15704, so the top is 14904. Second: shares count in
    // thousandths, so 500 of 9071 is 4535 and the left edge 11906 - 4535 = 7371. Third: 250 of
    // 16838 is 4209, and the 5pt offset counts from the top margin, 1417 + 100 = 1517, which puts
    // the bottom at 5726.
    const struct {
        const char* what;
        std::string style;
        std::int16_t groupFlag;
        const char* instance;
        const char* properties;
    } cases[] = {
        {"bottom of the text area, centred in it",
         box + "mso-position-horizontal:center;mso-position-horizontal-relative:margin;mso-position-vertical:bottom;"
               "mso-position-vertical-relative:margin",
         0, "\\shpleft4736\\shptop14904\\shpright7736\\shpbottom15704\\shpbypage\\shpbxpage",
         "{\\sp{\\sn posrelh}{\\sv 1}}{\\sp{\\sn posrelv}{\\sv 1}}"},
        {"right of the page, half the text area wide, centred down the page",
         box + "mso-width-percent:500;mso-width-relative:margin;mso-position-horizontal:right;"
               "mso-position-horizontal-relative:page;mso-position-vertical:center;mso-position-vertical-relative:page",
         0, "\\shpleft7371\\shptop8019\\shpright11906\\shpbottom8819\\shpbypage\\shpbxpage",
         "{\\sp{\\sn posrelh}{\\sv 1}}{\\sp{\\sn posrelv}{\\sv 1}}"},
        {"an offset in the text area, a share of the page's height",
         box + "mso-height-percent:250;mso-height-relative:page;mso-position-vertical-relative:margin", 0,
         "\\shpleft200\\shptop1517\\shpright3200\\shpbottom5726\\shpbypage\\shpbxcolumn",
         "{\\sp{\\sn posrelv}{\\sv 1}}"},
        {"against the paragraph: the alignment is the reader's",
         box + "mso-position-vertical:bottom;mso-position-vertical-relative:text", 0,
         "\\shpleft200\\shptop100\\shpright3200\\shpbottom900\\shpbxcolumn\\shpbypara",
         "{\\sp{\\sn posv}{\\sv 3}}"},
        {"inside a group", "left:0;top:0;width:100;height:50;mso-position-vertical:bottom;mso-position-vertical-relative:page",
         1, "\\shpbxcolumn\\shpbypage",
         "{\\sp{\\sn relLeft}{\\sv 0}}{\\sp{\\sn relTop}{\\sv 0}}{\\sp{\\sn relRight}{\\sv 100}}"
         "{\\sp{\\sn relBottom}{\\sv 50}}{\\sp{\\sn posv}{\\sv 3}}{\\sp{\\sn posrelv}{\\sv 1}}"},
        {"a share of 0 and a negative one give no size",
         box + "mso-width-percent:0;mso-width-relative:page;mso-height-percent:-40;mso-height-relative:page", 0,
         "\\shpleft200\\shptop100\\shpright3200\\shpbottom900\\shpbxcolumn\\shpbypara", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(translate(c.style.c_str(), c.groupFlag, {}, &page).instance, c.instance) << c.what;
        EXPECT_EQ(translate(c.style.c_str(), c.groupFlag, {}, &page).properties, c.properties) << c.what;
    }
    // Without the page, the alignment is left to the reader.
    const Translation unplaced = translate(cases[0].style.c_str(), 0);
    // The offsets of 10pt and 5pt now place the shape, while centre and bottom go out as posh 2
    // and posv 3, both with relation 0 for the margin.
    EXPECT_EQ(unplaced.instance, "\\shpleft200\\shptop100\\shpright3200\\shpbottom900\\shpbymargin\\shpbxmargin");
    EXPECT_EQ(unplaced.properties,
              "{\\sp{\\sn posh}{\\sv 2}}{\\sp{\\sn posrelh}{\\sv 0}}{\\sp{\\sn posv}{\\sv 3}}{\\sp{\\sn posrelv}{\\sv 0}}");
}

TEST(VmlStyle, SetsAndClearsTheAnchorFlags) {
    // A relation or an alignment on an axis sets that axis's flag. Where an alignment names no
    // relation, the set flag brings out the default keyword, \shpbxcolumn for the horizontal axis.
    const Translation relative = translate("position:absolute;mso-position-vertical-relative:page", 0);
    EXPECT_EQ(relative.anchors.vertical, 1);
    EXPECT_EQ(relative.anchors.horizontal, 0);
    EXPECT_EQ(relative.instance, "\\shpbypage");

    const Translation aligned = translate("position:absolute;mso-position-horizontal:right", 0);
    EXPECT_EQ(aligned.anchors.horizontal, 1);
    EXPECT_EQ(aligned.instance, "\\shpbxcolumn");

    // A flag the walker set earlier asks for the default keyword and stays set.
    const Translation earlier = translate("width:1pt;height:1pt", 0, AnchorFlags{0, 1});
    // AnchorFlags lists the vertical flag first, so {0, 1} arrives with only the horizontal one
    // set.
    EXPECT_EQ(earlier.anchors.horizontal, 1);
    EXPECT_EQ(earlier.anchors.vertical, 0);
    EXPECT_EQ(earlier.instance, "\\pich20\\picw20\\wmetafile8\\shpbxcolumn");
}

TEST(VmlStyle, InlineTestLooksForBareWords) {
    // A style is inline when it says position:static, or when it has both width and height and
    // none of the placing words. A word counts wherever it stands in the text, so the top in
    // v-text-anchor:top is enough to make the answer 0.
    const struct {
        const char* style;
        std::int16_t expected;
    } cases[] = {
        {"position:static;z-index:1", 1},
        {"width:10pt;height:10pt", 1},
        {"width:10pt;height:10pt;v-text-anchor:top", 0},
        {"width:10pt;height:10pt;margin-left:1pt", 0},
        {"width:10pt;height:10pt;mso-position-horizontal:center", 0},
        {"width:10pt", 0},
        {"", 0},
    };
    for (const auto& style : cases) {
        SCOPED_TRACE(style.style);
        EXPECT_EQ(isInlineVmlStyle(style.style), style.expected);
    }
    EXPECT_EQ(isInlineVmlStyle(nullptr), 0);
}

TEST(VmlStyle, TellsVmlShapesByTheirNamespace) {
    ShapeXmlSnippet pict(std::string("<w:pict") + kShapeNamespaces +
                         "><v:rect id=\"r\"><v:textbox><w:txbxContent><w:p/></w:txbxContent></v:textbox></v:rect>"
                         "<x:rect xmlns:x=\"urn:other\"/></w:pict>");
    // These nodes belong to the document that pict frees, so they are valid only while it lives.
    xmlNode* rect = xmlFirstElementChild(pict.root());
    xmlNode* textbox = xmlFirstElementChild(rect);
    EXPECT_EQ(vmlNodeKind(rect), 1);
    // The VML namespace alone is not enough: a textbox carries it but is no shape.
    EXPECT_EQ(vmlNodeKind(textbox), 0);
    EXPECT_EQ(vmlNodeKind(xmlNextElementSibling(rect)), 0);  // another namespace
    EXPECT_EQ(vmlNodeKind(pict.root()), 0);                   // w:pict, not v:pict
}
