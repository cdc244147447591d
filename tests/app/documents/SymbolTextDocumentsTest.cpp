// Text in the Symbol font through the whole program: a .docx with Symbol arrows (symbol characters),
// Greek letters typed in the font, codes in their private-use form and a bulleted list whose bullet is
// Symbol's, in runs marked Greek. The text writers write the characters a reader sees, the plain-text
// writer in the Greek code page the document names (leaving out what that lacks); the RTF keeps the font
// and the code.
#include <string>
#include <vector>

#include "tests/app/ProgramRunSupport.h"
#include "tests/app/documents/AuthoredDocuments.h"
#include "tests/app/documents/TextOutputs.h"
#include "tests/support/FileBytes.h"

namespace apptest::authored {
namespace {

std::string symbolRun(const std::string& text, const char* language = "el-GR") {
    return "<w:r><w:rPr><w:rFonts w:ascii=\"Symbol\" w:hAnsi=\"Symbol\"/><w:lang w:val=\"" + std::string(language) +
           "\"/></w:rPr><w:t>" + text + "</w:t></w:r>";
}
std::string symbolCharacter(const char* code) {
    return "<w:r><w:sym w:font=\"Symbol\" w:char=\"" + std::string(code) + "\"/></w:r>";
}
bool writeSymbolText(const std::string& path) {
    const std::string fonts =
        "<w:font w:name=\"Symbol\"><w:charset w:val=\"02\"/><w:family w:val=\"roman\"/></w:font>";
    const std::string numbering =
        "<w:abstractNum w:abstractNumId=\"1\"><w:lvl w:ilvl=\"0\"><w:start w:val=\"1\"/><w:numFmt w:val=\"bullet\"/>"
        "<w:lvlText w:val=\"\xEF\x82\xB7\"/><w:rPr><w:rFonts w:ascii=\"Symbol\" w:hAnsi=\"Symbol\"/></w:rPr></w:lvl>"
        "</w:abstractNum><w:num w:numId=\"1\"><w:abstractNumId w:val=\"1\"/></w:num>";
    const std::string body =
        // p, the double arrow, q, the arrow, r
        "<w:p>" + textRun("p ") + symbolCharacter("F0DE") + textRun(" q ") + symbolCharacter("F0AE") + textRun(" r") +
        "</w:p>"
        // alpha, beta, gamma, Omega, typed as a, b, g, W in a Greek run
        "<w:p>" + symbolRun("abgW") + "</w:p>"
        // plus-minus and degree by their codes, the multiplication sign in its private-use form (U+F0B4),
        // then Symbol's bullet as a symbol character
        "<w:p>" + symbolRun("\xC2\xB1\xC2\xB0\xEF\x82\xB4") + textRun(" ") + symbolCharacter("F0B7") + "</w:p>"
        "<w:p><w:pPr><w:numPr><w:ilvl w:val=\"0\"/><w:numId w:val=\"1\"/></w:numPr></w:pPr>" + textRun("Item") + "</w:p>";
    return writeDocx(path, body,
                     relationship("rIdF", "fontTable", "fontTable.xml") +
                         relationship("rIdN", "numbering", "numbering.xml"),
                     {{"word/fontTable.xml", part("fonts", fonts)}, {"word/numbering.xml", part("numbering", numbering)}});
}

class SymbolTextDocumentsTest : public apptest::ProgramRunTest {
protected:
    void SetUp() override { ASSERT_TRUE(writeSymbolText(temporary.file("symbols.docx"))); }
    std::string convert(const char* exporter, const char* extension) {
        convertDocumentsTo(exporter);
        const apptest::RunResult result = run({"symbols.docx"});
        EXPECT_EQ(result.status, 0) << result.errors;
        return testsupport::readBytes(temporary.file(std::string("symbols") + extension));
    }
};

TEST_F(SymbolTextDocumentsTest, UnicodeTextShowsTheCharactersTheFontDraws) {
    const std::string text = apptest::unicodeText(convert("Unicode", ".txt"));
    EXPECT_EQ(apptest::textLines(text), (std::vector<std::string>{"p \u21D2 q \u2192 r", "\u03B1\u03B2\u03B3\u03A9",
                                                                  "\u00B1\u00B0\u00D7 \u2022", "\u2022\tItem"}))
        << text;
}

// The file is in Windows-1253: the arrows and the multiplication sign are not in it and are left out.
TEST_F(SymbolTextDocumentsTest, PlainTextShowsWhatTheFilesCodePageHolds) {
    const std::string text = convert("Text", ".txt");
    EXPECT_EQ(apptest::textLines(text),
              (std::vector<std::string>{"p  q  r", "\xE1\xE2\xE3\xD9", "\xB1\xB0 \x95", "\x95\tItem"}))
        << text;
}

TEST_F(SymbolTextDocumentsTest, RtfKeepsTheFontAndTheCode) {
    const std::string rtf = convert("RTF", ".rtf");
    EXPECT_NE(rtf.find("\\fcharset2 Symbol;"), std::string::npos);
    for (const char* code : {"\\'de", "\\'ae", "\\'b7", "\\'b1", "\\'b0"}) EXPECT_NE(rtf.find(code), std::string::npos) << code;
}

}  // namespace
}  // namespace apptest::authored
