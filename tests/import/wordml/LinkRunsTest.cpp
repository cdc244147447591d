// A link as it reaches the storage from both Word importers, whatever it holds: one run of text alone is
// one field-text run, as it always was; anything more (several runs, a picture, a symbol, tab or break, a
// field, a comment range) is spelt with the field codes, its start and instruction before its first run
// and its end after its last, so that every run of it stands in its result. Held in a field-text run,
// every run after the first followed the link as plain text, and a picture first left the result empty.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "model/records/character/XForm.h"
#include "model/story/StoryKinds.h"
#include "tests/import/wordml/WordMLImportSupport.h"
#include "tests/support/Base64Text.h"
#include "tests/support/PictureFixtures.h"

namespace wordmltest {
namespace {

// How a link wraps its content in one of the two vocabularies.
struct LinkVocabulary {
    const char* name;
    bool docx;
    std::string open;
    std::string close;
};

const LinkVocabulary kVocabularies[] = {
    {".docx", true, "<w:hyperlink r:id=\"rIdLink\">", "</w:hyperlink>"},
    {"Word 2003", false, "<w:hlink w:dest=\"http://example.com/\">", "</w:hlink>"},
};

const std::u16string kInstruction = u"HYPERLINK \"http://example.com/\"";
// The codes that spell a link around its result.
const std::u16string kStart = u"\x14" + kInstruction + u"\x15";
const std::u16string kEnd = u"\x16";

std::string run(const std::string& text) {
    return "<w:r><w:t xml:space=\"preserve\">" + text + "</w:t></w:r>";
}
std::string boldRun(const std::string& text) {
    return "<w:r><w:rPr><w:b/></w:rPr><w:t>" + text + "</w:t></w:r>";
}
std::string fieldMark(const char* type) {
    return std::string("<w:r><w:fldChar w:fldCharType=\"") + type + "\"/></w:r>";
}
std::string complexField(const std::string& instruction, const std::string& result) {
    return fieldMark("begin") + "<w:r><w:instrText xml:space=\"preserve\">" + instruction + "</w:instrText></w:r>" +
           fieldMark("separate") + result + fieldMark("end");
}

std::string pictureRun(bool docx) {
    if (docx)
        return "<w:r><w:drawing><wp:inline><wp:extent cx=\"254000\" cy=\"254000\"/>"
               "<wp:docPr id=\"1\" name=\"Picture 1\"/>"
               "<a:graphic><a:graphicData uri=\"http://schemas.openxmlformats.org/drawingml/2006/picture\">"
               "<pic:pic xmlns:pic=\"http://schemas.openxmlformats.org/drawingml/2006/picture\"><pic:blipFill>"
               "<a:blip r:embed=\"rIdPicture\"/></pic:blipFill></pic:pic></a:graphicData></a:graphic></wp:inline>"
               "</w:drawing></w:r>";
    const std::vector<std::uint8_t> png = picturefixtures::pngPicture(4, 4);
    return "<w:r><w:pict><w:binData w:name=\"wordml://1.png\">" + testsupport::base64Of(png) +
           "</w:binData><v:shape><v:imagedata src=\"wordml://1.png\"/></v:shape></w:pict></w:r>";
}

class LinkRunsTest : public WordMLImportTest {
protected:
    // Imports one paragraph of the content, in which LINK( and )LINK stand for the link's open and close.
    std::int16_t importParagraph(const LinkVocabulary& vocabulary, std::string content) {
        for (const auto& [placeholder, markup] :
             {std::pair<std::string, std::string>{"LINK(", vocabulary.open}, {")LINK", vocabulary.close}}) {
            for (std::size_t at = content.find(placeholder); at != std::string::npos; at = content.find(placeholder))
                content.replace(at, placeholder.size(), markup);
        }
        const std::string paragraph = "<w:p>" + content + "</w:p>";
        if (!vocabulary.docx) return import(wordDocument(paragraph));
        const std::vector<std::uint8_t> png = picturefixtures::pngPicture(4, 4);
        const std::string relationships =
            "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
            "<Relationship Id=\"rIdLink\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
            "hyperlink\" Target=\"http://example.com/\" TargetMode=\"External\"/>"
            "<Relationship Id=\"rIdPicture\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
            "relationships/image\" Target=\"media/image1.png\"/></Relationships>";
        return importPackage({
            {"word/document.xml",
             "<w:document" + kWordNamespaces +
                 " xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing\""
                 " xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\"><w:body>" + paragraph +
                 "</w:body></w:document>"},
            {"word/_rels/document.xml.rels", relationships},
            {"word/media/image1.png", std::string(png.begin(), png.end())},
        });
    }

