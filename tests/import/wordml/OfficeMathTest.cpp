// Equations as the import engine stores them: the text of their runs and the characters their markup
// implies, in line, where they stand in the paragraph, through both Word importers.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "model/records/character/XForm.h"
#include "model/story/StoryKinds.h"
#include "tests/import/wordml/WordMLImportSupport.h"

namespace wordmltest {
namespace {

// Builds small Word documents from string helpers, imports each and compares the main story's text
// with what the equation should leave there. The helpers nest from the inside out: a math run goes
// into an element, that into an m:oMath, that into a paragraph and then into a package of one part
// for importPackage. The last test sends a Word 2003 document through import instead. The story is
// read back after each import, so a check has to follow its own import and come before the next
// one.
constexpr const char* kMathNamespaces =
    "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
    "xmlns:m=\"http://schemas.openxmlformats.org/officeDocument/2006/math\"";

// The body is pasted in as raw markup under a root that binds w, r and m, so a case may use these
// prefixes without declaring them. A body that uses another prefix has to bind it itself.
std::map<std::string, std::string> docx(const std::string& body) {
    return {{"word/document.xml",
             std::string("<w:document ") + kMathNamespaces + "><w:body>" + body + "</w:body></w:document>"}};
}

// The text is not escaped. The case with a control character relies on this: its character
// reference reaches the XML parser, which turns it into a real tab, and the import then writes a
// blank.
std::string mathRun(const std::string& text) {
    return "<m:r><w:rPr><w:rFonts w:ascii=\"Cambria Math\" w:hAnsi=\"Cambria Math\"/></w:rPr><m:t>" + text +
           "</m:t></m:r>";
}
std::string math(const std::string& content) {
    return "<m:oMath>" + content + "</m:oMath>";
}
std::string textRun(const std::string& text) {
    return "<w:r><w:t xml:space=\"preserve\">" + text + "</w:t></w:r>";
}
// An empty value is not the same as leaving the element out. A delimiter without begChr opens with
// "(", one whose begChr is empty opens with nothing.
std::string character(const char* name, const char* value) {
    return std::string("<m:") + name + " m:val=\"" + value + "\"/>";
}
std::string element(const char* name, const std::string& content) {
    return std::string("<m:") + name + ">" + content + "</m:" + name + ">";
}

class OfficeMathTest : public WordMLImportTest {};

// The expected text leaves out the words around the equation and the paragraph end; the loop adds
// them.
struct EquationCase {
    const char* title;
    std::string equation;      // the content of one m:oMath, between "a " and " b" in its paragraph
    std::u16string expected;   // what stands between them
};

TEST_F(OfficeMathTest, EquationsWriteTheirTextAndTheCharactersTheirMarkupImplies) {
    const std::string x = mathRun("x");
    const std::string y = mathRun("y");
    const std::string xy = element("e", x) + element("e", y);
    // Two rows traced: the delimiter without properties holds x and y, takes the default brackets
    // and separator and gives (x|y). The matrix puts a blank between the cells of a row and unit 5
    // between rows, so 1 0 over 0 1 becomes "1 0", unit 5, "0 1". A bar or accent is a combining
    // mark and comes after the character it belongs to, which is why a bar over "ab" is written
    // twice, once after each letter.
    const EquationCase cases[] = {
        {"plain runs", mathRun("E=m") + element("sSup", element("e", mathRun("c")) + element("sup", mathRun("2"))),
         u"E=mc2"},
        {"delimiter with no properties", element("d", xy), u"(x|y)"},
        {"delimiter with its characters",
         element("d", element("dPr", character("begChr", "[") + character("sepChr", ",") + character("endChr", "}")) + xy),
         u"[x,y}"},
        {"delimiter whose characters are empty",
         element("d", element("dPr", character("begChr", "") + character("sepChr", "") + character("endChr", "")) + xy),
         u"xy"},
        {"delimiter with one end only", element("d", element("dPr", character("begChr", "|") + character("endChr", "")) +
                                                         element("e", x)),
         u"|x"},
        {"n-ary with no operator given",
         element("nary", element("sub", mathRun("0")) + element("sup", mathRun("1")) + element("e", x)), u"\u222B01x"},
        {"n-ary with its operator",
         element("nary", element("naryPr", character("chr", "\u2211")) + element("sub", mathRun("i")) +
                             element("sup", mathRun("n")) + element("e", x)),
         u"\u2211inx"},
        {"accent with no character given", element("acc", element("e", x)), u"x\u0302"},
        {"accent with its character", element("acc", element("accPr", character("chr", "\u20D7")) + element("e", x)),
         u"x\u20D7"},
        {"group character with none given", element("groupChr", element("e", x)), u"x\u23DF"},
        {"group character given", element("groupChr", element("groupChrPr", character("chr", "\u23DE")) + element("e", x)),
         u"x\u23DE"},
        {"bar above every character", element("bar", element("barPr", character("pos", "top")) + element("e", mathRun("ab"))),
         u"a\u0305b\u0305"},
        {"bar below by default", element("bar", element("e", x)), u"x\u0332"},
        {"function with a name and an argument",
         element("func", element("fName", mathRun("sin")) + element("e", mathRun("\u03B8"))), u"sin \u03B8"},
        {"function whose argument has brackets", element("func", element("fName", mathRun("cos")) + element("e", element("d", xy))),
         u"cos(x|y)"},
        {"fraction in line", element("f", element("num", x) + element("den", y)), u"xy"},
        {"linear fraction keeps its slash",
         element("f", element("fPr", character("type", "lin")) + element("num", x) + element("den", y)), u"x/y"},
        {"radical: degree, then base", element("rad", element("deg", mathRun("3")) + element("e", x)), u"3x"},
        {"sub- and superscripts, before and after",
         element("sPre", element("sub", mathRun("1")) + element("sup", mathRun("2")) + element("e", x)) +
             element("sSubSup", element("e", y) + element("sub", mathRun("i")) + element("sup", mathRun("j"))),
         u"12xyij"},
        {"lower limit", element("limLow", element("e", mathRun("lim")) + element("lim", mathRun("n\u2192\u221E"))),
         u"limn\u2192\u221E"},
        {"matrix rows on lines of their own",
         element("m", element("mr", element("e", mathRun("1")) + element("e", mathRun("0"))) +
                          element("mr", element("e", mathRun("0")) + element("e", mathRun("1")))),
         u"1 0\x05" u"0 1"},
        {"equation array", element("eqArr", element("e", x) + element("e", y)), u"x\x05y"},
        {"hidden phantom", element("phant", element("phantPr", character("show", "0")) + element("e", x)) + y, u"y"},
        {"box and border box", element("box", element("e", x)) + element("borderBox", element("e", y)), u"xy"},
        {"text is written as it is", mathRun("{\\rtf1 \\par}") + mathRun(" "), u"{\\rtf1 \\par} "},
        {"control characters become blanks", mathRun("a&#9;b"), u"a b"},
        {"deleted parts are left out", "<w:del w:id=\"1\" w:author=\"A\">" + x + "</w:del>" + y, u"y"},
        {"a Word run inside the equation", "<w:r><w:t>if</w:t></w:r>" + x, u"ifx"},
        {"an equation longer than one delivery", mathRun(std::string(20000, 'q')), std::u16string(20000, u'q')},
    };
    for (const EquationCase& item : cases) {
        SCOPED_TRACE(item.title);
        // The text on both sides shows that the equation lands at its place in the paragraph and
        // that the runs after it are still written. A failed import ends the whole test, while a
        // wrong text only marks its row and lets the others run.
        ASSERT_EQ(importPackage(docx(paragraphOf(textRun("a ") + math(item.equation) + textRun(" b")))), 0);
        EXPECT_EQ(mainText(), u"a " + item.expected + u" b\r");
    }
}

// Wraps the same equation in each container that may stand between a paragraph and its content, to
// show that the walk goes down into them.
TEST_F(OfficeMathTest, EquationsInsideLinksInsertionsAndContentControlsAreWrittenAlike) {
    const std::string equation = math(mathRun("x"));
    const struct {
        const char* title;
        std::string content;
        std::u16string expected;
    } cases[] = {
        {"link", "<w:hyperlink w:anchor=\"here\">" + equation + "</w:hyperlink>", u"HYPERLINK \\l \"here\"{x"},
        {"insertion", "<w:ins w:id=\"1\" w:author=\"A\">" + equation + "</w:ins>", u"x"},
        {"content control", "<w:sdt><w:sdtContent>" + equation + "</w:sdtContent></w:sdt>", u"x"},
        {"smart tag", "<w:smartTag w:element=\"place\">" + equation + "</w:smartTag>", u"x"},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.title);
        ASSERT_EQ(importPackage(docx(paragraphOf(textRun("a ") + item.content + textRun(" b")))), 0);
        // A search is enough here because neither "a " nor " b" holds an x, so an x can only come
        // from the equation. For the link the match is stricter: the x has to follow the brace
        // that ends the field's instruction.
        EXPECT_NE(mainText().find(item.expected), std::u16string::npos);
    }
}

// Unit 5 separates an equation from whatever stands beside it in the paragraph, but none is
// written at the paragraph's start or before its end. Two equations alone therefore have one break
// between them, and with "so" before and "then" after there are three. A content control around
// the display must not hide the text that stands outside it.
TEST_F(OfficeMathTest, EachEquationOfADisplayStandsOnALineOfItsOwn) {
    const std::string display = "<m:oMathPara>" + math(mathRun("x=1")) + math(mathRun("y=2")) + "</m:oMathPara>";
    const struct {
        const char* title;
        std::string content;
        std::u16string expected;
    } cases[] = {
        {"alone in its paragraph", display, u"x=1\x05y=2\r"},
        {"with text before and after", textRun("so") + display + textRun("then"), u"so\x05x=1\x05y=2\x05then\r"},
        {"text outside the control around it",
         textRun("so") + "<w:sdt><w:sdtContent>" + display + "</w:sdtContent></w:sdt>", u"so\x05x=1\x05y=2\r"},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.title);
        ASSERT_EQ(importPackage(docx(paragraphOf(item.content))), 0);
        EXPECT_EQ(mainText(), item.expected);
    }
}

