// .docx documents of paragraph layout converted by the program to RTF and read back by LibreOffice:
// automatic space before and after a paragraph, the order in which the document defaults, a table
// style and the paragraph's own style space it, and a numbered paragraph's own indent. The documents are converted once for the suite
// (starting LibreOffice costs seconds).
#include <string>
#include <vector>

#include "tests/app/documents/AuthoredDocuments.h"
#include "tests/app/oracle/OfficeReadBack.h"

namespace {

using namespace apptest::authored;

std::string spacedParagraph(const std::string& properties, const std::string& text) {
    return "<w:p><w:pPr>" + properties + "</w:pPr><w:r><w:t>" + text + "</w:t></w:r></w:p>";
}

// Paragraphs spaced automatically (the amounts beside are 100 twips), a paragraph in a style based on
// no other under a default style that spaces 400 twips after, and a table whose style spaces nothing
// after its paragraphs.
bool writeSpacing(const std::string& path) {
    const std::string styles =
        "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Normal\"><w:name w:val=\"Normal\"/>"
        "<w:pPr><w:spacing w:after=\"400\"/></w:pPr></w:style><w:style w:type=\"paragraph\" w:styleId=\"Free\">"
        "<w:name w:val=\"Free\"/><w:pPr><w:spacing w:before=\"0\"/></w:pPr></w:style>"
        "<w:style w:type=\"table\" w:styleId=\"Tight\"><w:name w:val=\"Tight\"/><w:pPr><w:spacing w:after=\"0\"/></w:pPr>"
        "</w:style>";
    const std::string automatic = "<w:spacing w:before=\"100\" w:beforeAutospacing=\"1\" w:after=\"100\" w:afterAutospacing=\"1\"/>";
    const std::string table = "<w:tbl><w:tblPr><w:tblStyle w:val=\"Tight\"/></w:tblPr><w:tblGrid><w:gridCol w:w=\"3000\"/>"
                              "</w:tblGrid><w:tr>" + cell(paragraph("In cell")) + "</w:tr></w:tbl>";
    const std::string body = paragraph("First") + spacedParagraph(automatic, "Auto spaced") +
                             spacedParagraph("<w:pStyle w:val=\"Free\"/>", "Unbased") + table + paragraph("End");
    return writeDocx(path, body, relationship("rIdS", "styles", "styles.xml"), {{"word/styles.xml", part("styles", styles)}});
}

// A numbered list whose level indents 720 twips, and an item of it indented 1800 twips of its own.
bool writeListIndents(const std::string& path) {
    const std::string numbering =
        "<w:abstractNum w:abstractNumId=\"1\"><w:lvl w:ilvl=\"0\"><w:start w:val=\"1\"/><w:numFmt w:val=\"decimal\"/>"
        "<w:lvlText w:val=\"%1.\"/><w:pPr><w:ind w:left=\"720\" w:hanging=\"360\"/></w:pPr></w:lvl></w:abstractNum>"
        "<w:num w:numId=\"1\"><w:abstractNumId w:val=\"1\"/></w:num>";
    const std::string list = "<w:numPr><w:ilvl w:val=\"0\"/><w:numId w:val=\"1\"/></w:numPr>";
    const std::string body = spacedParagraph(list, "Level indent") +
                             spacedParagraph(list + "<w:ind w:left=\"1800\" w:hanging=\"360\"/>", "Own indent");
    return writeDocx(path, body, relationship("rIdN", "numbering", "numbering.xml"),
                     {{"word/numbering.xml", part("numbering", numbering)}});
}

class WordLayoutOracleTest : public apptest::ReadBackSuite<WordLayoutOracleTest> {
protected:
    // One margin of the paragraph that reads `text`, in inches, from its automatic style.
    static double margin(const std::string& stem, const std::string& text, const std::string& side) {
        return shared->documents.at(stem)->evaluate(
            "number(substring-before(//style:style[@style:name = //text:p[normalize-space(.)='" + text +
            "']/@text:style-name]/style:paragraph-properties/@fo:margin-" + side + ", 'in'))");
    }

private:
    void prepare(apptest::OfficeReadBack& readBack) override {
        const std::vector<std::string> stems = {"spacing", "lists"};
        if (!writeSpacing(temporary.file("spacing.docx")) || !writeListIndents(temporary.file("lists.docx"))) {
            readBack.problem = "the documents were not written";
            return;
        }
        const std::vector<std::string> rtfFiles = convertToRtfInto({"spacing.docx", "lists.docx"}, stems, readBack.folder, readBack.problem);
        if (!rtfFiles.empty()) readBack.read(rtfFiles, stems);
    }
};

// Automatic space is 14 points (0.194 in) where the reader spaces as web pages do; the amount beside it,
// 100 twips, would be 0.069 in.
TEST_F(WordLayoutOracleTest, AutomaticSpaceIsSizedByTheReader) {
    EXPECT_NEAR(margin("spacing", "Auto spaced", "top"), 0.194, 0.01);
    EXPECT_NEAR(margin("spacing", "Auto spaced", "bottom"), 0.194, 0.01);
}

// 400 twips are 0.278 in.
TEST_F(WordLayoutOracleTest, TheParagraphsOwnStyleSpacesItOverTheTableStyleAndOnlyItsChain) {
    EXPECT_NEAR(margin("spacing", "In cell", "bottom"), 0.278, 0.01) << "the default style stands over the table style";
    EXPECT_NEAR(margin("spacing", "Unbased", "bottom"), 0.0, 0.01) << "a style based on none takes no default spacing";
}

// 1800 twips are 1.25 in; the level's 720 twips (0.5 in) reach the reader through the list itself.
TEST_F(WordLayoutOracleTest, ANumberedParagraphsOwnIndentStandsOverItsLevels) {
    EXPECT_NEAR(margin("lists", "Own indent", "left"), 1.25, 0.01);
}

}  // namespace
