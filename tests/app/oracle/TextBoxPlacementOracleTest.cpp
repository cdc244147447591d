// Text boxes of a .docx where the author put them, as LibreOffice reads our RTF back as flat ODF: boxes
// aligned against the page or the text area of their own section stand at that place (measured from
// the page), a box sized as a share of the text area has that width, and a text box without a place of
// its own is text of its paragraph, not a frame. The document is made here, converted by the program
// and read back in one call of LibreOffice.
#include <string>
#include <vector>

#include "tests/app/ProgramRunSupport.h"
#include "tests/app/oracle/MainPartPackage.h"
#include "tests/app/oracle/OfficeReadBack.h"

namespace {

constexpr double kTwipsPerInch = 1440.0;

std::string paragraph(const std::string& text, const std::string& properties = "") {
    return "<w:p>" + (properties.empty() ? "" : "<w:pPr>" + properties + "</w:pPr>") + "<w:r><w:t>" + text +
           "</w:t></w:r></w:p>";
}

std::string vmlBox(const std::string& id, const std::string& style, const std::string& text) {
    return "<w:p><w:r><w:pict><v:shape id=\"" + id + "\" type=\"#_x0000_t202\" style=\"" + style +
           "\"><v:textbox><w:txbxContent>" + paragraph(text) + "</w:txbxContent></v:textbox></v:shape></w:pict></w:r></w:p>";
}

std::string drawingBox(int id, const std::string& positions, const std::string& size, const std::string& text) {
    return "<w:p><w:r><w:drawing><wp:anchor distT=\"0\" distB=\"0\" distL=\"0\" distR=\"0\" simplePos=\"0\" "
           "relativeHeight=\"2\" behindDoc=\"0\" locked=\"0\" layoutInCell=\"1\" allowOverlap=\"1\">"
           "<wp:simplePos x=\"0\" y=\"0\"/>" + positions + "<wp:extent cx=\"1270000\" cy=\"508000\"/><wp:wrapNone/>"
           "<wp:docPr id=\"" + std::to_string(id) + "\" name=\"Box\"/><a:graphic><a:graphicData "
           "uri=\"http://schemas.microsoft.com/office/word/2010/wordprocessingShape\"><wps:wsp><wps:spPr>"
           "<a:prstGeom prst=\"rect\"/></wps:spPr><wps:txbx><w:txbxContent>" + paragraph(text) +
           "</w:txbxContent></wps:txbx><wps:bodyPr/></wps:wsp></a:graphicData></a:graphic>" + size +
           "</wp:anchor></w:drawing></w:r></w:p>";
}

std::string position(const char* axis, const char* relation, const char* align) {
    return std::string("<wp:position") + axis + " relativeFrom=\"" + relation + "\"><wp:align>" + align +
           "</wp:align></wp:position" + axis + ">";
}

// An A4 section with margins of different sizes on every side, then a landscape letter section.
std::string documentXml() {
    const std::string a4 = "<w:sectPr><w:pgSz w:w=\"11906\" w:h=\"16838\"/><w:pgMar w:top=\"1417\" w:right=\"1134\" "
                           "w:bottom=\"1134\" w:left=\"1701\" w:header=\"708\" w:footer=\"708\" w:gutter=\"0\"/></w:sectPr>";
    const std::string landscape = "<w:sectPr><w:pgSz w:w=\"15840\" w:h=\"12240\" w:orient=\"landscape\"/><w:pgMar "
                                  "w:top=\"1440\" w:right=\"1440\" w:bottom=\"1440\" w:left=\"1440\"/></w:sectPr>";
    const std::string body =
        paragraph("First page") +
        vmlBox("_x0000_s1030",
               "position:absolute;margin-left:0;margin-top:0;width:150pt;height:40pt;z-index:1;"
               "mso-position-horizontal:center;mso-position-horizontal-relative:margin;"
               "mso-position-vertical:bottom;mso-position-vertical-relative:margin",
               "Margin foot") +
        drawingBox(5, position("H", "page", "left") + position("V", "page", "bottom"), "", "Page foot") +
        drawingBox(6, position("H", "margin", "right") + position("V", "page", "top"),
                   "<wp14:sizeRelH relativeFrom=\"margin\"><wp14:pctWidth>30000</wp14:pctWidth></wp14:sizeRelH>",
                   "Share box") +
        "<w:p><w:r><w:t xml:space=\"preserve\">Before the box </w:t></w:r><w:r><w:pict><v:shape id=\"_x0000_s2050\" "
        "style=\"width:200pt;height:30pt;mso-position-horizontal-relative:char;mso-position-vertical-relative:line\">"
        "<v:textbox style=\"mso-fit-shape-to-text:t\"><w:txbxContent>" + paragraph("Inline box words") +
        "</w:txbxContent></v:textbox></v:shape></w:pict></w:r></w:p>" +
        "<w:p><w:pPr>" + a4 + "</w:pPr></w:p>" + paragraph("Landscape page") +
        vmlBox("_x0000_s1040",
               "position:absolute;margin-left:0;margin-top:0;width:100pt;height:40pt;z-index:2;"
               "mso-position-horizontal:right;mso-position-horizontal-relative:page;"
               "mso-position-vertical:center;mso-position-vertical-relative:page",
               "Landscape middle") +
        landscape;
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?><w:document"
           " xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\""
           " xmlns:v=\"urn:schemas-microsoft-com:vml\" xmlns:o=\"urn:schemas-microsoft-com:office:office\""
           " xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing\""
           " xmlns:wp14=\"http://schemas.microsoft.com/office/word/2010/wordprocessingDrawing\""
           " xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\""
           " xmlns:wps=\"http://schemas.microsoft.com/office/word/2010/wordprocessingShape\"><w:body>" +
           body + "</w:body></w:document>";
}

class TextBoxPlacementOracleTest : public apptest::ReadBackSuite<TextBoxPlacementOracleTest> {
protected:
    static double evaluate(const std::string& expression) { return shared->documents.at("boxes")->evaluate(expression); }

