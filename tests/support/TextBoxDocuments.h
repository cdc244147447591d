#pragma once
// Documents whose text boxes repeat their shapes' ids or have none, as word processors write them (one
// gives every VML fallback of a .docx no id, or the same one, and every shape of a Word 2003 document the
// same id), each with the stories its boxes must become (name and text) and the lines of its UTF-16 text.
// Every box has words of its own, in Latin and in another script, so a box that shows another's text or
// none shows at once.
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace textboxdocs {

enum class Format { docx, word2003 };

struct Case {
    const char* what;
    Format format;
    std::string body;
    std::vector<std::pair<std::string, std::u16string>> stories;  // name, text, in document order
    std::vector<std::string> lines;                                // the UTF-16 text's lines, as UTF-8
    std::vector<std::string> boxWords;                             // each box's Latin word, in the order written
};

inline std::string paragraph(const std::string& text) {
    return "<w:p><w:r><w:t>" + text + "</w:t></w:r></w:p>";
}

// A VML text box as a fallback or a Word 2003 shape writes it; idAttribute is empty or ` id="..."`.
inline std::string vmlBox(const std::string& idAttribute, const std::string& content, const char* shape = "shape") {
    return std::string("<w:pict><v:") + shape + idAttribute +
           " style=\"position:absolute;margin-left:0;margin-top:0;width:140pt;height:40pt;z-index:1\"><v:textbox>"
           "<w:txbxContent>" + content + "</w:txbxContent></v:textbox></v:" + shape + "></w:pict>";
}

// A drawing's text box; with a fallback, the markup-compatibility block around it and its VML twin.
inline std::string drawingBox(int id, const std::string& content) {
    return "<w:drawing><wp:anchor distT=\"0\" distB=\"0\" distL=\"0\" distR=\"0\" simplePos=\"0\" relativeHeight=\"2\" "
           "behindDoc=\"0\" locked=\"0\" layoutInCell=\"1\" allowOverlap=\"1\"><wp:simplePos x=\"0\" y=\"0\"/>"
           "<wp:positionH relativeFrom=\"column\"><wp:posOffset>0</wp:posOffset></wp:positionH>"
           "<wp:positionV relativeFrom=\"paragraph\"><wp:posOffset>0</wp:posOffset></wp:positionV>"
           "<wp:extent cx=\"1778000\" cy=\"508000\"/><wp:wrapSquare wrapText=\"bothSides\"/><wp:docPr id=\"" +
           std::to_string(id) + "\" name=\"Frame" + std::to_string(id) + "\"/><a:graphic><a:graphicData "
           "uri=\"http://schemas.microsoft.com/office/word/2010/wordprocessingShape\"><wps:wsp><wps:cNvSpPr txBox=\"1\"/>"
           "<wps:spPr><a:prstGeom prst=\"rect\"/></wps:spPr><wps:txbx><w:txbxContent>" + content +
           "</w:txbxContent></wps:txbx><wps:bodyPr/></wps:wsp></a:graphicData></a:graphic></wp:anchor></w:drawing>";
}
inline std::string drawingWithFallback(int id, const std::string& fallbackIdAttribute, const std::string& content) {
    return "<mc:AlternateContent><mc:Choice Requires=\"wps\">" + drawingBox(id, content) + "</mc:Choice><mc:Fallback>" +
           vmlBox(fallbackIdAttribute, content, "rect") + "</mc:Fallback></mc:AlternateContent>";
}

// A paragraph whose text follows (or, with boxFirst, comes after) a run holding the box.
inline std::string anchoring(const std::string& text, const std::string& box, bool boxFirst = false) {
    const std::string words = "<w:r><w:t>" + text + "</w:t></w:r>";
    const std::string holder = "<w:r>" + box + "</w:r>";
    return "<w:p>" + (boxFirst ? holder + words : words + holder) + "</w:p>";
}

inline const std::vector<Case>& cases() {
    static const std::vector<Case> all = {
        {"Word 2003: three boxes sharing one id, each before its paragraph's text",
         Format::word2003,
         paragraph("Before") + anchoring("One", vmlBox(" id=\"_x0_0_0_0\"", paragraph("Alpha Альфа")), true) +
             anchoring("Two", vmlBox(" id=\"_x0_0_0_0\"", paragraph("Beta Βήτα")), true) +
             anchoring("Three", vmlBox(" id=\"_x0_0_0_0\"", paragraph("Gamma 文本框")), true) + paragraph("After"),
         {{"_x0_0_0_0", u"Alpha Альфа\r"}, {"_x0_0_0_0#2", u"Beta Βήτα\r"}, {"_x0_0_0_0#3", u"Gamma 文本框\r"}},
         {"Before", "Alpha Альфа", "One", "Beta Βήτα", "Two", "Gamma 文本框", "Three", "After"},
         {"Alpha", "Beta", "Gamma"}},
        {"Word 2003: a box without an id between two with ids",
         Format::word2003,
         anchoring("One", vmlBox(" id=\"box\"", paragraph("Alpha Альфа"))) +
             anchoring("Two", vmlBox("", paragraph("Beta Βήτα"))) +
             anchoring("Three", vmlBox(" id=\"box\"", paragraph("Gamma 文本框"))),
         {{"box", u"Alpha Альфа\r"}, {"textbox", u"Beta Βήτα\r"}, {"box#2", u"Gamma 文本框\r"}},
         {"OneAlpha Альфа", "", "TwoBeta Βήτα", "", "ThreeGamma 文本框"},
         {"Alpha", "Beta", "Gamma"}},
        {".docx: drawings whose fallbacks have no id",
         Format::docx,
         anchoring("One", drawingWithFallback(1, "", paragraph("Alpha Альфа"))) +
             anchoring("Two", drawingWithFallback(2, "", paragraph("Beta Βήτα"))),
         {{"textbox", u"Alpha Альфа\r"}, {"textbox#2", u"Beta Βήτα\r"}},
         {"OneAlpha Альфа", "", "TwoBeta Βήτα"},
         {"Alpha", "Beta"}},
        {".docx: drawings whose fallbacks share one id",
         Format::docx,
         anchoring("One", drawingWithFallback(1, " id=\"shape_0\"", paragraph("Alpha Альфа"))) +
             anchoring("Two", drawingWithFallback(2, " id=\"shape_0\"", paragraph("Beta Βήτα"))) +
             anchoring("Three", drawingWithFallback(3, " id=\"shape_0\"", paragraph("Gamma 文本框"))),
         {{"shape_0", u"Alpha Альфа\r"}, {"shape_0#2", u"Beta Βήτα\r"}, {"shape_0#3", u"Gamma 文本框\r"}},
         {"OneAlpha Альфа", "", "TwoBeta Βήτα", "", "ThreeGamma 文本框"},
         {"Alpha", "Beta", "Gamma"}},
        {".docx: drawings without fallbacks sharing one id",
         Format::docx,
         anchoring("One", drawingBox(4, paragraph("Alpha Альфа"))) + anchoring("Two", drawingBox(4, paragraph("Beta Βήτα"))),
         {{"drawing4", u"Alpha Альфа\r"}, {"drawing4#2", u"Beta Βήτα\r"}},
         {"OneAlpha Альфа", "", "TwoBeta Βήτα"},
         {"Alpha", "Beta"}},
        {".docx: a box inside a box, both of one id",
         Format::docx,
         anchoring("One", vmlBox(" id=\"shape_0\"", paragraph("Alpha Альфа") +
                                                       anchoring("Inner", vmlBox(" id=\"shape_0\"", paragraph("Beta Βήτα"))))),
         {{"shape_0", u"Alpha Альфа\rInner\x01\r"}, {"shape_0#2", u"Beta Βήτα\r"}},
         {"OneAlpha Альфа", "InnerBeta Βήτα"},
         {"Alpha", "Beta"}},
    };
    return all;
}

inline std::string word2003Document(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?><?mso-application progid=\"Word.Document\"?>"
           "<w:wordDocument xmlns:w=\"http://schemas.microsoft.com/office/word/2003/wordml\" "
           "xmlns:v=\"urn:schemas-microsoft-com:vml\" xmlns:o=\"urn:schemas-microsoft-com:office:office\"><w:body>" +
           body + "</w:body></w:wordDocument>";
}

// The parts of a .docx holding the body, by path.
inline std::map<std::string, std::string> docxParts(const std::string& body) {
    const std::string relationships = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
    return {
        {"[Content_Types].xml",
         "<?xml version=\"1.0\"?><Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
         "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
         "<Default Extension=\"xml\" ContentType=\"application/xml\"/></Types>"},
        {"_rels/.rels", "<?xml version=\"1.0\"?><Relationships "
                        "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship Id=\"rId1\" "
                        "Type=\"" + relationships + "/officeDocument\" Target=\"word/document.xml\"/></Relationships>"},
        {"word/document.xml",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?><w:document "
         "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" xmlns:r=\"" + relationships + "\" "
         "xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\" "
         "xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing\" "
         "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
         "xmlns:wps=\"http://schemas.microsoft.com/office/word/2010/wordprocessingShape\" "
         "xmlns:v=\"urn:schemas-microsoft-com:vml\" mc:Ignorable=\"wps\"><w:body>" + body + "</w:body></w:document>"},
    };
}

}  // namespace textboxdocs