// The first run is bold and the second is not, so a bold first record can only come from the first
// run's properties.
TEST_F(OfficeMathTest, AnEquationTakesItsFirstRunsFormatting) {
    const std::string bold = "<m:r><w:rPr><w:b/></w:rPr><m:t>x</m:t></m:r>";
    ASSERT_EQ(importPackage(docx(paragraphOf(math(bold + mathRun("y"))))), 0);
    const auto loaded = story(storykind::kMain);
    ASSERT_NE(loaded, nullptr);
    // Stops the test before forms[0] is read from a story without character records.
    ASSERT_GT(loaded->formCount, 0);
    EXPECT_NE(loaded->forms[0].txtFace & kFaceBold, 0u);
    EXPECT_EQ(mainText(), u"xy\r");
}

// The XML reader refuses documents nested deeper than it allows; below that, nesting as deep as it
// allows is written whole.
TEST_F(OfficeMathTest, DeepNestingIsWrittenWholeOrRefusedByTheReader) {
    // Each level adds two elements, m:d and m:e, so the depth the XML reader sees grows twice as
    // fast as the number of levels.
    const auto nested = [](int levels) {
        std::string open;
        std::string close;
        for (int i = 0; i < levels; ++i) {
            open += "<m:d><m:e>";
            close = "</m:e></m:d>" + close;
        }
        return open + "<m:r><m:t>x</m:t></m:r>" + close;
    };
    ASSERT_EQ(importPackage(docx(paragraphOf(math(nested(100))))), 0);
    // Each delimiter has a single m:e and so writes no separator: 100 levels give 100 opening
    // brackets, the x and 100 closing ones.
    EXPECT_EQ(mainText(), std::u16string(100, u'(') + u"x" + std::u16string(100, u')') + u"\r");
    // 200 levels are 400 nested elements from the delimiters alone. The import has to report this
    // as an error and not return 0 with the equation cut short.
    EXPECT_NE(importPackage(docx(paragraphOf(math(nested(200))))), 0);
}

TEST_F(OfficeMathTest, AWord2003DocumentWithAnEquationReadsTheSame) {
    // The math prefix is bound on the paragraph itself, so the equation can be read whatever the
    // root made by wordDocument declares.
    const std::string body = "<w:p xmlns:m=\"http://schemas.openxmlformats.org/officeDocument/2006/math\">" +
                             textRun("a ") + math(element("d", element("e", mathRun("x")))) + textRun(" b") + "</w:p>";
    ASSERT_EQ(import(wordDocument(body)), 0);
    EXPECT_EQ(mainText(), u"a (x) b\r");
}

}  // namespace
}  // namespace wordmltest
