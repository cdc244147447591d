// Every kind of text box the program writes, converted to RTF and read back by LibreOffice as flat ODF:
// a VML text box (shape type 202) and a drawing's text box, each floating (anchored to its paragraph)
// and in the line of text, each in a body paragraph, in a table cell and in a header. A floating box
// is a frame holding its own text; a box in the line of text is text of its paragraph, in no frame.
// Each kind is a document of its own, all read back in one call of LibreOffice.
#include <string>
#include <vector>

#include "tests/app/ProgramRunSupport.h"
#include "tests/app/documents/AuthoredDocuments.h"
#include "tests/app/oracle/OfficeReadBack.h"

namespace textboxkinds {
namespace {

using apptest::authored::part;
using apptest::authored::relationship;
using apptest::authored::writeDocx;

enum class Form { vml, drawing };
enum class Place { body, cell, header };

struct Kind {
    Form form;
    bool floating;
    Place place;
    std::string word;  // the box's text, found nowhere else in its document
};

std::string boxContent(const std::string& word) {
    return "<w:txbxContent><w:p><w:r><w:t>" + word + "</w:t></w:r></w:p></w:txbxContent>";
}

std::string vmlBox(const std::string& word, bool floating) {
    const std::string style = floating ? "position:absolute;margin-left:10pt;margin-top:5pt;width:150pt;height:40pt;z-index:1"
                                       : "width:150pt;height:40pt";
    return "<w:r><w:pict><v:shape id=\"box" + word + "\" type=\"#_x0000_t202\" style=\"" + style + "\"><v:textbox>" +
           boxContent(word) + "</v:textbox></v:shape></w:pict></w:r>";
}

std::string drawingBox(const std::string& word, bool floating, int id) {
    const std::string graphic =
        "<wp:extent cx=\"1905000\" cy=\"508000\"/>" + std::string(floating ? "<wp:wrapSquare wrapText=\"bothSides\"/>" : "") +
        "<wp:docPr id=\"" + std::to_string(id) + "\" name=\"Box " + std::to_string(id) + "\"/><a:graphic><a:graphicData "
        "uri=\"http://schemas.microsoft.com/office/word/2010/wordprocessingShape\"><wps:wsp><wps:cNvSpPr txBox=\"1\"/>"
        "<wps:spPr><a:prstGeom prst=\"rect\"/></wps:spPr><wps:txbx>" + boxContent(word) +
        "</wps:txbx><wps:bodyPr/></wps:wsp></a:graphicData></a:graphic>";
    if (!floating) return "<w:r><w:drawing><wp:inline distT=\"0\" distB=\"0\" distL=\"0\" distR=\"0\">" + graphic + "</wp:inline></w:drawing></w:r>";
    return "<w:r><w:drawing><wp:anchor distT=\"0\" distB=\"0\" distL=\"0\" distR=\"0\" simplePos=\"0\" relativeHeight=\"2\" "
           "behindDoc=\"0\" locked=\"0\" layoutInCell=\"1\" allowOverlap=\"1\"><wp:simplePos x=\"0\" y=\"0\"/>"
           "<wp:positionH relativeFrom=\"column\"><wp:posOffset>0</wp:posOffset></wp:positionH>"
           "<wp:positionV relativeFrom=\"paragraph\"><wp:posOffset>0</wp:posOffset></wp:positionV>" + graphic +
           "</wp:anchor></w:drawing></w:r>";
}

// The paragraph that holds the box, after words of its own.
std::string holder(const Kind& kind, int id) {
    const std::string box = kind.form == Form::vml ? vmlBox(kind.word, kind.floating) : drawingBox(kind.word, kind.floating, id);
    return "<w:p><w:r><w:t xml:space=\"preserve\">Around </w:t></w:r>" + box + "</w:p>";
}

bool writeKind(const std::string& path, const Kind& kind, int id) {
    const std::string before = "<w:p><w:r><w:t>Body</w:t></w:r></w:p>";
    switch (kind.place) {
        case Place::body: return writeDocx(path, before + holder(kind, id), "");
        case Place::cell:
            return writeDocx(path,
                             before + "<w:tbl><w:tblGrid><w:gridCol w:w=\"4000\"/></w:tblGrid><w:tr><w:tc>" + holder(kind, id) +
                                 "</w:tc></w:tr></w:tbl><w:p/>",
                             "");
        case Place::header:
            return writeDocx(path, before + "<w:sectPr><w:headerReference w:type=\"default\" r:id=\"rIdH\"/></w:sectPr>",
                             relationship("rIdH", "header", "header1.xml"), {{"word/header1.xml", part("hdr", holder(kind, id))}});
    }
    return false;
}

const std::vector<Kind>& kinds() {
    static const std::vector<Kind> all = [] {
        std::vector<Kind> made;
        for (const Form form : {Form::vml, Form::drawing})
            for (const bool floating : {true, false})
                for (const Place place : {Place::body, Place::cell, Place::header}) {
                    static const char* const kPlaces[] = {"Body", "Cell", "Header"};
                    const std::string word = std::string(form == Form::vml ? "Vml" : "Drawing") +
                                             (floating ? "Floating" : "InLine") + kPlaces[static_cast<int>(place)];
                    made.push_back({form, floating, place, word});
                }
        return made;
    }();
    return all;
}

std::string kindStem(std::size_t index) { return "kind" + std::to_string(index); }

class TextBoxKindsOracleTest : public apptest::ReadBackSuite<TextBoxKindsOracleTest> {
protected:
    static double evaluate(std::size_t index, const std::string& expression) {
        return shared->documents.at(kindStem(index))->evaluate(expression);
    }

private:
    void prepare(apptest::OfficeReadBack& readBack) override {
        std::vector<std::string> documents;
        std::vector<std::string> stems;
        for (std::size_t i = 0; i < kinds().size(); ++i) {
            const std::string name = kindStem(i) + ".docx";
            if (!writeKind(temporary.file(name), kinds()[i], static_cast<int>(i) + 1)) {
                readBack.problem = name + " could not be written";
                return;
            }
            documents.push_back(name);
            stems.push_back(kindStem(i));
        }
        const std::vector<std::string> rtfFiles = convertToRtfInto(documents, stems, readBack.folder, readBack.problem);
        if (!rtfFiles.empty()) readBack.read(rtfFiles, stems);
    }
};

TEST_F(TextBoxKindsOracleTest, EveryKindOfBoxIsReadBackWithItsText) {
    for (std::size_t i = 0; i < kinds().size(); ++i) {
        const Kind& kind = kinds()[i];
        SCOPED_TRACE(kind.word);
        const std::string word = "'" + kind.word + "'";
        EXPECT_EQ(evaluate(i, "count(//text:p[contains(., " + word + ")][not(.//draw:frame)])"), 1) << "its text, once";
        if (kind.floating) {
            EXPECT_EQ(evaluate(i, "count(//draw:frame/draw:text-box/text:p[normalize-space(.) = " + word + "])"), 1)
                << "no frame of its own holds the text";
        } else {
            EXPECT_EQ(evaluate(i, "count(//draw:frame[contains(., " + word + ")])"), 0) << "in a frame";
        }
    }
}

}  // namespace
}  // namespace textboxkinds
