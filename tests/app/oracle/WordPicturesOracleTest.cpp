// Pictures of a .docx and of a Word 2003 XML document, converted by the program to RTF and read back by
// LibreOffice as ODT: every picture (PNG, JPEG, GIF, TIFF and WMF, each once inline and once floating)
// is an image in the paragraph that held it, inline ones as characters and floating ones anchored
// beside the text, at the size the document gives it (within a pixel). Both documents are made here
// from the picture fixtures; they are converted in one run of the program and one of LibreOffice.
#include <libxml/parser.h>
#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "foundation/memory/Memory.h"
#include "tests/app/ProgramRunSupport.h"
#include "tests/package/ZipBuilder.h"
#include "tests/support/Base64Text.h"
#include "tests/support/OdfReading.h"
#include "tests/support/OfficeOracle.h"
#include "tests/support/OracleSuite.h"
#include "tests/support/PictureFixtures.h"

namespace {

using picturefixtures::Bytes;
using testsupport::OfficeOracle;

// 1440 twips to the inch over 96 pixels gives 15; this is the tolerance for both width and height.
constexpr double kPixelTwips = 15.0;  // one pixel at 96 dots per inch
// English Metric Units, in which DrawingML states sizes: 914400 to the inch over 72 points. A
// width of 40 points is written as 508000.
constexpr long kEmuPerPoint = 12700;

struct PictureKind {
    const char* name;
    const char* extension;
    const char* contentType;
    Bytes bytes;
};

// Builds the kinds afresh on each call, always in the same order, which lets a Placement refer to
// its kind by index. The large PNG has to stay last, since placements() takes the last entry for
// the one that gets no floating copy. Its density of 2835 dots per metre is 72 per inch, so its
// 485 pixels measure 485 points.
std::vector<PictureKind> pictureKinds() {
    using namespace picturefixtures;
    return {
        {"PNG", "png", "image/png", pngPicture(16, 8)},
        {"JPEG", "jpeg", "image/jpeg", jpegPicture(24, 12)},
        {"GIF", "gif", "image/gif", gifPicture(16, 12)},
        {"TIFF", "tiff", "image/tiff", tiffPicture(8, 12)},
        {"WMF", "wmf", "image/x-wmf", placeableWmfPicture(0, 0, 1800, 600, 1440)},
        {"large PNG", "png", "image/png", pngPicture(485, 411, PngDensity{2835, 2835, 1})},
    };
}

// One picture of a document: its kind, how it stands, the label of its paragraph and its size in points
// (each picture its own size, so that no two can be taken for each other). The kinds are shown inline and
// floating; the large PNG (485 points at 72 dpi) only inline, reduced by no whole percent.
struct Placement {
    // Index into the list pictureKinds() returns, valid only while that order is unchanged.
    std::size_t kind;
    bool floating;
    // Searched for in the text read back, so no label may be contained in another one: "PNG
    // inline" does not occur in "large PNG reduced".
    std::string label;
    int widthPoints;
    int heightPoints;
    int number;  // 1-based, for ids and part names
};

// The single list both documents are written from and the results are compared with, so an added
// entry is written and expected at once.
std::vector<Placement> placements() {
    const std::vector<PictureKind> kinds = pictureKinds();
    std::vector<Placement> all;
    const std::size_t largePng = kinds.size() - 1;
    for (std::size_t kind = 0; kind < largePng; ++kind) {
        for (const bool floating : {false, true}) {
            // The number of pictures so far drives size and number. PNG inline is step 0, 40 by 20
            // points, number 1; WMF floating is step 9, 94 by 47 points, number 10. Neighbours
            // differ by 6 points (120 twips) in width and 3 points (60 twips) in height, well
            // beyond the 15 twips allowed, so a swapped picture fails the size check. The fixed
            // two to one shape also differs from that of several pictures, so their own
            // proportions cannot give the right answer.
            const int step = static_cast<int>(all.size());
            all.push_back({kind, floating, std::string(kinds[kind].name) + (floating ? " floating" : " inline"),
                           40 + 6 * step, 20 + 3 * step, step + 1});
        }
    }
    // A large picture shown smaller than it is, by no whole percent (400 of 485 points, 82.5%).
    all.push_back({largePng, false, "large PNG reduced", 400, 340, static_cast<int>(all.size()) + 1});
    return all;
}

using testsupport::base64Of;

// The space after the label separates it from the picture and needs xml:space to survive. The
// label goes in unescaped, so the names of the kinds must hold no markup characters.
std::string labelRun(const Placement& p) { return "<w:r><w:t xml:space=\"preserve\">" + p.label + " </w:t></w:r>"; }

// A Word 2003 picture: its bytes in w:binData, shown by a picture shape, floating when positioned.
std::string word2003Picture(const Placement& p, const PictureKind& kind) {
    // This name ties the two halves together: w:binData declares the bytes under it and
    // v:imagedata refers to it, so both must use the same string. The number keeps it unique where
    // two pictures share a kind.
    const std::string file = "wordml://" + std::to_string(p.number) + "." + kind.extension;
    const std::string size = "width:" + std::to_string(p.widthPoints) + "pt;height:" + std::to_string(p.heightPoints) + "pt";
    // Only the position and z-index set a floating shape apart; an inline one has just its size.
    // The left margin of 20 points matches the 254000 EMU offset of the .docx anchor.
    const std::string style =
        p.floating ? "position:absolute;margin-left:20pt;margin-top:0;" + size + ";z-index:" + std::to_string(p.number)
                   : size;
    // The numbers start above 1024: the inline PNG is _x0000_i1025 and the floating one
    // _x0000_s1026.
    const std::string id = std::string(p.floating ? "_x0000_s" : "_x0000_i") + std::to_string(1024 + p.number);
    return "<w:p>" + labelRun(p) + "<w:r><w:pict><w:binData w:name=\"" + file + "\">" + base64Of(kind.bytes) +
           "</w:binData><v:shape id=\"" + id + "\" type=\"#_x0000_t75\" style=\"" + style + "\"><v:imagedata src=\"" +
           file + "\" o:title=\"\"/></v:shape></w:pict></w:r></w:p>";
}

// All pictures stand in one body, one paragraph each, in the order of placements(). The w, v and o
// prefixes used by word2003Picture are declared here on the root.
std::string word2003Document() {
    const std::vector<PictureKind> kinds = pictureKinds();
    std::string body;
    for (const Placement& p : placements()) body += word2003Picture(p, kinds[p.kind]);
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
           "<?mso-application progid=\"Word.Document\"?>\n"
           "<w:wordDocument xmlns:w=\"http://schemas.microsoft.com/office/word/2003/wordml\""
           " xmlns:v=\"urn:schemas-microsoft-com:vml\" xmlns:o=\"urn:schemas-microsoft-com:office:office\">"
           "<w:body>" + body + "</w:body></w:wordDocument>\n";
}

// A .docx picture: a DrawingML picture whose blip names a media part, inline or anchored to the paragraph.
std::string docxPicture(const Placement& p) {
    // The size is stated twice, here and in the a:ext of the graphic, and both are computed from
    // the same points so that they agree.
    const std::string extent = "<wp:extent cx=\"" + std::to_string(p.widthPoints * kEmuPerPoint) + "\" cy=\"" +
                               std::to_string(p.heightPoints * kEmuPerPoint) + "\"/>";
    const std::string properties = "<wp:docPr id=\"" + std::to_string(p.number) + "\" name=\"Picture " +
                                   std::to_string(p.number) + "\"/>";
    // The blip names only a relationship id; writeDocxPackage must write a relationship with the
    // same "rIdPicture" and number, or the picture has no bytes to show.
    const std::string graphic =
        "<a:graphic><a:graphicData uri=\"http://schemas.openxmlformats.org/drawingml/2006/picture\"><pic:pic>"
        "<pic:nvPicPr><pic:cNvPr id=\"0\" name=\"image" + std::to_string(p.number) + "\"/><pic:cNvPicPr/></pic:nvPicPr>"
        "<pic:blipFill><a:blip r:embed=\"rIdPicture" + std::to_string(p.number) + "\"/><a:stretch><a:fillRect/>"
        "</a:stretch></pic:blipFill><pic:spPr><a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"" +
        std::to_string(p.widthPoints * kEmuPerPoint) + "\" cy=\"" + std::to_string(p.heightPoints * kEmuPerPoint) +
        "\"/></a:xfrm><a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom></pic:spPr></pic:pic></a:graphicData></a:graphic>";
    // The schema fixes the order of the children: in an anchor the positions come first, then the
    // extent, the wrapping, the properties and the graphic. An inline picture has neither position
    // nor wrapping.
    std::string drawing;
    if (p.floating) {
        drawing = "<wp:anchor distT=\"0\" distB=\"0\" distL=\"114300\" distR=\"114300\" simplePos=\"0\" relativeHeight=\"" +
                  std::to_string(p.number) + "\" behindDoc=\"0\" locked=\"0\" layoutInCell=\"1\" allowOverlap=\"1\">"
                  "<wp:simplePos x=\"0\" y=\"0\"/><wp:positionH relativeFrom=\"column\"><wp:posOffset>254000"
                  "</wp:posOffset></wp:positionH><wp:positionV relativeFrom=\"paragraph\"><wp:posOffset>0"
                  "</wp:posOffset></wp:positionV>" + extent + "<wp:wrapSquare wrapText=\"bothSides\"/>" + properties +
                  graphic + "</wp:anchor>";
    } else {
        drawing = "<wp:inline distT=\"0\" distB=\"0\" distL=\"0\" distR=\"0\">" + extent + properties + graphic +
                  "</wp:inline>";
    }
    return "<w:p>" + labelRun(p) + "<w:r><w:drawing>" + drawing + "</w:drawing></w:r></w:p>";
}

// The whole package, written with the zip library; false when it could not be written.
bool writeDocxPackage(const std::string& path) {
    const std::vector<PictureKind> kinds = pictureKinds();
    std::string types =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
        "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
        "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
        "<Default Extension=\"xml\" ContentType=\"application/xml\"/>";
    // Two kinds share the extension png, and a package may declare a default content type only
    // once per extension, so the second is skipped.
    std::set<std::string> extensions;
    for (const PictureKind& kind : kinds)
        if (extensions.insert(kind.extension).second)
            types += "<Default Extension=\"" + std::string(kind.extension) + "\" ContentType=\"" + kind.contentType + "\"/>";
    types += "<Override PartName=\"/word/document.xml\" ContentType=\"application/"
             "vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/></Types>";
    // Left without its closing tag, because both relationship parts begin with it and then add
    // their own entries and the end.
    const std::string relationshipsStart =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
    const std::string imageType = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/image";
    std::string documentRelationships = relationshipsStart;
    std::string body;
    testsupport::ZipBuilder zip(path);
    for (const Placement& p : placements()) {
        const PictureKind& kind = kinds[p.kind];
        // Relative to the word folder, as the relationship target has to be; the entry in the zip
        // gets "word/" in front. Each placement has its own part, so the inline and floating PNG
        // are image1.png and image2.png with equal bytes.
        const std::string media = "media/image" + std::to_string(p.number) + "." + kind.extension;
        documentRelationships += "<Relationship Id=\"rIdPicture" + std::to_string(p.number) + "\" Type=\"" + imageType +
                                 "\" Target=\"" + media + "\"/>";
        zip.add("word/" + media, std::string(kind.bytes.begin(), kind.bytes.end()));
        body += docxPicture(p);
    }
    zip.add("[Content_Types].xml", types);
    zip.add("_rels/.rels", relationshipsStart +
                               "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                               "relationships/officeDocument\" Target=\"word/document.xml\"/></Relationships>");
    zip.add("word/_rels/document.xml.rels", documentRelationships + "</Relationships>");
    // Written after the loop, once the body holds every picture. The root declares the prefixes
    // docxPicture relies on.
    zip.add("word/document.xml",
            "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
            "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\""
            " xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\""
            " xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing\""
            " xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\""
            " xmlns:pic=\"http://schemas.openxmlformats.org/drawingml/2006/picture\"><w:body>" +
                body + "<w:sectPr/></w:body></w:document>");
    return zip.close();
}

using testsupport::twipsOf;
using testsupport::zipMember;

// An image frame LibreOffice shows, with the text of the paragraph that holds it.
struct ShownPicture {
    std::string paragraph;
    // Width and height are in twips, as twipsOf returns them.
    double width;
    double height;
    // The anchor type of the frame: "as-char" for a picture that stands in the line like a
    // character.
    std::string anchor;
};

// Compares local names only, so "width" finds svg:width and "anchor-type" finds text:anchor-type
// whatever their prefix. A missing attribute gives an empty string.
std::string attributeOf(xmlNode* node, const char* name) {
    std::string value;
    for (xmlAttr* a = node->properties; a != nullptr; a = a->next) {
        if (xmlStrcmp(a->name, BAD_CAST name) != 0) continue;
        // libxml2 returns a copy that the caller has to free, which is why it is moved into a
        // string first.
        xmlChar* text = xmlNodeGetContent(reinterpret_cast<xmlNode*>(a));
        if (text != nullptr) value = reinterpret_cast<const char*>(text);
        xmlFree(text);
    }
    return value;
}

// Returns an empty list when the XML cannot be parsed; the count check in
// expectEveryPictureInPlace then fails. The context and the result are declared after the document
// they point into, so they are freed before it.
std::vector<ShownPicture> picturesOf(const std::string& contentXml) {
    std::vector<ShownPicture> shown;
    std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)> document(
        xmlReadMemory(contentXml.data(), static_cast<int>(contentXml.size()), nullptr, nullptr, XML_PARSE_NONET),
        xmlFreeDoc);
    if (!document) return shown;
    std::unique_ptr<xmlXPathContext, decltype(&xmlXPathFreeContext)> context(xmlXPathNewContext(document.get()),
                                                                             xmlXPathFreeContext);
    xmlXPathRegisterNs(context.get(), BAD_CAST "draw", BAD_CAST "urn:oasis:names:tc:opendocument:xmlns:drawing:1.0");
    // Only frames with an image as a direct child count, which leaves out frames that merely hold
    // a text box.
    std::unique_ptr<xmlXPathObject, decltype(&xmlXPathFreeObject)> found(
        xmlXPathEvalExpression(BAD_CAST "//draw:frame[draw:image]", context.get()), xmlXPathFreeObject);
    if (!found || found->nodesetval == nullptr) return shown;
    for (int i = 0; i < found->nodesetval->nodeNr; ++i) {
        xmlNode* frame = found->nodesetval->nodeTab[i];
        // Climbs to the nearest enclosing paragraph. A frame outside any paragraph keeps an empty
        // text, so it matches no label.
        xmlNode* paragraph = frame->parent;
        while (paragraph != nullptr && xmlStrcmp(paragraph->name, BAD_CAST "p") != 0) paragraph = paragraph->parent;
        std::string text;
        if (paragraph != nullptr) {
            // Gathers the text of all descendants, so a label is found even if it was split over
            // several spans.
            xmlChar* content = xmlNodeGetContent(paragraph);
            if (content != nullptr) text = reinterpret_cast<const char*>(content);
            xmlFree(content);
        }
        shown.push_back({text, twipsOf(attributeOf(frame, "width")), twipsOf(attributeOf(frame, "height")),
                         attributeOf(frame, "anchor-type")});
    }
    return shown;
}

