// Word 2007 packages that lack a part, through the program. What decides is what the document refers to:
// a header, footer, picture, note or comment part that something in the document needs and the package
// lacks fails the file with the part named, as does an id that names no relationship; a numbering part
// that numbered paragraphs or styles need leaves their labels out, the text written and the file counted
// failed with a warning that names the part; a part nothing refers to is no loss, however its
// relationship names it. A target outside the package is a link, never a missing part. A formatting part
// a relationship names but the package lacks converts with a warning.
#include <filesystem>
#include <map>
#include <string>

#include "tests/app/ProgramRunSupport.h"
#include "tests/app/documents/AuthoredDocuments.h"
#include "tests/support/FileBytes.h"

namespace {

using apptest::RunResult;
using apptest::authored::part;
using apptest::authored::relationship;
using apptest::authored::relationships;
using testsupport::readBytes;
using Parts = std::map<std::string, std::string>;

const char* const kLabelsLeftOut =
    "the part 'word/numbering.xml' of the document is missing: the document numbers its lists by it, so their "
    "labels were left out; the text of every list is whole";

const std::string kText = "<w:p><w:r><w:t>Body text stays whole</w:t></w:r></w:p>";

std::string paragraphWith(const std::string& runContent) {
    return "<w:p><w:r><w:t>Body text stays whole</w:t></w:r><w:r>" + runContent + "</w:r></w:p>";
}
std::string sectionWith(const std::string& reference) { return kText + "<w:sectPr>" + reference + "</w:sectPr>"; }
std::string blip(const std::string& id) {
    return "<w:drawing><wp:inline><wp:extent cx=\"9525\" cy=\"9525\"/><wp:docPr id=\"1\" name=\"Picture 1\"/>"
           "<a:graphic><a:graphicData uri=\"http://schemas.openxmlformats.org/drawingml/2006/picture\">"
           "<pic:pic xmlns:pic=\"http://schemas.openxmlformats.org/drawingml/2006/picture\"><pic:blipFill>"
           "<a:blip r:embed=\"" + id + "\"/></pic:blipFill></pic:pic></a:graphicData></a:graphic></wp:inline>"
           "</w:drawing>";
}
std::string numbered(const char* list) {
    return std::string("<w:p><w:pPr><w:numPr><w:ilvl w:val=\"0\"/><w:numId w:val=\"") + list +
           "\"/></w:numPr></w:pPr><w:r><w:t>Body text stays whole</w:t></w:r></w:p>";
}
// A notes part whose second note holds the paragraph; its first holds plain text.
std::string noteParts(const std::string& paragraph) {
    return part("footnotes", "<w:footnote w:id=\"1\"><w:p><w:r><w:t>Note</w:t></w:r></w:p></w:footnote>"
                             "<w:footnote w:id=\"2\">" + paragraph + "</w:footnote>");
}
const std::string kNotes = part("footnotes", "<w:footnote w:id=\"1\"><w:p><w:r><w:t>Note</w:t></w:r></w:p></w:footnote>");

struct MissingCase {
    const char* title;
    std::string body;
    std::string mainRelationships;
    Parts parts;
    int status;
    const char* told;         // on the standard error; null: no part is named there
    const char* outputHolds;  // the RTF written holds it; null: nothing is written
};

class MissingPartRunTest : public apptest::ProgramRunTest {};

TEST_F(MissingPartRunTest, AReferenceToAMissingPartFailsTheFileAndAnUnneededPartIsNoLoss) {
    const MissingCase cases[] = {
        {"header", sectionWith("<w:headerReference w:type=\"default\" r:id=\"rId1\"/>"),
         relationship("rId1", "header", "header1.xml"), {}, 1,
         "because the part 'word/header1.xml' of the document is missing: the document refers to it as a header",
         nullptr},
        {"footer", sectionWith("<w:footerReference w:type=\"first\" r:id=\"rId1\"/>"),
         relationship("rId1", "footer", "footer1.xml"), {}, 1,
         "the part 'word/footer1.xml' of the document is missing: the document refers to it as a footer", nullptr},
        {"header id", sectionWith("<w:headerReference w:type=\"default\" r:id=\"rId7\"/>"),
         relationship("rId1", "header", "header1.xml"), {{"word/header1.xml", part("hdr", kText)}}, 1,
         "because the relationship 'rId7' that the part 'word/document.xml' of the document refers to is missing",
         nullptr},
        {"footnotes referred to", paragraphWith("<w:footnoteReference w:id=\"1\"/>"),
         relationship("rId1", "footnotes", "footnotes.xml"), {}, 1,
         "the part 'word/footnotes.xml' of the document is missing: the document refers to it for its footnotes",
         nullptr},
        {"footnotes referred to from a header", sectionWith("<w:headerReference r:id=\"rId2\"/>"),
         relationship("rId1", "footnotes", "footnotes.xml") + relationship("rId2", "header", "header1.xml"),
         {{"word/header1.xml", part("hdr", paragraphWith("<w:footnoteReference w:id=\"1\"/>"))}}, 1,
         "the part 'word/footnotes.xml' of the document is missing", nullptr},
        {"footnotes no one refers to", kText, relationship("rId1", "footnotes", "footnotes.xml"), {}, 0, nullptr,
         "Body text stays whole"},
        // Without a relationship the notes are looked for at their conventional name.
        {"endnotes of no relationship", paragraphWith("<w:endnoteReference w:id=\"1\"/>"), "", {}, 1,
         "the part 'word/endnotes.xml' of the document is missing: the document refers to it for its endnotes",
         nullptr},
        {"comments", paragraphWith("<w:commentReference w:id=\"0\"/>"),
         relationship("rId1", "comments", "comments.xml"), {}, 1,
         "the part 'word/comments.xml' of the document is missing: the document refers to it for its comments",
         nullptr},
        {"picture", paragraphWith(blip("rId1")), relationship("rId1", "image", "media/image1.png"), {}, 1,
         "the part 'word/media/image1.png' of the document is missing: the document refers to it as a picture",
         nullptr},
        {"picture id", paragraphWith(blip("rId9")), "", {}, 1,
         "the relationship 'rId9' that the part 'word/document.xml' of the document refers to is missing", nullptr},
        {"VML picture", paragraphWith("<w:pict><v:shape><v:imagedata r:id=\"rId1\"/></v:shape></w:pict>"),
         relationship("rId1", "image", "media/image2.emf"), {}, 1,
         "the part 'word/media/image2.emf' of the document is missing: the document refers to it as a picture",
         nullptr},
        // The notes part is read whole and its names counted as it is read: what it refers to is found in
        // a note as in the body, among notes that refer to nothing.
        {"comments referred to from a note", paragraphWith("<w:footnoteReference w:id=\"2\"/>"),
         relationship("rId1", "footnotes", "footnotes.xml") + relationship("rId2", "comments", "comments.xml"),
         {{"word/footnotes.xml", noteParts(paragraphWith("<w:commentReference w:id=\"0\"/>"))}}, 1,
         "the part 'word/comments.xml' of the document is missing: the document refers to it for its comments",
         nullptr},
        {"numbering of a note's paragraph", paragraphWith("<w:footnoteReference w:id=\"2\"/>"),
         relationship("rId1", "footnotes", "footnotes.xml") + relationship("rId2", "numbering", "numbering.xml"),
         {{"word/footnotes.xml", noteParts(numbered("3"))}}, 1, kLabelsLeftOut, "Body text stays whole"},
        {"picture in a note", paragraphWith("<w:footnoteReference w:id=\"2\"/>"),
         relationship("rId1", "footnotes", "footnotes.xml"),
         {{"word/footnotes.xml", noteParts(paragraphWith(blip("rIdP")))},
          {"word/_rels/footnotes.xml.rels", relationships(relationship("rIdP", "image", "media/note.png"))}},
         1, "the part 'word/media/note.png' of the document is missing", nullptr},
        {"picture in a header", sectionWith("<w:headerReference r:id=\"rId1\"/>"),
         relationship("rId1", "header", "header1.xml"),
         {{"word/header1.xml", part("hdr", paragraphWith(blip("rIdP")))},
          {"word/_rels/header1.xml.rels", relationships(relationship("rIdP", "image", "media/logo.png"))}},
         1, "the part 'word/media/logo.png' of the document is missing", nullptr},
        {"numbering", numbered("3"), relationship("rId1", "numbering", "numbering.xml"), {}, 1, kLabelsLeftOut,
         "Body text stays whole"},
        {"numbering of no relationship", numbered("1"), "", {}, 1, kLabelsLeftOut, "Body text stays whole"},
        {"numbering of a style", kText,
         relationship("rId1", "numbering", "numbering.xml") + relationship("rId2", "styles", "styles.xml"),
         {{"word/styles.xml",
           part("styles", "<w:style w:type=\"paragraph\" w:styleId=\"L\"><w:pPr><w:numPr><w:numId w:val=\"1\"/>"
                          "</w:numPr></w:pPr></w:style>")}},
         1, kLabelsLeftOut, "Body text stays whole"},
        {"numbering taken away", numbered("0"), relationship("rId1", "numbering", "numbering.xml"), {}, 0, nullptr,
         "Body text stays whole"},
        {"numbering no paragraph uses", kText, relationship("rId1", "numbering", "numbering.xml"), {}, 0, nullptr,
         "Body text stays whole"},
        {"parts nothing needs",
         kText,
         relationship("rId1", "comments", "comments.xml") + relationship("rId2", "glossaryDocument", "glossary/document.xml") +
             relationship("rId3", "customXml", "../customXml/item1.xml") +
             relationship("rId4", "printerSettings", "printerSettings/printerSettings1.bin") +
             relationship("rId5", "externalLink", "externalLinks/externalLink1.xml"),
         {}, 0, nullptr, "Body text stays whole"},
        // Targets that leave the package, or are URIs of their own, are links: nothing of the package is missing.
        {"header outside the package", sectionWith("<w:headerReference r:id=\"rId1\"/>"),
         relationship("rId1", "header", "../../x.xml"), {}, 0, nullptr, "Body text stays whole"},
        {"picture at an address", paragraphWith(blip("rId1")),
         relationship("rId1", "image", "https://example.com/p.png"), {}, 0, nullptr, "Body text stays whole"},
        {"link at an address", "<w:p><w:hyperlink r:id=\"rId1\"><w:r><w:t>a link</w:t></w:r></w:hyperlink></w:p>",
         relationship("rId1", "hyperlink", "https://example.com/a"), {}, 0, nullptr,
         "HYPERLINK \"https://example.com/a\""},
        {"link leaving the package", "<w:p><w:hyperlink r:id=\"rId1\"><w:r><w:t>a link</w:t></w:r></w:hyperlink></w:p>",
         relationship("rId1", "hyperlink", "../../x.xml"), {}, 0, nullptr, "HYPERLINK \"../../x.xml\""},
    };
    for (const MissingCase& c : cases) {
        SCOPED_TRACE(c.title);
        const std::string file = temporary.file("missing.docx");
        const std::string output = temporary.file("missing.rtf");
        std::filesystem::remove(output);
        ASSERT_TRUE(apptest::authored::writeDocx(file, c.body, c.mainRelationships, c.parts));
        const RunResult result = run({"missing.docx"});
        EXPECT_EQ(result.status, c.status) << result.errors;
        if (c.told != nullptr) {
            EXPECT_NE(result.errors.find(c.told), std::string::npos) << result.errors;
        } else {
            EXPECT_EQ(result.errors.find("the part"), std::string::npos) << result.errors;
        }
        if (c.outputHolds == nullptr) {
            EXPECT_FALSE(std::filesystem::exists(output)) << "a failed file was written";
        } else {
            EXPECT_NE(readBytes(output).find(c.outputHolds), std::string::npos) << readBytes(output);
        }
    }
}

// A formatting part a relationship names but the package lacks: the text converts whole, status 0, with
// one warning naming the part, counted in the summary as a damaged one is. One looked for only at its
// conventional name is no part of this package, and says nothing.
TEST_F(MissingPartRunTest, AMissingFormattingPartThatIsNamedIsWarnedOf) {
    logInDefaultFolder(kNotifyShowSummary);
    const std::string named = relationship("rId1", "styles", "styles.xml") + relationship("rId2", "theme", "theme/theme1.xml") +
                              relationship("rId3", "settings", "settings.xml") +
                              relationship("rId4", "fontTable", "fontTable.xml") +
                              relationship("rId5", "webSettings", "webSettings.xml");
    ASSERT_TRUE(apptest::authored::writeDocx(temporary.file("named.docx"), kText, named));
    ASSERT_TRUE(apptest::authored::writeDocx(temporary.file("unnamed.docx"), kText, ""));
    const RunResult result = run({"named.docx", "unnamed.docx"});
    EXPECT_EQ(result.status, 0) << result.errors;
    for (const char* part : {"word/styles.xml", "word/theme/theme1.xml", "word/settings.xml", "word/fontTable.xml",
                             "word/webSettings.xml"}) {
        const std::string warning = std::string("the part '") + part +
                                    "' of its package is missing, and the formatting it would hold was left out; the "
                                    "text is whole";
        const std::size_t at = result.errors.find(warning);
        EXPECT_NE(at, std::string::npos) << result.errors;
        EXPECT_EQ(result.errors.find(warning, at + 1), std::string::npos) << "told once: " << result.errors;
    }
    EXPECT_EQ(result.errors.find("unnamed.docx' was converted, but"), std::string::npos) << result.errors;
    EXPECT_NE(readBytes(temporary.file("named.rtf")).find("Body text stays whole"), std::string::npos);
    EXPECT_NE(result.output.find("One file was converted with a warning:\n\u2022 The file 'named.docx' was converted, but "
                                 "the part"),
              std::string::npos)
        << result.output;
}

// A part without text that was left out says what went with it, on standard error and in the log alike:
// a styles part that paragraphs take styles from, or that a list takes its levels from, takes the list
// labels its styles held, so "the text is whole" is said only where nothing takes a style from it; the
// package's property parts hold the document's properties, not its formatting.
TEST_F(MissingPartRunTest, APartLeftOutSaysWhatWentWithIt) {
    logInDefaultFolder();
    const std::string styled = "<w:p><w:pPr><w:pStyle w:val=\"Heading1\"/></w:pPr><w:r><w:t>Body text stays whole</w:t>"
                               "</w:r></w:p>";
    const std::string stylesNamed = relationship("rIdS", "styles", "styles.xml");
    const std::string listOfAStyle =
        part("numbering", "<w:abstractNum w:abstractNumId=\"0\"><w:numStyleLink w:val=\"Bullets\"/></w:abstractNum>"
                          "<w:num w:numId=\"1\"><w:abstractNumId w:val=\"0\"/></w:num>");
    const char* labelsMayBeLost =
        "the part 'word/styles.xml' of its package is missing, and the formatting and the list labels its styles would "
        "hold were left out; paragraphs that take a style from it may have lost their list labels";
    struct Case {
        const char* title;
        std::string body;
        std::string mainRelationships;
        Parts parts;
        const char* told;
        bool whole;  // the warning may say that the text is whole
    } const cases[] = {
        {"styles a paragraph takes, missing", styled, stylesNamed, {}, labelsMayBeLost, false},
        // The paragraph behind a style (revised away) is not shown: nothing takes a style.
        {"styles a revision took away, missing",
         "<w:p><w:pPr><w:pPrChange><w:pPr><w:pStyle w:val=\"Heading1\"/></w:pPr></w:pPrChange></w:pPr><w:r><w:t>Body "
         "text stays whole</w:t></w:r></w:p>",
         stylesNamed, {},
         "the part 'word/styles.xml' of its package is missing, and the formatting it would hold was left out; the text "
         "is whole",
         true},
        {"styles a list takes its levels from, missing", numbered("1"),
         stylesNamed + relationship("rIdN", "numbering", "numbering.xml"), {{"word/numbering.xml", listOfAStyle}},
         labelsMayBeLost, false},
        {"styles a paragraph takes, damaged", styled, stylesNamed, {{"word/styles.xml", "<w:styles"}},
         "the part 'word/styles.xml' of its package is damaged and was left out with the formatting and the list labels "
         "its styles held; paragraphs that take a style from it may have lost their list labels",
         false},
        {"core properties damaged", kText, "", {{"docProps/core.xml", "<cp:coreProperties"}},
         "the part 'docProps/core.xml' of its package is damaged and was left out with the document's properties it "
         "holds (its author, title and dates); the text and its formatting are whole",
         true},
        // app.xml holds what the writing application noted, never the author, title or dates.
        {"application properties damaged", kText, "", {{"docProps/app.xml", "<Properties"}},
         "the part 'docProps/app.xml' of its package is damaged and was left out with the application's properties it "
         "holds (the application, the company and the counts of pages, words and characters, which only pace the "
         "progress); the text and its formatting are whole",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        std::filesystem::remove(temporary.file("left.rtf"));
        ASSERT_TRUE(apptest::authored::writeDocx(temporary.file("left.docx"), c.body, c.mainRelationships, c.parts));
        const RunResult result = run({"left.docx"});
        EXPECT_EQ(result.status, 0) << result.errors;
        EXPECT_NE(result.errors.find(c.told), std::string::npos) << result.errors;
        EXPECT_NE(logText().find(c.told), std::string::npos) << logText();
        EXPECT_EQ(result.errors.find("whole") != std::string::npos, c.whole) << result.errors;
        EXPECT_NE(readBytes(temporary.file("left.rtf")).find("Body text stays whole"), std::string::npos);
    }
}

// A workbook's theme and the package's properties carry formatting and facts only: named but missing,
// the cells convert whole with one warning for each.
TEST_F(MissingPartRunTest, AWorkbooksMissingThemeAndPropertiesAreWarnedOf) {
    const std::string core = "<Relationship Id=\"rId3\" Type=\"http://schemas.openxmlformats.org/package/2006/"
                             "relationships/metadata/core-properties\" Target=\"docProps/core.xml\"/>";
    const Parts parts = {
        {"[Content_Types].xml",
         "<?xml version=\"1.0\"?><Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
         "<Default Extension=\"xml\" ContentType=\"application/xml\"/></Types>"},
        {"_rels/.rels", relationships(relationship("rId1", "officeDocument", "xl/workbook.xml") +
                                      relationship("rId2", "extended-properties", "docProps/app.xml") + core)},
        {"xl/workbook.xml",
         "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
         "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets>"
         "<sheet name=\"Sheet1\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"},
        {"xl/_rels/workbook.xml.rels", relationships(relationship("rId1", "worksheet", "worksheets/sheet1.xml") +
                                                     relationship("rId2", "theme", "theme/theme1.xml"))},
        {"xl/worksheets/sheet1.xml",
         "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>"
         "<row r=\"1\"><c r=\"A1\"><v>42</v></c></row></sheetData></worksheet>"},
    };
    ASSERT_TRUE(apptest::authored::writePackage(temporary.file("book.xlsx"), parts));
    const RunResult result = run({"book.xlsx"});
    EXPECT_EQ(result.status, 0) << result.errors;
    for (const char* part : {"xl/theme/theme1.xml", "docProps/app.xml", "docProps/core.xml"}) {
        EXPECT_NE(result.errors.find(std::string("the part '") + part + "' of its package is missing"),
                  std::string::npos)
            << result.errors;
    }
    // The properties are named as what they are, never as formatting.
    EXPECT_NE(result.errors.find("the part 'docProps/core.xml' of its package is missing, and the document's properties "
                                 "it would hold (its author, title and dates) were left out"),
              std::string::npos)
        << result.errors;
    EXPECT_NE(result.errors.find("the part 'docProps/app.xml' of its package is missing, and the application's "
                                 "properties it would hold (the application, the company and the counts of pages, "
                                 "words and characters, which only pace the progress) were left out"),
              std::string::npos)
        << result.errors;
    EXPECT_EQ(result.errors.find("'docProps/app.xml' of its package is missing, and the document's properties"),
              std::string::npos)
        << result.errors;
    EXPECT_EQ(readBytes(temporary.file("book.csv")), "\"42\"\r\n");
}

}  // namespace
