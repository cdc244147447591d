// How Word documents look once LibreOffice reads our RTF of them back as flat ODF: a Word 2003 document's
// header and footer are the page's, colours written in lower-case digits keep their colour in both
// formats, solid shading paints the colour that shows (not black), and pictures keep their own bytes and
// a screen's size where the document gives none. The documents are made here, converted in one run of the
// program and read back in one call of LibreOffice.
#include <filesystem>
#include <string>
#include <vector>

#include "tests/app/ProgramRunSupport.h"
#include "tests/app/oracle/MainPartPackage.h"
#include "tests/app/oracle/OfficeReadBack.h"
#include "tests/support/Base64Text.h"
#include "tests/support/PictureFixtures.h"

namespace {

using picturefixtures::Bytes;

using testsupport::base64Of;

// A paragraph of one run, with the paragraph's and the run's properties when given.
std::string formattedParagraph(const std::string& text, const std::string& properties = "",
                               const std::string& runProperties = "") {
    return "<w:p>" + (properties.empty() ? "" : "<w:pPr>" + properties + "</w:pPr>") + "<w:r>" +
           (runProperties.empty() ? "" : "<w:rPr>" + runProperties + "</w:rPr>") + "<w:t>" + text + "</w:t></w:r></w:p>";
}

std::string cell(const std::string& text, const std::string& shading) {
    return "<w:tc><w:tcPr><w:tcW w:w=\"3000\" w:type=\"dxa\"/>" + shading + "</w:tcPr>" + formattedParagraph(text) +
           "</w:tc>";
}

std::string table(const std::string& cells) {
    return "<w:tbl><w:tblGrid><w:gridCol w:w=\"3000\"/><w:gridCol w:w=\"3000\"/></w:tblGrid><w:tr>" + cells +
           "</w:tr></w:tbl>";
}

// A picture shape without a size of its own: the picture's density gives it. Both PNG shapes share one id,
// as documents saved by some programs do; their image data's sources tell them apart.
std::string word2003Picture(const std::string& label, const std::string& id, const std::string& file, const Bytes& bytes) {
    return "<w:p><w:r><w:t xml:space=\"preserve\">" + label + " </w:t></w:r><w:r><w:pict><w:binData w:name=\"wordml://" +
           file + "\">" + base64Of(bytes) + "</w:binData><v:shape id=\"" + id +
           "\" type=\"#_x0000_t75\"><v:imagedata src=\"wordml://" + file + "\" o:title=\"\"/></v:shape></w:pict></w:r></w:p>";
}

std::string word2003LookDocument() {
    using namespace picturefixtures;
    const std::string body =
        formattedParagraph("Coloured words", "", "<w:color w:val=\"c0504d\"/>") +
        formattedParagraph("Solid paragraph", "<w:shd w:val=\"solid\" w:color=\"4f81bd\" w:fill=\"auto\"/>") +
        table(cell("Grey cell", "<w:shd w:val=\"clear\" w:color=\"auto\" w:fill=\"d9d9d9\"/>") +
              cell("Yellow cell", "<w:shd w:val=\"solid\" w:color=\"ffff00\" w:fill=\"auto\"/>")) +
        word2003Picture("Wide", "_x0000_i1025", "1.png", pngPicture(48, 24)) +
        word2003Picture("Tall", "_x0000_i1025", "2.png", pngPicture(24, 48)) +
        word2003Picture("Dense", "_x0000_i1026", "3.jpg", jpegPicture(96, 48, JfifDensity{1, 1, 1})) +
        "<w:sectPr><w:hdr w:type=\"odd\">" + formattedParagraph("Header of the page") +
        "</w:hdr><w:ftr w:type=\"odd\">" + formattedParagraph("Footer of the page") + "</w:ftr></w:sectPr>";
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
           "<?mso-application progid=\"Word.Document\"?>\n"
           "<w:wordDocument xmlns:w=\"http://schemas.microsoft.com/office/word/2003/wordml\""
           " xmlns:v=\"urn:schemas-microsoft-com:vml\" xmlns:o=\"urn:schemas-microsoft-com:office:office\">"
           "<w:body>" + body + "</w:body></w:wordDocument>\n";
}

bool writeLookPackage(const std::string& path) {
    const std::string body =
        formattedParagraph("Blue words", "", "<w:color w:val=\"4f81bd\"/>") +
        formattedParagraph("Solid in lower case", "<w:shd w:val=\"solid\" w:color=\"c0504d\" w:fill=\"auto\"/>") +
        table(cell("Green cell", "<w:shd w:val=\"solid\" w:color=\"9BBB59\" w:fill=\"auto\"/>") +
              cell("Pale cell", "<w:shd w:val=\"clear\" w:color=\"auto\" w:fill=\"dbe5f1\"/>"));
    return apptest::writeMainPartPackage(
        path, "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
              "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body>" +
                  body + "<w:sectPr/></w:body></w:document>");
}

class WordAppearanceOracleTest : public apptest::ReadBackSuite<WordAppearanceOracleTest> {
protected:
    static double evaluate(const char* document, const std::string& expression) {
        return shared->documents.at(document)->evaluate(expression);
    }
    static void expectFound(const char* document, const char* what, const std::string& expression) {
        EXPECT_GE(evaluate(document, expression), 1) << document << ": " << what << "\n  " << expression;
    }

