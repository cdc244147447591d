// The walk over picture containers: which containers become plain pictures and which become RTF shape
// text, and where the picture bytes and sizes come from.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "model/CPicture.h"
#include "model/records/PictureOwnership.h"
#include "picture/PictureDetection.h"
#include "picture/containers/PictureContainerWalk.h"
#include "picture/containers/PictureFromContainer.h"
#include "picture/containers/TextBoxNames.h"
#include "picture/shapes/ShapePlacement.h"
#include "tests/picture/ContainerTestSupport.h"
#include "tests/picture/SameRect.h"

namespace {

using containertest::base64Of;
using containertest::bytesOf;
using containertest::Container;
using containertest::FolderPackage;
using picturefixtures::Bytes;
using picturetest::sameRect;

// Releases the picture through disposePicture, also when an ASSERT leaves the test early.
struct PictureRelease {
    void operator()(CPicture* picture) const { disposePicture(picture); }
};
using Picture = std::unique_ptr<CPicture, PictureRelease>;

// The container's text boxes are named as the importer names a document's.
Picture walk(const Container& container, CRelationshipsTable* package = nullptr, const PageFrame* page = nullptr) {
    // The names have to be collected before the walk, which is given their address and looks up
    // the boxes of this same container. The table ends with this function, so it serves a single
    // walk.
    TextBoxNames names;
    names.collect(container.element(), {});
    // Callers mostly pass a temporary Container, whose document is freed at the end of their
    // statement. What a test checks later therefore has to be held by the returned picture, not by
    // the XML.
    return Picture(newPictureFromContainer(container.element(), package, page, &names));
}

// The length comes from fRtfLength, so no terminator is relied on. A picture without shape text
// gives an empty string, which lets a failed search print cleanly instead of reading through null.
std::string shapeText(const CPicture& picture) {
    return picture.fRtfData == nullptr ? ""
                                       : std::string(reinterpret_cast<const char*>(picture.fRtfData),
                                                     static_cast<std::size_t>(picture.fRtfLength));
}

// The natural size detection gives the bytes, as {0, 0, height, width}.
LongRect measured(const Bytes& bytes) {
    // Detection works on a copy in a block of the memory layer, because picture operations may
    // replace the block they are given and the expected bytes must stay as they are for later
    // comparisons.
    auto* copy = static_cast<std::uint8_t*>(allocMemory(static_cast<std::int32_t>(bytes.size())));
    std::copy(bytes.begin(), bytes.end(), copy);
    std::int32_t length = static_cast<std::int32_t>(bytes.size());
    PictureInfo info;
    clearPictureInfo(info);
    detectPictureType(copy, length, info);
    freeMemory(copy);
    return LongRect{0, 0, info.height, info.width};
}

// The embed value is a relationship id: it finds bytes when the FolderPackage handed to the walk
// was built with the same id.
std::string blipGraphic(const std::string& embed) {
    return "<a:graphic><a:graphicData uri=\"http://schemas.openxmlformats.org/drawingml/2006/picture\">"
           "<pic:pic><pic:nvPicPr/><pic:blipFill><a:blip r:embed=\"" +
           embed + "\"/></pic:blipFill></pic:pic></a:graphicData></a:graphic>";
}

// The id 7 and the name \"Picture 7\" differ on purpose for the checks: the picture's name comes
// from the id. The graphic is put in as given, so the same frame serves pictures and text boxes.
std::string inlineDrawing(const std::string& graphic) {
    return "<w:drawing><wp:inline><wp:extent cx=\"1270000\" cy=\"635000\"/><wp:docPr id=\"7\" name=\"Picture 7\"/>" +
           graphic + "</wp:inline></w:drawing>";
}

// At 635 EMU to the twip, the offsets 635000 and 317500 are 1000 and 500 twips and the extent is
// 2000 by 1000. The shape's rectangle is therefore left 1000, top 500, right 3000, bottom 1500.
std::string anchoredDrawing(const std::string& graphic, const std::string& attributes = "") {
    return "<w:drawing><wp:anchor distT=\"0\" distB=\"0\" distL=\"114300\" distR=\"114300\" simplePos=\"0\" "
           "relativeHeight=\"1\" behindDoc=\"0\" locked=\"0\" layoutInCell=\"1\" allowOverlap=\"1\"" +
           attributes +
           "><wp:simplePos x=\"0\" y=\"0\"/>"
           "<wp:positionH relativeFrom=\"column\"><wp:posOffset>635000</wp:posOffset></wp:positionH>"
           "<wp:positionV relativeFrom=\"paragraph\"><wp:posOffset>317500</wp:posOffset></wp:positionV>"
           "<wp:extent cx=\"1270000\" cy=\"635000\"/><wp:wrapSquare wrapText=\"bothSides\"/>"
           "<wp:docPr id=\"5\" name=\"Picture 5\"/>" +
           graphic + "</wp:anchor></w:drawing>";
}

// Follows the plain path from end to end: the blip's id leads through the relationships to the
// media part, its bytes land in fPicData, and the drawing's extent, not the image, decides the
// frame.
TEST(PictureContainerWalk, InlineDrawingIsAPlainPictureFramedByItsExtent) {
    const Bytes png = picturefixtures::pngPicture(40, 20);
    FolderPackage package({{"rId4", png}});
    const Picture picture = walk(Container(inlineDrawing(blipGraphic("rId4"))), package.relationships());

    EXPECT_STREQ(picture->getName(), "7");
    // A zero flag together with absent shape text is what marks a plain picture; the anchored
    // drawing below has the flag at 1 and a text.
    EXPECT_EQ(picture->fFlag, 0);
    EXPECT_EQ(picture->fRtfData, nullptr);
    EXPECT_EQ(picture->fType, picturetype::kPng);
    EXPECT_EQ(bytesOf(picture->fPicData, picture->fPicLength), png);
    // 1270000 EMU wide and 635000 high: 2000 by 1000 twips.
    EXPECT_TRUE(sameRect(picture->fRect, LongRect{0, 0, 1000, 2000}));
    // The original rectangle keeps the size detected from the bytes, apart from fRect, so the
    // scaling between the two is not lost.
    EXPECT_TRUE(sameRect(picture->fOriginalRect, measured(png)));
}

TEST(PictureContainerWalk, AnchoredDrawingIsAShapeWithItsPicture) {
    const Bytes png = picturefixtures::pngPicture(40, 20);
    FolderPackage package({{"rId4", png}});
    const Picture picture = walk(Container(anchoredDrawing(blipGraphic("rId4"))), package.relationships());

    EXPECT_EQ(picture->fFlag, 1);
    const std::string text = shapeText(*picture);
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test: the shape must open the text, with the docPr id 5 as its shape id.
    EXPECT_EQ(text.rfind("{\\shp{\\*\\shpinst\\shplid5\\shpfhdr0", 0), 0u) << text;
    // The pib value is empty in the text because the bytes travel separately in fPicData. The
    // sides are in twips while the wrap distance stays in EMU, 114300 as the anchor gives it.
    for (const char* piece : {"\\shpwr2", "\\shpwrk0", "\\shpleft1000", "\\shptop500", "\\shpright3000",
                              "\\shpbottom1500", "{\\sp{\\sn pib}{\\sv }}", "{\\sp{\\sn shapeType}{\\sv 75}}",
                              "{\\sp{\\sn fAllowOverlap}{\\sv 1}}", "{\\sp{\\sn dxWrapDistLeft}{\\sv 114300}}"})
        EXPECT_NE(text.find(piece), std::string::npos) << piece << " in " << text;
    // The \\shp group and the \\shpinst group inside it must both be closed, or whatever follows
    // the shape in the document would fall into it.
    EXPECT_EQ(text.substr(text.size() - 2), "}}");
    EXPECT_EQ(picture->fType, picturetype::kPng);
    EXPECT_EQ(bytesOf(picture->fPicData, picture->fPicLength), png);
}

// A drawing's text box aligned against the page of its section: the alignment and a width given as a
// share of the text area become its rectangle, measured from the page's edge; a box that grows with its
// text says so. A simple position is the place itself.
TEST(PictureContainerWalk, DrawingTextBoxIsPlacedOnThePage) {
    // The frame is in twips. With the text area starting at 1701 and 1134 kept free on the right,
    // 11906 - 1701 - 1134 leaves the 9071 that the width share is taken from.
    const PageFrame page{11906, 16838, 1417, 1134, 1701, 1134};
    // The parts that vary go where the schema has them: positions ahead of the extent, the
    // relative size after the graphic, and the body properties beside the text box content.
    const auto box = [](const std::string& positions, const std::string& extra, const std::string& body) {
        return "<w:drawing><wp:anchor simplePos=\"0\" behindDoc=\"0\" allowOverlap=\"1\">" + positions +
               "<wp:extent cx=\"1270000\" cy=\"508000\"/><wp:wrapNone/><wp:docPr id=\"6\" name=\"Box 6\"/>"
               "<a:graphic><a:graphicData uri=\"http://schemas.microsoft.com/office/word/2010/wordprocessingShape\">"
               "<wps:wsp><wps:txbx><w:txbxContent><w:p/></w:txbxContent></wps:txbx>" + body +
               "</wps:wsp></a:graphicData></a:graphic>" + extra + "</wp:anchor></w:drawing>";
    };
    // The vertical alignment is against the page, not the margin: the extent's 508000 EMU are 800
    // twips, so the bottom edge lies at 16838 and the top at 16038.
    const std::string topRight =
        "<wp:positionH relativeFrom=\"margin\"><wp:align>right</wp:align></wp:positionH>"
        "<wp:positionV relativeFrom=\"page\"><wp:align>bottom</wp:align></wp:positionV>";
    // The share is in thousandths of a percent, so 30000 is 30%. It replaces the 2000 twips of the
    // extent, but only where the page is known.
    const std::string share =
        "<wp14:sizeRelH relativeFrom=\"margin\"><wp14:pctWidth>30000</wp14:pctWidth></wp14:sizeRelH>";
    const std::string text = shapeText(*walk(Container(box(topRight, share, "<wps:bodyPr><a:spAutoFit/></wps:bodyPr>")), nullptr, &page));
    // 30% of the 9071-twip text area is 2721 wide, at its right edge: 1701 + 9071 - 2721.
    EXPECT_NE(text.find("\\shpbxpage\\shpbypage\\shpleft8051\\shptop16038\\shpright10772\\shpbottom16838"),
              std::string::npos) << text;
    // Both sides are now measured from the page, so the relative-to properties have to say page
    // too, although the horizontal alignment was given against the margin.
    EXPECT_NE(text.find("{\\sp{\\sn posrelh}{\\sv 1}}{\\sp{\\sn posrelv}{\\sv 1}}"), std::string::npos) << text;
    EXPECT_NE(text.find("{\\sp{\\sn fFitShapeToText}{\\sv 1}}"), std::string::npos) << text;
    // No trace of the alignment may remain: a reader that finds posh or posv would align the box
    // again and disregard the rectangle just worked out.
    for (const char* left : {"posh", "posv", "shpbxmargin"}) EXPECT_EQ(text.find(left), std::string::npos) << left;

    // Without the page the alignments are the reader's, the box its own size; a fixed box does not grow.
    const std::string unplaced = shapeText(*walk(Container(box(topRight, share, "<wps:bodyPr/>"))));
    // The width share is dropped along with the placing: the box keeps its extent of 2000 by 800
    // twips and starts at 0, as there is no page to measure from.
    EXPECT_NE(unplaced.find("\\shpbxmargin\\shpbypage\\shpleft0\\shptop0\\shpright2000\\shpbottom800"),
              std::string::npos) << unplaced;
    // The value 3 is right alignment, handed on for the reader to resolve against the margin.
    EXPECT_NE(unplaced.find("{\\sp{\\sn posh}{\\sv 3}}"), std::string::npos) << unplaced;
    EXPECT_EQ(unplaced.find("fFitShapeToText"), std::string::npos) << unplaced;

    // With simplePos set to 1, the point 635000, 1270000 gives left 1000 and top 2000. The
    // alignments of topRight are still in the anchor and a page is passed, so the test shows that
    // the simple position wins over both.
    const std::string simple = shapeText(*walk(
        Container("<w:drawing><wp:anchor simplePos=\"1\"><wp:simplePos x=\"635000\" y=\"1270000\"/>" +
                  topRight.substr(0) +
                  "<wp:extent cx=\"1270000\" cy=\"508000\"/><wp:docPr id=\"6\"/><a:graphic><a:graphicData uri=\"x\">"
                  "<wps:wsp><wps:txbx><w:txbxContent/></wps:txbx></wps:wsp></a:graphicData></a:graphic></wp:anchor></w:drawing>"),
        nullptr, &page));
    EXPECT_NE(simple.find("\\shpleft1000\\shptop2000\\shpright3000\\shpbottom2800"), std::string::npos) << simple;
}

TEST(PictureContainerWalk, AnchorInAHeaderIsMarkedSo) {
    FolderPackage package({{"rId4", picturefixtures::pngPicture(4, 4)}});
    // The same anchor as in the body, with w:hdr as the root: the story the container stands in
    // decides \\shpfhdr, not anything in the drawing.
    const Picture picture = walk(Container(anchoredDrawing(blipGraphic("rId4")), true), package.relationships());
    EXPECT_NE(shapeText(*picture).find("\\shplid5\\shpfhdr1"), std::string::npos) << shapeText(*picture);
}

TEST(PictureContainerWalk, AnchoredChartLeavesNoShapeAndNoBytes) {
    // The chart has no blip and no package is passed, so there is nothing to show. The shape begun
    // for the anchor must be taken back, flag included, while the name from the docPr id stays.
    const Picture picture = walk(Container(anchoredDrawing(
        "<a:graphic><a:graphicData uri=\"http://schemas.openxmlformats.org/drawingml/2006/chart\">"
        "<c:chart xmlns:c=\"http://schemas.openxmlformats.org/drawingml/2006/chart\" r:id=\"rId9\"/>"
        "</a:graphicData></a:graphic>")));
    EXPECT_EQ(picture->fRtfData, nullptr);
    EXPECT_EQ(picture->fPicData, nullptr);
    EXPECT_EQ(picture->fFlag, 0);
    EXPECT_STREQ(picture->getName(), "5");
}

TEST(PictureContainerWalk, TwoBlipsGiveTwoPictureValues) {
    // The two pictures differ in size, so their bytes tell which of them ended up in the object.
    FolderPackage package({{"rId4", picturefixtures::pngPicture(4, 4)}, {"rId5", picturefixtures::pngPicture(8, 8)}});
    const Picture picture = walk(
        Container(anchoredDrawing("<a:graphic><a:graphicData uri=\"http://schemas.openxmlformats.org/drawingml/2006/"
                                  "picture\"><pic:pic><pic:blipFill><a:blip r:embed=\"rId4\"/><a:blip "
                                  "r:embed=\"rId5\"/></pic:blipFill></pic:pic></a:graphicData></a:graphic>")),
        package.relationships());
    const std::string text = shapeText(*picture);
    const std::string pib = "{\\sp{\\sn pib}{\\sv }}";
    const std::size_t first = text.find(pib);
    ASSERT_NE(first, std::string::npos);
    // Starting one past the first match finds a second pib property. There are two in the text but
    // room for a single picture's bytes in the object.
    EXPECT_NE(text.find(pib, first + 1), std::string::npos);
    // The last blip read gives the bytes.
    EXPECT_EQ(bytesOf(picture->fPicData, picture->fPicLength), picturefixtures::pngPicture(8, 8));
}

TEST(PictureContainerWalk, InlineVmlPictureIsAPlainPictureNamedByItsShape) {
    const Bytes jpeg = picturefixtures::jpegPicture(30, 10);
    FolderPackage package({{"rId8", jpeg}});
    // The shapetype ahead of the shape also has an id, yet the name is the shape's. The style's
    // points count 20 twips each: 90pt by 30pt becomes 1800 by 600, and the rectangle holds the
    // height before the width.
    const Picture picture = walk(
        Container("<w:pict><v:shapetype id=\"_x0000_t75\"/><v:shape id=\"_x0000_i1025\" type=\"#_x0000_t75\" "
                  "style=\"width:90pt;height:30pt\"><v:imagedata r:id=\"rId8\" o:title=\"\"/></v:shape></w:pict>"),
        package.relationships());
    EXPECT_STREQ(picture->getName(), "_x0000_i1025");
    EXPECT_EQ(picture->fFlag, 0);
    EXPECT_EQ(picture->fRtfData, nullptr);
    EXPECT_EQ(picture->fType, picturetype::kJpeg);
    EXPECT_EQ(bytesOf(picture->fPicData, picture->fPicLength), jpeg);
    EXPECT_TRUE(sameRect(picture->fRect, LongRect{0, 0, 600, 1800}));
}

TEST(PictureContainerWalk, Word2003BinDataPictureReachesTheObject) {
    const Bytes png = picturefixtures::pngPicture(12, 6);
    // No package is needed here: the imagedata's src equals the w:name of the binData element,
    // whose base64 text holds the picture itself.
    const Picture picture = walk(Container(
        "<w:pict><w:binData w:name=\"wordml://02000001.png\">" + base64Of(png) +
        "</w:binData><v:shape id=\"_x0000_i1025\" type=\"#_x0000_t75\" style=\"width:9pt;height:4.5pt\">"
        "<v:imagedata src=\"wordml://02000001.png\"/></v:shape></w:pict>"));
    EXPECT_STREQ(picture->getName(), "_x0000_i1025");
    EXPECT_EQ(picture->fFlag, 0);
    EXPECT_EQ(picture->fType, picturetype::kPng);
    EXPECT_EQ(bytesOf(picture->fPicData, picture->fPicLength), png);
}

TEST(PictureContainerWalk, FloatingRectangleIsAShapeWithDefaultWrap) {
    const Picture picture = walk(Container(
        "<w:pict><v:rect id=\"_x0000_s1030\" style=\"position:absolute;margin-left:10pt;margin-top:5pt;"
        "width:100pt;height:50pt;z-index:1\" fillcolor=\"red\"/></w:pict>"));
    EXPECT_EQ(picture->fFlag, 1);
    const std::string text = shapeText(*picture);
    // The shape id 1030 is the number at the end of the element's id _x0000_s1030.
    EXPECT_EQ(text.rfind("{\\shp{\\*\\shpinst\\shplid1030\\shpfhdr0", 0), 0u) << text;
    for (const char* piece : {"{\\sp{\\sn shapeType}{\\sv 1}}", "\\shpwr3", "\\shpwrk0"})
        EXPECT_NE(text.find(piece), std::string::npos) << piece << " in " << text;
    // A fill colour is no picture, so the shape goes out without bytes.
    EXPECT_EQ(picture->fPicData, nullptr);
}

// A shape or group that its style does not place absolutely stands in the line of text: written as a
// floating shape it keeps that line to itself, where one placed absolutely lets the text run through
// it. A wrap element of its own holds for either, a group's as much as a shape's.
TEST(PictureContainerWalk, AShapeOrGroupKeepsItsWrap) {
    // The two styles differ in the position property. The one in the line does name positions,
    // relative to character and line, but these do not place a shape absolutely.
    const std::string absolute = "position:absolute;margin-left:10pt;width:100pt;height:50pt;z-index:1";
    const std::string inLine = "width:100pt;height:50pt;mso-position-horizontal-relative:char;mso-position-vertical-relative:line";
    const std::string square = "<w10:wrap type=\"square\"/>";
    // A text box in the line is written in place, not as a shape (InLineTextBoxIsItsMarkerAlone): the
    // shapes in the line here are plain rectangles.
    const auto textBox = [](const std::string& style, const std::string& wrap) {
        // Goes by the exact text \"position:absolute\", which inLine does not contain. A style in
        // the line gives a rectangle, because a text box there would become a bare marker with no
        // \\shpwr to check.
        if (style.find("position:absolute") == std::string::npos)
            return "<v:rect id=\"_x0000_s2050\" style=\"" + style + "\">" + wrap + "</v:rect>";
        return "<v:shape id=\"_x0000_s2050\" style=\"" + style +
               "\"><v:textbox><w:txbxContent><w:p/></w:txbxContent></v:textbox>" + wrap + "</v:shape>";
    };
    // The member fills the group's coordinate space and is itself placed absolutely without a
    // wrap. Any other wrap in the result can therefore come only from the group's style or its own
    // wrap element.
    const auto group = [&textBox](const std::string& style, const std::string& wrap) {
        return "<v:group id=\"_x0000_s2060\" style=\"" + style + "\" coordsize=\"2000,1000\">" +
               textBox("position:absolute;left:0;top:0;width:2000;height:1000", "") + wrap + "</v:group>";
    };
    const struct {
        const char* what;
        std::string element;
        const char* expected;
    } cases[] = {
        {"a shape placed absolutely, no wrap", textBox(absolute, ""), "\\shpwr3"},
        {"a shape in the line, no wrap", textBox(inLine, ""), "\\shpwr1"},
        {"a shape in the line, its own wrap", textBox(inLine, square), "\\shpwr2"},
        {"a group placed absolutely, no wrap", group(absolute, ""), "\\shpwr3"},
        {"a group placed absolutely, its own wrap", group(absolute, square), "\\shpwr2"},
        {"a group in the line, no wrap", group(inLine, ""), "\\shpwr1"},
    };
    for (const auto& c : cases) {
        const Picture picture = walk(Container("<w:pict>" + c.element + "</w:pict>"));
        ASSERT_EQ(picture->fFlag, 1) << c.what;
        const std::string text = shapeText(*picture);
        EXPECT_NE(text.find(c.expected), std::string::npos) << c.what << ": " << text;
        // The other wraps must be absent as well. In a group in the line, for example, the
        // absolutely placed member would bring \\shpwr3 if it wrote a wrap of its own beside the
        // group's \\shpwr1.
        for (const char* other : {"\\shpwr1", "\\shpwr2", "\\shpwr3"}) {
            if (std::string_view(other) == c.expected) continue;
            EXPECT_EQ(text.find(other), std::string::npos) << c.what << ": " << text;
        }
    }
}

TEST(PictureContainerWalk, GroupHoldsItsMembersAsShapes) {
    const Picture picture = walk(Container(
        "<w:pict><v:group id=\"_x0000_s1040\" style=\"position:absolute;margin-left:0;margin-top:0;width:200pt;"
        "height:100pt;z-index:2\" coordorigin=\"0,0\" coordsize=\"4000,2000\">"
        "<v:rect id=\"_x0000_s1041\" style=\"position:absolute;left:0;top:0;width:2000;height:1000\"/>"
        "<v:oval id=\"_x0000_s1042\" style=\"position:absolute;left:2000;top:1000;width:2000;height:1000\"/>"
        "</v:group></w:pict>"));
    EXPECT_STREQ(picture->getName(), "_x0000_s1040");
    const std::string text = shapeText(*picture);
    EXPECT_EQ(text.rfind("{\\shpgrp{\\*\\shpinst", 0), 0u) << text;
    // Both members carry 1040, the number of the group's id, not their own 1041 and 1042. The
    // second search starts after the first match, so it proves there are two members.
    const std::size_t rect = text.find("{\\shp{\\*\\shpinst\\shplid1040");
    ASSERT_NE(rect, std::string::npos) << text;
    EXPECT_NE(text.find("{\\shp{\\*\\shpinst\\shplid1040", rect + 1), std::string::npos) << text;
    // Shape type 3 is the ellipse, which the v:oval becomes.
    EXPECT_NE(text.find("{\\sp{\\sn shapeType}{\\sv 3}}"), std::string::npos) << text;
    EXPECT_NE(text.find("relLeft"), std::string::npos) << text;
    // The last member closes its two groups, then the shape group closes its own two.
    EXPECT_EQ(text.substr(text.size() - 4), "}}}}");
}

// The style has no size, so the box comes from the points: 10pt,10pt and 20pt,30pt are 200,200 and
// 400,600 in twips. Taking the box's corner off each leaves the vertices (0,0) and (200,400).
TEST(PictureContainerWalk, PolylineVerticesLieRelativeToTheirBox) {
    const Picture picture = walk(Container(
        "<w:pict><v:polyline id=\"_x0000_s1050\" style=\"position:absolute;z-index:3\" "
        "points=\"10pt,10pt,20pt,30pt\"/></w:pict>"));
    const std::string text = shapeText(*picture);
    EXPECT_NE(text.find("{\\sp{\\sn pVerticies}{\\sv 8;2;(0,0);(200,400)}}"), std::string::npos) << text;
    EXPECT_NE(text.find("\\shpleft200\\shptop200\\shpright400\\shpbottom600"), std::string::npos) << text;
}

TEST(PictureContainerWalk, TextBoxLeavesItsMarkerAndLink) {
    const Picture picture = walk(Container(
        "<w:pict><v:shape id=\"Box1\" type=\"#_x0000_t202\" style=\"position:absolute;width:100pt;height:50pt;"
        "z-index:4\"><v:textbox style=\"mso-next-textbox:#Box2\"><w:txbxContent/></v:textbox></v:shape></w:pict>"));
    const std::string text = shapeText(*picture);
    // The search stops before the value of lTxid, so the number itself is left open.
    EXPECT_NE(text.find("{\\sp{\\sn lTxid}{\\sv "), std::string::npos) << text;
    // The box's id Box1 stands between the two halves of the marker, which is how the box's
    // paragraphs find their place later.
    EXPECT_NE(text.find(" UUTT8SSBox1VV9WW"), std::string::npos) << text;
    EXPECT_NE(text.find("{\\sp{\\sn shapeType}{\\sv 202}}"), std::string::npos) << text;
}

// A text box without a position of its own flows with the text: its shape text is the marker alone, and
// the writers put the box's paragraphs there. Placed boxes, groups and containers of several shapes stay
// drawings.
TEST(PictureContainerWalk, InLineTextBoxIsItsMarkerAlone) {
    const auto box = [](const std::string& style) {
        return "<v:shape id=\"_x0000_s2050\" style=\"" + style +
               "\"><v:textbox style=\"mso-fit-shape-to-text:t\"><w:txbxContent><w:p/></w:txbxContent></v:textbox>"
               "</v:shape>";
    };
    // The word absolute appears twice here, but in the mso-position properties, which do not take
    // the box out of the line. Only a plain position property does, as the prefixed cases below
    // show.
    const std::string inLine =
        "width:451.5pt;height:210pt;mso-position-horizontal:absolute;mso-position-horizontal-relative:char;"
        "mso-position-vertical:absolute;mso-position-vertical-relative:line";
    // One plain box is needed for the marker alone: a shapetype beside it is a definition and does
    // not count, whereas a second shape or an enclosing group does.
    const struct {
        const char* what;
        std::string container;
        bool alone;
    } cases[] = {
        {"a box positioned only against its character and line", "<w:pict>" + box(inLine) + "</w:pict>", true},
        {"a box without a style", "<w:pict><v:shapetype id=\"_x0000_t202\"/>" + box("") + "</w:pict>", true},
        {"an object's box", "<w:object>" + box("width:10pt;height:10pt") + "</w:object>", true},
        {"a box placed absolutely", "<w:pict>" + box("position:absolute;" + inLine) + "</w:pict>", false},
        {"a box placed relatively", "<w:pict>" + box("position:relative;" + inLine) + "</w:pict>", false},
        {"a box beside another shape", "<w:pict>" + box(inLine) + "<v:rect id=\"r\" style=\"width:9pt\"/></w:pict>", false},
        {"a box in a group", "<w:pict><v:group id=\"g\" style=\"width:9pt;height:9pt\">" + box(inLine) + "</v:group></w:pict>",
         false},
    };
    for (const auto& c : cases) {
        const Picture picture = walk(Container(c.container));
        const std::string text = shapeText(*picture);
        if (c.alone) {
            // An exact comparison, since any shape text around the marker would make the box
            // float. The flag is still 1, although no \\shp is written.
            EXPECT_EQ(text, "UUTT8SS_x0000_s2050VV9WW") << c.what;
            EXPECT_EQ(picture->fFlag, 1) << c.what;
            EXPECT_STREQ(picture->getName(), "_x0000_s2050") << c.what;
        } else {
            // The leading space tells the marker inside a shape's text from the bare one, which
            // starts the text.
            EXPECT_NE(text.find(" UUTT8SS_x0000_s2050VV9WW"), std::string::npos) << c.what << ": " << text;
            EXPECT_NE(text.find("{\\shp"), std::string::npos) << c.what << ": " << text;
        }
    }
    // An id that would end its marker early is not the box's name: the box is placed under one of ours.
    EXPECT_EQ(shapeText(*walk(Container("<w:pict><v:shape id=\"aVV9WWb\"><v:textbox/></v:shape></w:pict>"))),
              "UUTT8SStextboxVV9WW");
    // A drawing's text box in the line is its marker alone too (it was lost: an inline drawing has no
    // shape of its own to hold the box).
    const Picture drawing = walk(Container(inlineDrawing(
        "<a:graphic><a:graphicData uri=\"http://schemas.microsoft.com/office/word/2010/wordprocessingShape\"><wps:wsp>"
        "<wps:txbx><w:txbxContent><w:p/></w:txbxContent></wps:txbx></wps:wsp></a:graphicData></a:graphic>")));
    // A drawing's box has no VML id, so its name is made from the word drawing and the docPr id 7.
    EXPECT_EQ(shapeText(*drawing), "UUTT8SSdrawing7VV9WW");
    EXPECT_EQ(drawing->fFlag, 1);
}

TEST(PictureContainerWalk, ManyPicturesNeverMakeAShapeAPlainPicture) {
    // 99 picture references must not reach the count that marks a plain inline picture.
    std::string pict = "<w:pict>";
    // Going to 120 takes the references beyond 99 whichever way they are counted, and they all
    // come before the rectangle, so the count is already high when the shape is met.
    for (int i = 0; i < 120; ++i) pict += "<w:binData w:name=\"p\">AAAA</w:binData>";
    pict += "<v:rect id=\"_x0000_s1060\" style=\"position:absolute;margin-left:0;width:10pt;height:10pt\"/></w:pict>";
    const Picture picture = walk(Container(pict));
    EXPECT_EQ(picture->fFlag, 1);
    EXPECT_NE(shapeText(*picture).find("{\\sp{\\sn shapeType}{\\sv 1}}"), std::string::npos);
}

TEST(PictureContainerWalk, ContainerWithoutShapeOrPictureStaysEmpty) {
    const Picture picture = walk(Container("<w:pict><v:shapetype id=\"_x0000_t75\"/></w:pict>"));
    // A shapetype only defines a shape, so nothing sets a name: it is null, not an empty string.
    EXPECT_EQ(picture->getName(), nullptr);
    EXPECT_EQ(picture->fRtfData, nullptr);
    EXPECT_EQ(picture->fPicData, nullptr);
}

TEST(PictureContainerWalk, InlineTest) {
    const struct {
        const char* container;
        std::int16_t inlineFlag;
    } cases[] = {
        {"<w:drawing><wp:inline/></w:drawing>", 1},
        {"<w:drawing><wp:anchor/></w:drawing>", 0},
        {"<w:pict><v:shape style=\"width:10pt;height:10pt\"/></w:pict>", 1},
        {"<w:pict><v:shape style=\"position:absolute;margin-left:0;width:10pt;height:10pt\"/></w:pict>", 0},
        {"<w:pict><v:group style=\"width:10pt;height:10pt\"/></w:pict>", 0},
        {"<w:object><v:shapetype/><v:rect style=\"position:static\"/></w:object>", 1},
    };
    // The temporary container lives until the end of the whole statement, so the element stays
    // valid during the call. The cases show that a static position still counts as inline, while a
    // group does not even without any position.
    for (const auto& c : cases) EXPECT_EQ(isInline(Container(c.container).element()), c.inlineFlag) << c.container;
}

}  // namespace
