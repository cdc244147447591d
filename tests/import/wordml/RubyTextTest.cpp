// A ruby (w:ruby: its reading in w:rt, its base text in w:rubyBase) reaches the storage as its base text
// alone, where it stands, through both Word importers: readers set the reading above the base, never in
// the line, and taken as text it came before the base ("とうきょう東京").
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "tests/import/wordml/WordMLImportSupport.h"

namespace wordmltest {
namespace {

// "東京" read "とうきょう", in the markup both vocabularies share.
const std::string kTokyoRuby =
    "<w:ruby><w:rubyPr><w:hps w:val=\"10\"/><w:hpsBaseText w:val=\"21\"/></w:rubyPr>"
    "<w:rt><w:r><w:t>\xE3\x81\xA8\xE3\x81\x86\xE3\x81\x8D\xE3\x82\x87\xE3\x81\x86</w:t></w:r></w:rt>"
    "<w:rubyBase><w:r><w:t>\xE6\x9D\xB1\xE4\xBA\xAC</w:t></w:r></w:rubyBase></w:ruby>";

class RubyTextTest : public WordMLImportTest {};

// A link to the bookmark "top" around the content: w:hyperlink in .docx, w:hlink in Word 2003.
std::string rubyTestLink(const std::string& content, bool docx) {
    return docx ? "<w:hyperlink w:anchor=\"top\">" + content + "</w:hyperlink>"
                : "<w:hlink w:bookmark=\"top\">" + content + "</w:hlink>";
}

TEST_F(RubyTextTest, OnlyTheBaseTextStandsInTheLine) {
    const std::string before = "<w:r><w:t xml:space=\"preserve\">A </w:t></w:r>";
    const std::string after = "<w:r><w:t xml:space=\"preserve\"> B</w:t></w:r>";
    const std::string rubyRun = "<w:r>" + kTokyoRuby + "</w:r>";
    for (const bool docx : {true, false}) {
        const struct {
            const char* title;
            std::string content;
            std::u16string text;  // the main story, the paragraph's end included
        } cases[] = {
            {"between two runs", before + rubyRun + after, u"A \u6771\u4EAC B\r"},
            {"as a link's text", rubyTestLink(rubyRun, docx), u"HYPERLINK \\l \"top\"{\u6771\u4EAC\r"},
            {"as a simple field's result, read whole with the field",
             "<w:fldSimple w:instr=\"REF top\">" + rubyRun + "</w:fldSimple>", u"REF top{\u6771\u4EAC\r"},
        };
        for (const auto& test : cases) {
            SCOPED_TRACE(std::string(test.title) + (docx ? ", .docx" : ", Word 2003"));
            const std::string paragraph = "<w:p>" + test.content + "</w:p>";
            const std::map<std::string, std::string> package = {
                {"word/document.xml",
                 "<w:document" + kWordNamespaces + "><w:body>" + paragraph + "</w:body></w:document>"},
            };
            ASSERT_EQ(docx ? importPackage(package) : import(wordDocument(paragraph)), 0);
            EXPECT_EQ(mainText(), test.text);
        }
    }
}

}  // namespace
}  // namespace wordmltest