    // The character record of the run that holds the unit at the position.
    static const XForm& formAt(const storytest::LoadedStory& loaded, std::size_t position) {
        std::int32_t found = 0;
        for (std::int32_t i = 0; i < loaded.formCount; ++i) {
            if (loaded.forms[i].position <= static_cast<std::int32_t>(position)) found = i;
        }
        return loaded.forms[found];
    }
};

TEST_F(LinkRunsTest, EveryRunOfALinkStandsBetweenItsStartAndItsEnd) {
    const std::string commentRange = "<w:commentRangeStart w:id=\"1\"/>" + run("b") + "<w:commentRangeEnd w:id=\"1\"/>";
    const struct {
        const char* title;
        std::string content;  // for the .docx, or for both when wordContent is empty
        std::string wordContent;
        std::u16string text;  // the main story, the paragraph's end included
    } cases[] = {
        {"one run of text alone stays one field-text run", "LINK(" + run("a") + ")LINK", "",
         kInstruction + u"{a\r"},
        {"so does one run of text in an insertion",
         "LINK(<w:ins w:id=\"1\" w:author=\"A\">" + run("a") + "</w:ins>)LINK",
         "LINK(<aml:annotation w:type=\"Word.Insertion\" aml:author=\"A\"><aml:content>" + run("a") +
             "</aml:content></aml:annotation>)LINK",
         kInstruction + u"{a\r"},
        {"two runs of different formatting, and the text after the link outside it",
         "LINK(" + boldRun("a") + run("b") + ")LINK" + run("c"), "", kStart + u"ab" + kEnd + u"c\r"},
        {"three runs, one in another script",
         "LINK(" + run("x") + run("y") + run("\xD0\xA1\xD0\xBB\xD0\xBE\xD0\xB2\xD0\xBE") + ")LINK", "",
         kStart + u"xy\u0421\u043B\u043E\u0432\u043E" + kEnd + u"\r"},
        {"a picture first", "LINK(" + pictureRun(true) + run("p") + ")LINK",
         "LINK(" + pictureRun(false) + run("p") + ")LINK", kStart + u"\x01p" + kEnd + u"\r"},
        {"a symbol, a tab and a break",
         "LINK(<w:r><w:sym w:font=\"Symbol\" w:char=\"F0B7\"/><w:tab/></w:r>" + run("t") +
             "<w:r><w:br/></w:r>)LINK",
         "",
         kStart + u"\u00B7\tt\x05" + kEnd + u"\r"},
        // The start stands before the link and the end, named, after it: the bookmark still covers it.
        {"bookmarks around its runs stand around the link and open nothing",
         "LINK(<w:bookmarkStart w:id=\"0\" w:name=\"in\"/>" + run("a") + run("b") +
             "<w:bookmarkEnd w:id=\"0\"/>)LINK",
         "",
         u"in" + kStart + u"ab" + kEnd + u"in\r"},
        {"a complex field inside", "LINK(" + run("a") + complexField(" PAGE ", run("1")) + ")LINK", "",
         kStart + u"a\x14 PAGE \x15" u"1\x16" + kEnd + u"\r"},
        {"a simple field inside",
         "LINK(" + run("a") + "<w:fldSimple w:instr=\"PAGE\">" + run("1") + "</w:fldSimple>)LINK", "",
         kStart + u"aPAGE{1" + kEnd + u"\r"},
        {"inside a complex field", complexField(" REF x ", "LINK(" + run("a") + run("b") + ")LINK"), "",
         u"\x14 REF x \x15" + kStart + u"ab" + kEnd + u"\x16\r"},
        {"inside a simple field, the field's text",
         "<w:fldSimple w:instr=\"REF x\">LINK(" + run("a") + run("b") + ")LINK</w:fldSimple>", "", u"REF x{ab\r"},
        {"two side by side", "LINK(" + run("a") + run("b") + ")LINKLINK(" + run("c") + run("d") + ")LINK", "",
         kStart + u"ab" + kEnd + kStart + u"cd" + kEnd + u"\r"},
        {"a comment range last", "LINK(" + run("a") + commentRange + ")LINK", "",
         kStart + u"a\x19" u"b\x19" + kEnd + u"\r"},
    };
    for (const LinkVocabulary& vocabulary : kVocabularies) {
        for (const auto& test : cases) {
            SCOPED_TRACE(std::string(test.title) + ", " + vocabulary.name);
            const std::string& content =
                !vocabulary.docx && !test.wordContent.empty() ? test.wordContent : test.content;
            ASSERT_EQ(importParagraph(vocabulary, content), 0);
            EXPECT_EQ(mainText(), test.text);
        }
    }
}

// The start carries the complex field's type in the paragraph's own formatting (an RTF reader sets the
// result inside the start's group, so a bold first run's start made the whole link bold), each run of the
// result its own formatting, and the end no kind of run: after a comment range, whose record says what it
// marks, the end taken into that record would be read as a second range end.
TEST_F(LinkRunsTest, TheCodesHaveRecordsOfTheirOwnAndEachRunItsFormatting) {
    for (const LinkVocabulary& vocabulary : kVocabularies) {
        SCOPED_TRACE(vocabulary.name);
        ASSERT_EQ(importParagraph(vocabulary, "LINK(" + boldRun("a") + run("b") +
                                                  "<w:commentRangeStart w:id=\"1\"/>" + run("c") +
                                                  "<w:commentRangeEnd w:id=\"1\"/>)LINK" + run("d")),
                  0);
        const std::u16string text = mainText();
        ASSERT_EQ(text, kStart + u"ab\x19" u"c\x19" + kEnd + u"d\r");
        const auto main = story();
        const XForm& start = formAt(*main, 0);
        EXPECT_EQ(start.fieldType, 2);
        EXPECT_EQ(start.txtFace & kFaceBold, 0u) << "the first run's bold spreads from the start";
        EXPECT_EQ(formAt(*main, 1).fieldType, 0) << "the instruction is text of the field";
        const std::size_t result = text.find(u'\x15') + 1;
        EXPECT_NE(formAt(*main, result).txtFace & kFaceBold, 0u);
        EXPECT_EQ(formAt(*main, result + 1).txtFace & kFaceBold, 0u);
        EXPECT_EQ(formAt(*main, text.rfind(u'\x19')).txtData, 31);
        const XForm& end = formAt(*main, text.find(u'\x16'));
        EXPECT_EQ(end.txtData, 0);
        EXPECT_EQ(end.fieldType, 0);
        EXPECT_EQ(formAt(*main, text.find(u'd')).txtData, 0);
    }
}

}  // namespace
}  // namespace wordmltest
