// The text of Word 2003 documents as the import engine stores it: paragraphs, run content, long and
// malformed text, and the walk's special items.
#include <algorithm>

#include "foundation/encoding/Utf8Codec.h"
#include "tests/import/wordml/WordMLImportSupport.h"

namespace wordmltest {
namespace {

class WordMLTextTest : public WordMLImportTest {};

// A run around the given content.
std::string runOf(const std::string& content) {
    return "<w:r>" + content + "</w:r>";
}

TEST_F(WordMLTextTest, ParagraphsAndRunsBecomeTextWithParagraphEnds) {
    // The line breaks and indents between the elements must not reach the text. The empty
    // paragraph still gives its 13, and the two preserved spaces of the last one are kept although
    // they are nothing but white space.
    const std::string body =
        "\n  " +
        paragraphOf("\n    " + runOf("<w:t>Hello</w:t>") + "\n    " + runOf("<w:t xml:space=\"preserve\"> world</w:t>")) +
        "\n  " + paragraphOf("") + "\n  " + paragraphOf(runOf("<w:t xml:space=\"preserve\">  </w:t>")) + "\n";
    ASSERT_EQ(import(wordDocument(body)), 0);
    EXPECT_EQ(mainText(), u"Hello world\r\r  \r");
}

struct RunCase {
    const char* title;
    const char* content;
    std::u16string expected;  // the paragraph's text, its paragraph end included
};

// Each child of a run in its place, whatever stands beside it.
TEST_F(WordMLTextTest, RunContentGivesItsChildrenInDocumentOrder) {
    // A line break or cr gives 5, a column break 6, a page break 7, a soft hyphen 18, a no-break
    // hyphen 19, and a field's begin, separator and end 20, 21 and 22. A symbol in the F000 range
    // keeps its low byte: F061 gives 0x61, "a". F00A would give 10, the code of a table anchor, so
    // it is dropped. 03A9 lies outside that range and stays as it is. Tabs and line feeds written
    // as character references become spaces, so they cannot pass for marks.
    const RunCase cases[] = {
        {"text, tab, text", "<w:t>a</w:t><w:tab/><w:t>b</w:t>", u"a\tb\r"},
        {"text, tab, break, text", "<w:t>one</w:t><w:tab/><w:t>two</w:t><w:br/><w:t>three</w:t>",
         u"one\ttwo\x05three\r"},
        {"line break without a type", "<w:br/>", u"\x05\r"},
        {"page break between words", "<w:t>a</w:t><w:br w:type=\"page\"/><w:t>b</w:t>", u"a\x07" u"b\r"},
        {"column break", "<w:br w:type=\"column\"/>", u"\x06\r"},
        {"text wrapping, Word 2003 spelling", "<w:br w:type=\"text-wrapping\"/>", u"\x05\r"},
        {"text wrapping, Word 2007 spelling", "<w:br w:type=\"textWrapping\"/>", u"\x05\r"},
        {"unknown break type", "<w:br w:type=\"sideways\"/><w:t>x</w:t>", u"x\r"},
        {"two breaks give two", "<w:br/><w:br/>", u"\x05\x05\r"},
        {"carriage return ends the line", "<w:t>a</w:t><w:cr/><w:t>b</w:t>", u"a\x05" u"b\r"},
        {"hyphens in place", "<w:t>a</w:t><w:softHyphen/><w:t>b</w:t><w:noBreakHyphen/><w:t>c</w:t>",
         u"a\x12" u"b\x13" u"c\r"},
        {"position tab", "<w:t>a</w:t><w:ptab w:relativeTo=\"margin\" w:alignment=\"right\"/><w:t>b</w:t>", u"a\tb\r"},
        {"symbol between letters", "<w:t>s</w:t><w:sym w:font=\"Symbol\" w:char=\"F061\"/><w:t>t</w:t>", u"sat\r"},
        {"symbol in lower-case hex", "<w:sym w:font=\"Wingdings\" w:char=\"f04a\"/>", u"J\r"},
        {"symbol below 0x20 is no anchor", "<w:sym w:font=\"Wingdings\" w:char=\"F00A\"/>", u"\r"},
        {"symbol without a font", "<w:sym w:char=\"03A9\"/><w:t>x</w:t>", u"\u03A9x\r"},
        {"whole field in one run",
         "<w:fldChar w:fldCharType=\"begin\"/><w:instrText> PAGE </w:instrText><w:fldChar w:fldCharType=\"separate\"/>"
         "<w:t>3</w:t><w:fldChar w:fldCharType=\"end\"/><w:t xml:space=\"preserve\"> of</w:t>",
         u"\x14 PAGE \x15" u"3\x16 of\r"},
        {"deleted instruction", "<w:delInstrText>PAGE</w:delInstrText><w:t>x</w:t>", u"x\r"},
        {"inline footnote is a reference, the text after it stays",
         "<w:t>a</w:t><w:footnote><w:p><w:r><w:t>note</w:t></w:r></w:p></w:footnote><w:t>b</w:t>", u"a\x17" u"b\r"},
        {"control characters in text", "<w:t>a&#9;b</w:t>", u"a b\r"},
        {"control characters beside text beyond ASCII", "<w:t>\xC3\xA9&#9;\xE4\xB8\xAD&#10;x</w:t>", u"\u00E9 \u4E2D x\r"},
        {"text in pieces around a comment", "<w:t>a&#9;<!-- a note -->b<![CDATA[c]]></w:t>", u"a bc\r"},
        {"white space alone in pieces", "<w:t xml:space=\"preserve\"> <!-- a note --> </w:t>", u"  \r"},
    };
    for (const RunCase& item : cases) {
        SCOPED_TRACE(item.title);
        // The same fixture imports one document after another, so mainText() has to show the
        // latest import alone, with nothing left from the case before.
        ASSERT_EQ(import(wordDocument(paragraphOf(runOf(item.content)))), 0);
        EXPECT_EQ(mainText(), item.expected);
    }
}

TEST_F(WordMLTextTest, TextAcrossScriptsArrivesWhole) {
    // The text goes in as UTF-8 and is compared as UTF-16. Its characters take two, three and four
    // bytes, and the last one becomes a surrogate pair.
    ASSERT_EQ(import(wordDocument(paragraphOf(runOf("<w:t>Ωμέγα Привет שלום 日本語 😀</w:t>")))), 0);
    EXPECT_EQ(mainText(), u"Ωμέγα Привет שלום 日本語 😀\r");
}

TEST_F(WordMLTextTest, ARunLongerThanOneAnswerArrivesWhole) {
    std::string letters;
    for (int i = 0; i < 100000; ++i) letters += static_cast<char>('a' + i % 26);
    // A four-byte character lands on the first piece's edge, so its surrogate pair must not be split.
    const std::string text = std::string(kDeliveryUnits - 1, 'x') + "😀" + letters;
    ASSERT_EQ(import(wordDocument(paragraphOf(runOf("<w:t>" + text + "</w:t>")))), 0);
    const std::u16string stored = mainText();
    // The emoji counts as two UTF-16 units, and the last 1 is the paragraph end.
    ASSERT_EQ(stored.size(), kDeliveryUnits - 1 + 2 + 100000 + 1);
    EXPECT_EQ(stored.substr(kDeliveryUnits - 1, 2), u"😀");
    // The last letter has the index 99999, and 99999 % 26 is 3, a "d". A piece lost or repeated
    // would show here or in the size.
    EXPECT_EQ(stored.substr(stored.size() - 4), u"bcd\r");
}

TEST_F(WordMLTextTest, BytesThatAreNotUtf8FailTheFileOrAreReadInTheDeclaredEncoding) {
    // C3 opens a two-byte sequence in UTF-8, but "<" follows it, so the sequence is never
    // completed.
    ASSERT_EQ(import(wordDocument(paragraphOf(runOf("<w:t>ab\xC3</w:t>")))), result::kNullObject)
        << "the parser refuses bytes that are not UTF-8 in a UTF-8 document";
    // Declared as Latin-1, the same byte is a letter, and the text after it is kept.
    std::string latin = wordDocument(paragraphOf(runOf("<w:t>ab\xC3z</w:t>")));
    // This relies on wordDocument() writing "UTF-8" in its declaration; if the name were not
    // found, replace() would throw. Only the declaration changes, the bytes of the text stay the
    // same.
    latin.replace(latin.find("UTF-8"), 5, "ISO-8859-1");
    ASSERT_EQ(import(latin), 0);
    EXPECT_EQ(mainText(), u"ab\u00C3z\r");
}

TEST_F(WordMLTextTest, WrappedRunsAndHeadersInTheBody) {
    const std::string body =
        paragraphOf("<w:hlink><w:r><w:t>link</w:t></w:r></w:hlink>"
                    "<w:fldSimple w:instr=\"PAGE\"><w:r><w:t>7</w:t></w:r></w:fldSimple>"
                    "<aml:annotation w:type=\"Word.Insertion\"><aml:content><w:r><w:t>new</w:t></w:r></aml:content></aml:annotation>") +
        "<w:sectPr><w:hdr w:type=\"odd\"><w:p><w:r><w:t>header text</w:t></w:r></w:p></w:hdr></w:sectPr>";
    ASSERT_EQ(import(wordDocument(body)), 0);
    EXPECT_EQ(mainText(), u"HYPERLINK {linkPAGE{7new\r") << "the header's paragraphs belong to the header story";
    const auto header = story(storykind::kHeader, 0);
    EXPECT_EQ(header->textString(), u"header text\r");
    EXPECT_EQ(header->storyType, 1);
    // A mark of 0 could not be told from a section record's empty reference, so a header story
    // needs another value.
    EXPECT_NE(header->storyMark, 0);
}

struct NamespaceCase {
    const char* title;
    // Unlike RunCase, this holds a std::string, because the cases are put together at run time
    // with runOf().
    std::string paragraphContent;
    std::u16string expected;  // the main story's text, its paragraph end included
};

// Elements are told apart by the namespace they are bound to, never by the prefix the document writes.
TEST_F(WordMLTextTest, RunsAndTextAreReadByNamespaceNotByPrefix) {
    // The foreign cases bind the prefix w anew on a single element, so a reader that compared
    // prefixes would take "foreign" into the text. The third case is the reverse: no prefix at
    // all, yet Word's own namespace. The comment leaves the mark 14 in the main text, and its
    // "remark" stays out.
    const NamespaceCase cases[] = {
        {"a w:t of another namespace beside a real one",
         runOf("<w:t>real</w:t><w:t xmlns:w=\"urn:other\">foreign</w:t>"), u"real\r"},
        {"a whole run of another namespace",
         "<w:r xmlns:w=\"urn:other\"><w:t>foreign</w:t></w:r>" + runOf("<w:t>real</w:t>"), u"real\r"},
        {"Word's namespace as the default",
         "<r xmlns=\"http://schemas.microsoft.com/office/word/2003/wordml\"><t>plain</t></r>", u"plain\r"},
        {"a comment under another prefix: its mark, never its text",
         runOf("<w:t>one</w:t>") +
             runOf("<n:annotation xmlns:n=\"http://schemas.microsoft.com/aml/2001/core\" n:id=\"0\" n:author=\"Ann\" "
                 "w:type=\"Word.Comment\"><n:content><w:p>" +
                 runOf("<w:t>remark</w:t>") + "</w:p></n:content></n:annotation>"),
         u"one\x0E\r"},
    };
    for (const NamespaceCase& item : cases) {
        SCOPED_TRACE(item.title);
        ASSERT_EQ(import(wordDocument(paragraphOf(item.paragraphContent))), 0);
        EXPECT_EQ(mainText(), item.expected);
    }
}

}  // namespace
}  // namespace wordmltest

namespace wordmltest {
namespace {

// Each fixture's main story against its golden text (UTF-8, a line per paragraph).
TEST_F(WordMLTextTest, FixturesGiveTheirGoldenText) {
    // For each name there are two fixture files, the document as .xml and its expected text as
    // .story.txt.
    for (const char* name : {"sample-page", "scripts", "tabs-breaks"}) {
        SCOPED_TRACE(name);
        ASSERT_EQ(import(fixture(std::string(name) + ".xml")), 0);
        std::u16string expected = utf8ToUtf16String(fixture(std::string(name) + ".story.txt"));
        // The golden files end a paragraph with a line feed, but the story stores 13. Since each
        // line feed is turned, a golden text cannot express a table anchor, which is itself a 10;
        // the last paragraph needs its line end in the file too.
        std::replace(expected.begin(), expected.end(), u'\n', u'\r');
        EXPECT_EQ(mainText(), expected);
    }
}

}  // namespace
}  // namespace wordmltest
