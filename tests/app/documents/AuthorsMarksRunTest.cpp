// Marks that authors place, through the whole program into RTF: every bookmark under its own name wherever
// it stands (several at one place, between paragraphs, in rows, cells, content controls and links), so
// every reference finds its target; a heading where a field of several paragraphs ends keeps its style
// and list number; a note whose mark is the author's own text is written without a number of its own.
// The same for Word 2003 documents where they hold the same marks.
#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "tests/app/ProgramRunSupport.h"
#include "tests/app/documents/AuthoredDocuments.h"
#include "tests/app/documents/TextOutputs.h"
#include "tests/support/FileBytes.h"

namespace {

using apptest::authored::part;
using apptest::authored::relationship;
using testsupport::readBytes;
using testsupport::writeBytes;

std::string textRun(const std::string& text) {
    return "<w:r><w:t xml:space=\"preserve\">" + text + "</w:t></w:r>";
}
std::string para(const std::string& content, const std::string& style = "") {
    const std::string properties = style.empty() ? "" : "<w:pPr><w:pStyle w:val=\"" + style + "\"/></w:pPr>";
    return "<w:p>" + properties + content + "</w:p>";
}
std::string bookmarkStart(int id, const std::string& name) {
    return "<w:bookmarkStart w:id=\"" + std::to_string(id) + "\" w:name=\"" + name + "\"/>";
}
std::string bookmarkEnd(int id) {
    return "<w:bookmarkEnd w:id=\"" + std::to_string(id) + "\"/>";
}
std::string fieldMark(const char* type) {
    return "<w:r><w:fldChar w:fldCharType=\"" + std::string(type) + "\"/></w:r>";
}
std::string instruction(const std::string& code) {
    return "<w:r><w:instrText xml:space=\"preserve\">" + code + "</w:instrText></w:r>";
}

// Each name once, with how often the RTF starts and ends it.
std::map<std::string, std::pair<int, int>> bookmarksIn(const std::string& rtf) {
    std::map<std::string, std::pair<int, int>> found;
    const std::regex mark(R"(\{\\\*\\bkmk(start|end) ([^}]*)\})");
    for (std::sregex_iterator it(rtf.begin(), rtf.end(), mark), end; it != end; ++it) {
        auto& counts = found[(*it)[2].str()];
        ((*it)[1].str() == "start" ? counts.first : counts.second) += 1;
    }
    return found;
}

const std::map<std::string, std::pair<int, int>> kEveryBookmarkOnce = {
    {"InCell", {1, 1}}, {"InControl", {1, 1}}, {"InLink", {1, 1}}, {"InRow", {1, 1}}, {"Last", {1, 1}},
    {"_Ref200", {1, 1}}, {"_Toc100", {1, 1}}};

class AuthorsMarksRunTest : public apptest::ProgramRunTest {
protected:
    std::string convert(const std::string& name, const char* exporter = "RTF", const char* extension = ".rtf") {
        convertDocumentsTo(exporter);
        const apptest::RunResult result = run({name});
        EXPECT_EQ(result.status, 0) << result.errors;
        const std::string stem = name.substr(0, name.rfind('.'));
        return readBytes(temporary.file(stem + extension));
    }
};

TEST_F(AuthorsMarksRunTest, EveryBookmarkIsWrittenByItsOwnNameWhereverItStands) {
    const std::string body =
        bookmarkStart(1, "_Toc100") + bookmarkStart(2, "_Ref200") + para(textRun("Marked") + bookmarkEnd(1) + bookmarkEnd(2)) +
        "<w:tbl><w:tr>" + bookmarkStart(3, "InRow") + "<w:tc>" + bookmarkStart(4, "InCell") + para(textRun("Cell")) +
        bookmarkEnd(4) + "</w:tc>" + bookmarkEnd(3) + "</w:tr></w:tbl>" +
        "<w:sdt><w:sdtContent>" + bookmarkStart(5, "InControl") + para(textRun("Control")) + bookmarkEnd(5) +
        "</w:sdtContent></w:sdt>" +
        para("<w:hyperlink w:anchor=\"InLink\">" + bookmarkStart(6, "InLink") + textRun("Link") + bookmarkEnd(6) +
             "</w:hyperlink>") +
        para(fieldMark("begin") + instruction(" REF _Ref200 \\h ") + fieldMark("separate") + textRun("Marked") +
             fieldMark("end")) +
        bookmarkStart(7, "Last") + bookmarkEnd(7);
    ASSERT_TRUE(apptest::authored::writeDocx(temporary.file("marks.docx"), body, ""));
    const std::string rtf = convert("marks.docx");
    EXPECT_EQ(bookmarksIn(rtf), kEveryBookmarkOnce) << rtf;
    // The two that start at one place, before the first paragraph, start before its text and end after it.
    const std::size_t marked = rtf.find("Marked}");
    EXPECT_LT(rtf.find("bkmkstart _Toc100"), marked);
    EXPECT_LT(rtf.find("bkmkstart _Ref200"), marked);
    EXPECT_GT(rtf.find("bkmkend _Toc100"), marked);
    EXPECT_GT(rtf.find("bkmkend _Ref200"), marked);
    // The link's bookmark covers the link.
    const std::size_t link = rtf.find("HYPERLINK");
    EXPECT_LT(rtf.find("bkmkstart InLink"), link);
    EXPECT_GT(rtf.find("bkmkend InLink"), link);
}

TEST_F(AuthorsMarksRunTest, AWord2003DocumentsBookmarksBetweenParagraphsAreKeptToo) {
    const std::string document =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
        "<w:wordDocument xmlns:w=\"http://schemas.microsoft.com/office/word/2003/wordml\" "
        "xmlns:aml=\"http://schemas.microsoft.com/aml/2001/core\"><w:body>"
        "<aml:annotation aml:id=\"1\" w:type=\"Word.Bookmark.Start\" w:name=\"_Toc100\"/>"
        "<w:p><aml:annotation aml:id=\"2\" w:type=\"Word.Bookmark.Start\" w:name=\"_Ref200\"/>" + textRun("Marked") +
        "<aml:annotation aml:id=\"1\" w:type=\"Word.Bookmark.End\"/><aml:annotation aml:id=\"2\" w:type=\"Word.Bookmark.End\"/>"
        "</w:p><w:p><w:hlink w:bookmark=\"_Ref200\">" + textRun("Back") + "</w:hlink></w:p></w:body></w:wordDocument>";
    ASSERT_TRUE(writeBytes(temporary.file("marks2003.xml"), document));
    const std::string rtf = convert("marks2003.xml");
    const std::map<std::string, std::pair<int, int>> expected = {{"_Ref200", {1, 1}}, {"_Toc100", {1, 1}}};
    EXPECT_EQ(bookmarksIn(rtf), expected) << rtf;
}

// A table of contents ends in the first run of the heading after it: the field's groups close before the
// heading states its style and list number, which would otherwise end with them.
TEST_F(AuthorsMarksRunTest, AHeadingWhereAFieldEndsKeepsItsStyleAndNumber) {
    const std::string styles = part(
        "styles",
        "<w:style w:type=\"paragraph\" w:styleId=\"Heading1\"><w:name w:val=\"heading 1\"/><w:pPr><w:numPr>"
        "<w:ilvl w:val=\"0\"/><w:numId w:val=\"1\"/></w:numPr></w:pPr></w:style>");
    const std::string numbering = part(
        "numbering",
        "<w:abstractNum w:abstractNumId=\"0\"><w:lvl w:ilvl=\"0\"><w:start w:val=\"1\"/><w:numFmt w:val=\"upperRoman\"/>"
        "<w:lvlText w:val=\"%1.\"/></w:lvl></w:abstractNum><w:num w:numId=\"1\"><w:abstractNumId w:val=\"0\"/></w:num>");
    const std::string body =
        para(textRun("First"), "Heading1") +
        para(fieldMark("begin") + instruction(" TOC \\o \"1-3\" ") + fieldMark("separate") + textRun("First\t1")) +
        para(textRun("Second\t2")) + para(fieldMark("end") + textRun("Second"), "Heading1") + para(textRun("Third"), "Heading1");
    ASSERT_TRUE(apptest::authored::writeDocx(
        temporary.file("contents.docx"), body,
        relationship("rIdS", "styles", "styles.xml") + relationship("rIdN", "numbering", "numbering.xml"),
        {{"word/styles.xml", styles}, {"word/numbering.xml", numbering}}));
    const std::string rtf = convert("contents.docx");
    const std::size_t heading = rtf.find("Second\r\n\\par");
    ASSERT_NE(heading, std::string::npos) << rtf;
    const std::size_t properties = rtf.rfind("\\pard", heading);
    const std::size_t fieldClosed = rtf.rfind("}}}", heading);
    ASSERT_NE(fieldClosed, std::string::npos) << rtf;
    EXPECT_LT(fieldClosed, properties) << rtf;
    // The heading states the list its number comes from, as the one before the contents does.
    EXPECT_NE(rtf.substr(properties, heading - properties).find("\\ls"), std::string::npos) << rtf;
}

// A note whose mark is "*": the mark stands in the group the note follows, and neither the reference nor
// the note has an automatic number; the next note is the first numbered one.
TEST_F(AuthorsMarksRunTest, ANoteOfTheAuthorsOwnMarkHasNoNumber) {
    const std::string notes = part(
        "footnotes",
        "<w:footnote w:id=\"1\">" + para("<w:r><w:footnoteRef/></w:r>" + textRun(" Starred note.")) + "</w:footnote>"
        "<w:footnote w:id=\"2\">" + para("<w:r><w:footnoteRef/></w:r>" + textRun(" Numbered note.")) + "</w:footnote>");
    const std::string superscript = "<w:rPr><w:vertAlign w:val=\"superscript\"/></w:rPr>";
    const std::string body = para(
        textRun("Title") + "<w:r>" + superscript + "<w:footnoteReference w:customMarkFollows=\"1\" w:id=\"1\"/><w:t>*</w:t></w:r>" +
        textRun(" body") + "<w:r>" + superscript + "<w:footnoteReference w:id=\"2\"/></w:r>");
    ASSERT_TRUE(apptest::authored::writeDocx(temporary.file("starred.docx"), body,
                                             relationship("rIdF", "footnotes", "footnotes.xml"),
                                             {{"word/footnotes.xml", notes}}));
    const std::string rtf = convert("starred.docx");
    const std::size_t starred = rtf.find("*{\\footnote ");
    ASSERT_NE(starred, std::string::npos) << rtf;
    const std::size_t starredEnd = rtf.find("Starred note.", starred);
    // The automatic number is written "\chftn " (the head has "\chftnsep" too).
    EXPECT_EQ(rtf.substr(starred, starredEnd - starred).find("\\chftn "), std::string::npos) << rtf;
    EXPECT_EQ(rtf.substr(0, starred).find("\\chftn "), std::string::npos) << rtf;
    // The note's own mark is the author's.
    EXPECT_NE(rtf.find("* Starred note."), std::string::npos) << rtf;
    // The numbered note: its reference and its own mark.
    std::size_t numbers = 0;
    for (std::size_t at = rtf.find("\\chftn "); at != std::string::npos; at = rtf.find("\\chftn ", at + 1)) ++numbers;
    EXPECT_EQ(numbers, 2u) << rtf;

    std::filesystem::remove(temporary.file("starred.rtf"));
    const std::string text = convert("starred.docx", "Text", ".txt");
    EXPECT_EQ(apptest::textLines(text), std::vector<std::string>{"Title* body"}) << text;
}

}  // namespace
