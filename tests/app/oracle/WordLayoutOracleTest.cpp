// .docx documents of paragraph layout converted by the program to RTF and read back by LibreOffice:
// automatic space before and after a paragraph, the order in which the document defaults, a table
// style and the paragraph's own style space it, a numbered paragraph's own indent and its number's
// look, and the font and size of a link whose character style names neither. The documents are converted once for the suite
// (starting LibreOffice costs seconds).
#include <string>
#include <vector>

#include "tests/app/documents/AuthoredDocuments.h"
#include "tests/app/oracle/OfficeReadBack.h"

namespace apptest::authored {
namespace {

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

// Two numbered lists whose levels name no font, size or colour: the items of one have a mark of 28 pt
// red sans (their text too), those of the other plain marks under document defaults of 10 pt serif,
// while the font table starts with another font. Each number takes its paragraphs' marks.
bool writeListLabels(const std::string& path) {
    const std::string styles =
        "<w:docDefaults><w:rPrDefault><w:rPr><w:rFonts w:ascii=\"DejaVu Serif\" w:hAnsi=\"DejaVu Serif\"/>"
        "<w:sz w:val=\"20\"/></w:rPr></w:rPrDefault></w:docDefaults>";
    const std::string fonts = "<w:font w:name=\"Liberation Mono\"/><w:font w:name=\"DejaVu Serif\"/>";
    const std::string level = "<w:lvl w:ilvl=\"0\"><w:start w:val=\"1\"/><w:numFmt w:val=\"decimal\"/><w:lvlText w:val=\"%1.\"/>"
                              "<w:pPr><w:ind w:left=\"1440\" w:hanging=\"1080\"/></w:pPr></w:lvl>";
    const std::string numbering = "<w:abstractNum w:abstractNumId=\"1\">" + level + "</w:abstractNum>"
                                  "<w:abstractNum w:abstractNumId=\"2\">" + level + "</w:abstractNum>"
                                  "<w:num w:numId=\"1\"><w:abstractNumId w:val=\"1\"/></w:num>"
                                  "<w:num w:numId=\"2\"><w:abstractNumId w:val=\"2\"/></w:num>";
    const std::string large = "<w:rFonts w:ascii=\"DejaVu Sans\" w:hAnsi=\"DejaVu Sans\"/><w:color w:val=\"C00000\"/>"
                              "<w:sz w:val=\"56\"/>";
    const auto item = [](const std::string& list, const std::string& look, const std::string& text) {
        return "<w:p><w:pPr><w:numPr><w:ilvl w:val=\"0\"/><w:numId w:val=\"" + list + "\"/></w:numPr><w:rPr>" + look +
               "</w:rPr></w:pPr><w:r><w:rPr>" + look + "</w:rPr><w:t>" + text + "</w:t></w:r></w:p>";
    };
    const std::string body = item("1", large, "Large one") + item("1", large, "Large two") +
                             item("2", "", "Plain one") + item("2", "", "Plain two");
    return writeDocx(path, body,
                     relationship("rIdS", "styles", "styles.xml") + relationship("rIdN", "numbering", "numbering.xml") +
                         relationship("rIdF", "fontTable", "fontTable.xml"),
                     {{"word/styles.xml", part("styles", styles)},
                      {"word/numbering.xml", part("numbering", numbering)},
                      {"word/fontTable.xml", part("fonts", fonts)}});
}

// A link in the Hyperlink character style (a colour and an underline, no font or size) in paragraphs of
// a style that sets the font and size, and in a heading of another font: each link shows its
// paragraph's font and size, as the words beside it do.
bool writeLinks(const std::string& path) {
    const std::string styles =
        "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Normal\"><w:name w:val=\"Normal\"/>"
        "<w:rPr><w:rFonts w:ascii=\"DejaVu Sans\" w:hAnsi=\"DejaVu Sans\"/><w:sz w:val=\"28\"/></w:rPr></w:style>"
        "<w:style w:type=\"paragraph\" w:styleId=\"Title\"><w:name w:val=\"Title\"/><w:basedOn w:val=\"Normal\"/>"
        "<w:rPr><w:rFonts w:ascii=\"DejaVu Serif\" w:hAnsi=\"DejaVu Serif\"/><w:sz w:val=\"40\"/></w:rPr></w:style>"
        "<w:style w:type=\"character\" w:styleId=\"Hyperlink\"><w:name w:val=\"Hyperlink\"/>"
        "<w:rPr><w:color w:val=\"0000FF\"/><w:u w:val=\"single\"/></w:rPr></w:style>";
    const auto linked = [](const std::string& style, const std::string& text) {
        return "<w:p>" + (style.empty() ? "" : "<w:pPr><w:pStyle w:val=\"" + style + "\"/></w:pPr>") +
               "<w:r><w:t xml:space=\"preserve\">See </w:t></w:r><w:hyperlink r:id=\"rIdL\"><w:r><w:rPr>"
               "<w:rStyle w:val=\"Hyperlink\"/></w:rPr><w:t>" + text + "</w:t></w:r></w:hyperlink></w:p>";
    };
    const std::string body = linked("", "the plain link") + linked("Title", "the title link");
    return writeDocx(path, body,
                     relationship("rIdS", "styles", "styles.xml") +
                         relationship("rIdL", "hyperlink", "http://example.com/", true),
                     {{"word/styles.xml", part("styles", styles)}});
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
        const std::vector<std::string> stems = {"spacing", "lists", "links", "labels"};
        if (!writeSpacing(temporary.file("spacing.docx")) || !writeListIndents(temporary.file("lists.docx")) ||
            !writeLinks(temporary.file("links.docx")) || !writeListLabels(temporary.file("labels.docx"))) {
            readBack.problem = "the documents were not written";
            return;
        }
        const std::vector<std::string> rtfFiles = convertToRtfInto({"spacing.docx", "lists.docx", "links.docx", "labels.docx"},
                                                                   stems, readBack.folder, readBack.problem);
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

// The reader wraps the link's text in its character style and, innermost, a span of the run's own
// formatting: that span must carry the paragraph's font and size, or the character style's (a serif
// face, 12 pt) shows.
TEST_F(WordLayoutOracleTest, ALinksCharacterStyleKeepsTheTextsOwnFontAndSize) {
    const struct {
        const char* link;
        const char* font;
        const char* size;
    } cases[] = {
        {"the plain link", "DejaVu Sans", "14pt"},
        {"the title link", "DejaVu Serif", "20pt"},
    };
    for (const auto& c : cases) {
        const std::string expression =
            std::string("count(//text:span[not(text:span)][normalize-space(.)='") + c.link +
            "'][@text:style-name = //style:style[style:text-properties[@style:font-name='" + c.font +
            "' and @fo:font-size='" + c.size + "']]/@style:name])";
        EXPECT_GE(shared->documents.at("links")->evaluate(expression), 1) << c.link << "\n  " << expression;
    }
}

// The reader draws a list's number in the character style its first level names; that style must carry
// the font and size of the items' marks. (This reader takes no colour from a list level.)
TEST_F(WordLayoutOracleTest, AListNumberTakesItsParagraphsMarks) {
    const struct {
        const char* item;
        const char* look;
    } cases[] = {
        {"Large one", "@style:font-name='DejaVu Sans' and @fo:font-size='28pt'"},
        {"Plain two", "@style:font-name='DejaVu Serif' and @fo:font-size='10pt'"},
    };
    for (const auto& c : cases) {
        // The list style of the item's list, its first level's character style, and that style's look.
        const std::string list = std::string("//text:list[.//text:p[normalize-space(.)='") + c.item + "']]/@text:style-name";
        const std::string labelStyle = "//text:list-style[@style:name = " + list + "]/*[@text:level='1']/@text:style-name";
        const std::string expression =
            "count(//style:style[@style:name = " + labelStyle + "]/style:text-properties[" + c.look + "])";
        EXPECT_GE(shared->documents.at("labels")->evaluate(expression), 1) << c.item << "\n  " << expression;
    }
}

}  // namespace
}  // namespace apptest::authored