    // The paragraph or span holding the text, or a cell, whose style gives the property.
    static std::string styled(const char* element, const std::string& properties, const std::string& property,
                              const std::string& text, const char* styleAttribute = "text:style-name") {
        return std::string("//") + element + "[contains(., '" + text + "')][@" + styleAttribute +
               " = //style:style[" + properties + "/@" + property + "]/@style:name]";
    }

private:
    void prepare(apptest::OfficeReadBack& readBack) override {
        testsupport::writeBytes(temporary.file("look-2003.xml"), word2003LookDocument());
        if (!writeLookPackage(temporary.file("look-2007.docx"))) {
            readBack.problem = "the .docx could not be written";
            return;
        }
        const std::vector<std::string> stems = {"look-2003", "look-2007"};
        const std::vector<std::string> rtfFiles =
            convertToRtfInto({"look-2003.xml", "look-2007.docx"}, stems, readBack.folder, readBack.problem);
        if (!rtfFiles.empty()) readBack.read(rtfFiles, stems);
    }
};

TEST_F(WordAppearanceOracleTest, AWord2003HeaderAndFooterAreThePagesOwn) {
    expectFound("look-2003", "the header", "//style:master-page/style:header//text:p[contains(., 'Header of the page')]");
    expectFound("look-2003", "the footer", "//style:master-page/style:footer//text:p[contains(., 'Footer of the page')]");
    EXPECT_EQ(evaluate("look-2003", "count(//office:body//text:p[contains(., 'Header of the page')])"), 0)
        << "the header's text is not in the body";
}

TEST_F(WordAppearanceOracleTest, ColoursInLowerCaseKeepTheirColour) {
    expectFound("look-2003", "a Word 2003 text colour",
                styled("text:span", "style:text-properties", "fo:color='#c0504d'", "Coloured words"));
    expectFound("look-2007", "a .docx text colour",
                styled("text:span", "style:text-properties", "fo:color='#4f81bd'", "Blue words"));
    expectFound("look-2003", "a Word 2003 cell fill",
                styled("table:table-cell", "style:table-cell-properties", "fo:background-color='#d9d9d9'", "Grey cell",
                       "table:style-name"));
    expectFound("look-2007", "a .docx cell fill",
                styled("table:table-cell", "style:table-cell-properties", "fo:background-color='#dbe5f1'", "Pale cell",
                       "table:style-name"));
}

// A solid shading shows its pattern colour over the whole paragraph or cell; a reader left to mix the
// colours itself painted it black.
TEST_F(WordAppearanceOracleTest, SolidShadingPaintsTheColourThatShows) {
    const struct {
        const char* document;
        const char* element;
        const char* properties;
        const char* styleAttribute;
        const char* colour;
        const char* text;
    } cases[] = {
        {"look-2003", "text:p", "style:paragraph-properties", "text:style-name", "#4f81bd", "Solid paragraph"},
        {"look-2007", "text:p", "style:paragraph-properties", "text:style-name", "#c0504d", "Solid in lower case"},
        {"look-2003", "table:table-cell", "style:table-cell-properties", "table:style-name", "#ffff00", "Yellow cell"},
        {"look-2007", "table:table-cell", "style:table-cell-properties", "table:style-name", "#9bbb59", "Green cell"},
    };
    for (const auto& c : cases) {
        expectFound(c.document, c.text,
                    styled(c.element, c.properties, std::string("fo:background-color='") + c.colour + "'", c.text,
                           c.styleAttribute));
    }
}

// Each picture of a shared shape id shows its own bytes (the wide one and the tall one), and a picture
// without a size of its own takes 96 dots per inch, also the JPEG that states 1 dot per inch.
TEST_F(WordAppearanceOracleTest, PicturesAreFoundBySourceAndSizedAtScreenDensity) {
    const auto frameSize = [](const char* label, const char* dimension) {
        return evaluate("look-2003", std::string("number(substring-before(//text:p[contains(., '") + label +
                                         "')]//draw:frame/@svg:" + dimension + ", 'in'))");
    };
    const struct {
        const char* label;
        double width;
        double height;
    } pictures[] = {
        {"Wide", 0.5, 0.25},
        {"Tall", 0.25, 0.5},
        {"Dense", 1.0, 0.5},
    };
    for (const auto& picture : pictures) {
        EXPECT_NEAR(frameSize(picture.label, "width"), picture.width, 0.011) << picture.label;
        EXPECT_NEAR(frameSize(picture.label, "height"), picture.height, 0.011) << picture.label;
    }
}

}  // namespace
