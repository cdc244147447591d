// Equations through the whole program: a .docx about a change of basis, with equations in its sentences
// and a display of two, written to RTF, plain text and UTF-16 text. The equations' text stands where the
// equations stand, and braces and backslashes in them stay text in the RTF.
#include <string>
#include <vector>

#include "tests/app/ProgramRunSupport.h"
#include "tests/app/documents/AuthoredDocuments.h"
#include "tests/app/documents/TextOutputs.h"
#include "tests/support/FileBytes.h"

namespace apptest::authored {
namespace {

const std::string kMathNamespace = "http://schemas.openxmlformats.org/officeDocument/2006/math";

std::string mathRun(const std::string& text) {
    return "<m:r><w:rPr><w:rFonts w:ascii=\"Cambria Math\" w:hAnsi=\"Cambria Math\"/></w:rPr><m:t>" + text +
           "</m:t></m:r>";
}
std::string equation(const std::string& content) {
    return "<m:oMath xmlns:m=\"" + kMathNamespace + "\">" + content + "</m:oMath>";
}
// A letter with an index below it, with a tilde over the letter when asked.
std::string indexed(const char* letter, const char* index, bool tilde = false) {
    const std::string base = tilde ? "<m:acc><m:accPr><m:chr m:val=\"\xCC\x83\"/></m:accPr><m:e>" + mathRun(letter) +
                                         "</m:e></m:acc>"
                                   : mathRun(letter);
    return "<m:sSub><m:e>" + base + "</m:e><m:sub>" + mathRun(index) + "</m:sub></m:sSub>";
}

bool writeEquations(const std::string& path) {
    const std::string sum = "<m:nary><m:naryPr><m:chr m:val=\"\xE2\x88\x91\"/></m:naryPr><m:sub>" + mathRun("j") +
                            "</m:sub><m:sup/><m:e>" + indexed("R", "ij") + indexed("e", "j") + "</m:e></m:nary>";
    const std::string display = "<m:oMathPara xmlns:m=\"" + kMathNamespace + "\">" +
                                equation(indexed("e", "i", true) + mathRun("=") + sum) +
                                equation(mathRun("{\\rtf1 x}")) + "</m:oMathPara>";
    const std::string body = "<w:p>" + textRun("The new basis vectors ") + equation(indexed("e", "i", true)) +
                             textRun(" are expressed in terms of the old basis vectors ") + equation(indexed("e", "j")) +
                             textRun(" as,") + "</w:p><w:p>" + display + "</w:p>";
    return writeDocx(path, body, "");
}

class EquationDocumentsTest : public apptest::ProgramRunTest {
protected:
    void SetUp() override { ASSERT_TRUE(writeEquations(temporary.file("basis.docx"))); }
    std::string convert(const char* exporter, const char* extension) {
        convertDocumentsTo(exporter);
        const apptest::RunResult result = run({"basis.docx"});
        EXPECT_EQ(result.status, 0) << result.errors;
        return testsupport::readBytes(temporary.file(std::string("basis") + extension));
    }
};

const std::vector<std::string> kLines = {
    "The new basis vectors e\u0303i are expressed in terms of the old basis vectors ej as,",
    "e\u0303i=\u2211jRijej",
    "{\\rtf1 x}",
};

TEST_F(EquationDocumentsTest, UnicodeTextHoldsTheEquationsWhereTheyStand) {
    const std::string text = apptest::unicodeText(convert("Unicode", ".txt"));
    EXPECT_EQ(apptest::textLines(text), kLines) << text;
}

// Plain text of a document that names no language is written in the code page that writes the most of
// it: Windows-1258, which holds the combining tilde (0xDE) that stands twice, and lacks the sum sign that
// stands once.
TEST_F(EquationDocumentsTest, PlainTextHoldsTheEquationsWhereTheyStand) {
    const std::string text = convert("Text", ".txt");
    EXPECT_EQ(apptest::textLines(text),
              (std::vector<std::string>{"The new basis vectors e\xDEi are expressed in terms of the old basis vectors ej as,",
                                        "e\xDEi=jRijej", "{\\rtf1 x}"}))
        << text;
}

TEST_F(EquationDocumentsTest, RtfKeepsTheEquationsAsText) {
    const std::string rtf = convert("RTF", ".rtf");
    EXPECT_NE(rtf.find("\\u8721"), std::string::npos) << "the sum sign";
    EXPECT_NE(rtf.find("\\u771"), std::string::npos) << "the combining tilde";
    EXPECT_NE(rtf.find("\\{\\\\rtf1 x\\}"), std::string::npos) << "braces and backslash as text";
    EXPECT_EQ(rtf.find("{\\rtf1 x}"), std::string::npos);
}

}  // namespace
}  // namespace apptest::authored
