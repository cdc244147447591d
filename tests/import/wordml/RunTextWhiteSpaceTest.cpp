// The white space of a run's text as Word reads it: a w:t that does not ask for its spaces to be kept
// (xml:space="preserve") loses the spaces, tabs and line ends at its two ends, in both dialects; one that
// asks keeps them all. Inside the text, tabs and line ends still read as spaces.
#include <string>

#include "tests/import/wordml/WordMLImportSupport.h"

namespace wordmltest {
namespace {

class RunTextWhiteSpaceTest : public WordMLImportTest {
protected:
    static std::string docxMainPart(const std::string& body) {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><w:document" + kWordNamespaces + "><w:body>" + body +
               "</w:body></w:document>";
    }
};

TEST_F(RunTextWhiteSpaceTest, OuterSpaceGoesUnlessTheTextAsksToKeepIt) {
    struct Case {
        const char* what;
        std::string runs;
        std::u16string expected;  // the paragraph's text, its end included
    };
    const Case cases[] = {
        {"spaces at both ends of two runs", "<w:r><w:t>SDT </w:t></w:r><w:r><w:t> Run</w:t></w:r>", u"SDTRun\r"},
        {"kept where asked", "<w:r><w:t xml:space=\"preserve\">Kept </w:t></w:r><w:r><w:t xml:space=\"preserve\"> here</w:t></w:r>",
         u"Kept  here\r"},
        {"one asks, the other does not", "<w:r><w:t xml:space=\"preserve\">a </w:t></w:r><w:r><w:t> b </w:t></w:r>",
         u"a b\r"},
        {"tabs and line ends at the ends", "<w:r><w:t>&#9;&#10; x y &#13;&#10;</w:t></w:r>", u"x y\r"},
        {"inside the text they stay, as spaces", "<w:r><w:t>a&#9;b&#10;c  d</w:t></w:r>", u"a b c  d\r"},
        {"white space alone", "<w:r><w:t>   </w:t></w:r><w:r><w:t>z</w:t></w:r>", u"z\r"},
        {"white space alone, kept", "<w:r><w:t xml:space=\"preserve\">   </w:t></w:r>", u"   \r"},
        {"the default asked for outright", "<w:r><w:t xml:space=\"default\"> d </w:t></w:r>", u"d\r"},
        {"text in pieces around a comment", "<w:r><w:t> a<!-- note --> b </w:t></w:r>", u"a b\r"},
        {"deleted text", "<w:r><w:t>x</w:t></w:r><w:del w:author=\"A\"><w:r><w:delText> gone </w:delText></w:r></w:del>",
         u"xgone\r"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string paragraph = "<w:p>" + c.runs + "</w:p>";
        ASSERT_EQ(import(wordDocument(paragraph)), 0);
        EXPECT_EQ(mainText(), c.expected) << "Word 2003";
        ASSERT_EQ(importPackage({{"word/document.xml", docxMainPart(paragraph)}}), 0);
        EXPECT_EQ(mainText(), c.expected) << "Word 2007";
    }
}

// A document may ask to keep every text's spaces once, at its root (as some writers of Word 2003 XML
// do); a text may still ask for the default.
TEST_F(RunTextWhiteSpaceTest, TheRootsDirectiveHoldsForEveryText) {
    const std::string runs = "<w:p><w:r><w:t>in </w:t></w:r><w:r><w:t> between</w:t></w:r>"
                             "<w:r><w:t xml:space=\"default\"> out </w:t></w:r></w:p>";
    std::string document = wordDocument(runs);
    document.insert(document.find("<w:wordDocument ") + 16, "xml:space=\"preserve\" ");
    ASSERT_EQ(import(document), 0);
    EXPECT_EQ(mainText(), u"in  betweenout\r");
}

}  // namespace
}  // namespace wordmltest