// The stems name the RTF and ODT files and are the keys of the pictures map, so the tests must
// pass exactly these strings.
const char* const kDocuments[] = {"pictures-2003", "pictures-docx"};

struct WordPicturesReading {
    testsupport::TemporaryFolder folder;
    std::map<std::string, std::vector<ShownPicture>> pictures;
    std::string problem;  // empty when both documents were converted and read back
};

// prepare() fills one WordPicturesReading, and both tests only read it through shared.
class WordPicturesOracleTest : public testsupport::OracleSuite<WordPicturesOracleTest, WordPicturesReading, apptest::ProgramRunTest> {
protected:
    // Each picture is shown once, in its own paragraph, inline or floating as it was, at its size.
    static void expectEveryPictureInPlace(const char* document) {
        const std::vector<ShownPicture>& shown = shared->pictures.at(document);
        const std::vector<Placement> expected = placements();
        // The search below keeps the last match and would not notice a picture shown twice; the
        // count does.
        EXPECT_EQ(shown.size(), expected.size());
        for (const Placement& p : expected) {
            SCOPED_TRACE(p.label);
            const ShownPicture* match = nullptr;
            for (const ShownPicture& picture : shown)
                if (picture.paragraph.find(p.label) != std::string::npos) match = &picture;
            if (match == nullptr) {
                ADD_FAILURE() << "no image in the paragraph " << p.label;
                continue;
            }
            // Twenty twips to the point: 40 points must come back as 785 to 815 twips.
            EXPECT_NEAR(match->width, p.widthPoints * 20.0, kPixelTwips);
            EXPECT_NEAR(match->height, p.heightPoints * 20.0, kPixelTwips);
            if (p.floating) {
                // Any anchor other than a character's is accepted, since the exact kind is left to
                // LibreOffice.
                EXPECT_NE(match->anchor, "as-char");
            } else {
                EXPECT_EQ(match->anchor, "as-char");
            }
        }
    }

private:
    void prepare(WordPicturesReading& work) override {
        if (!testsupport::writeBytes(temporary.file("pictures-2003.xml"), word2003Document()) ||
            !writeDocxPackage(temporary.file("pictures-docx.docx"))) {
            work.problem = "the documents were not written";
            return;
        }
        // The inputs and the stems are parallel lists: the first document becomes the first stem's
        // RTF.
        const std::vector<std::string> rtfFiles = convertToRtfInto(
            {"pictures-2003.xml", "pictures-docx.docx"}, {std::begin(kDocuments), std::end(kDocuments)}, work.folder,
            work.problem);
        if (rtfFiles.empty()) return;
        // Both RTF files go through one conversion, so a failure there leaves neither document
        // with pictures to compare.
        OfficeOracle oracle;
        const testsupport::ProgramRun reading = oracle.convert(rtfFiles, "odt", work.folder.path());
        if (reading.exitStatus != 0) {
            work.problem = "LibreOffice failed: " + reading.messages;
            return;
        }
        for (const char* name : kDocuments)
            work.pictures[name] = picturesOf(zipMember(work.folder.file(std::string(name) + ".odt"), "content.xml"));
    }
};

TEST_F(WordPicturesOracleTest, Word2003PicturesAreShownInPlaceAtTheirSize) { expectEveryPictureInPlace("pictures-2003"); }

TEST_F(WordPicturesOracleTest, DocxPicturesAreShownInPlaceAtTheirSize) { expectEveryPictureInPlace("pictures-docx"); }

}  // namespace