    static std::string frameOf(const std::string& text) {
        return "//draw:frame[.//text:p[contains(., '" + text + "')]]";
    }
    // A length of the frame holding the text, in twips (the flat document gives inches).
    static double frameLength(const std::string& text, const char* attribute) {
        return kTwipsPerInch * evaluate("number(substring-before(" + frameOf(text) + "/@svg:" + attribute + ", 'in'))");
    }

private:
    void prepare(apptest::OfficeReadBack& readBack) override {
        if (!apptest::writeMainPartPackage(temporary.file("boxes.docx"), documentXml())) {
            readBack.problem = "the .docx could not be written";
            return;
        }
        const std::vector<std::string> rtfFiles = convertToRtfInto({"boxes.docx"}, {"boxes"}, readBack.folder, readBack.problem);
        if (!rtfFiles.empty()) readBack.read(rtfFiles, {"boxes"});
    }
};

// Each box stands where its alignment puts it on its own section's page, measured from the page's edge.
TEST_F(TextBoxPlacementOracleTest, AlignedBoxesStandWhereTheirPageAndMarginsPutThem) {
    const struct {
        const char* text;
        double x;
        double y;
    } boxes[] = {
        // Centred in the 9071-twip text area, on its bottom (1417 + 14287 - 800).
        {"Margin foot", 1701 + (9071 - 3000) / 2, 14904},
        {"Page foot", 0, 16838 - 800},
        // 30% of the text area wide, at its right edge; the top of the page.
        {"Share box", 1701 + 9071 - 2721, 0},
        // The landscape section's own page: right edge, centred down.
        {"Landscape middle", 15840 - 2000, (12240 - 800) / 2},
    };
    for (const auto& box : boxes) {
        EXPECT_NEAR(frameLength(box.text, "x"), box.x, 15) << box.text;
        EXPECT_NEAR(frameLength(box.text, "y"), box.y, 15) << box.text;
        EXPECT_EQ(evaluate("count(//style:style[@style:name = " + frameOf(box.text) +
                           "/@draw:style-name]/style:graphic-properties[@style:vertical-rel = 'page']"
                           "[@style:horizontal-rel = 'page'])"),
                  1)
            << box.text << ": measured from the page";
    }
    EXPECT_NEAR(frameLength("Share box", "width"), 2721, 15);
}

TEST_F(TextBoxPlacementOracleTest, ABoxInTheLineOfTextIsTextOfItsParagraph) {
    EXPECT_EQ(evaluate("count(" + frameOf("Inline box words") + ")"), 0) << "not a frame";
    EXPECT_EQ(evaluate("count(//office:text//text:p[contains(., 'Inline box words')])"), 1) << "its text, once";
}

}  // namespace
