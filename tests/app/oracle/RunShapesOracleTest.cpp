// Runs that hold several pieces, as many writers make them (one w:r with text, tabs, breaks, hyphens,
// symbols and field characters side by side), in a .docx and in Word 2003 XML, through the whole program
// to each writer: the plain text, the UTF-16 text, and the RTF as LibreOffice reads it back. Each piece
// comes out where the run holds it, and nothing beside it is lost.
#include <string>
#include <vector>

#include "tests/app/oracle/EveryWriterSuite.h"

namespace {

struct RunShape {
    const char* title;
    const char* content;   // the children of one run
    const char* text;      // the plain text ("\n" between lines)
    const char* unicode;   // the UTF-16 text
    const char* readBack;  // LibreOffice's reading of our RTF
};

const RunShape kShapes[] = {
    {"text, tab, text, break, text", "<w:t>one</w:t><w:tab/><w:t>two</w:t><w:br/><w:t>three</w:t>",
     "one\ttwo\nthree", "one\ttwo\nthree", "one\ttwo\nthree"},
    {"name and value", "<w:t>Name:</w:t><w:tab/><w:t>Ada</w:t>", "Name:\tAda", "Name:\tAda", "Name:\tAda"},
    {"symbol between letters", "<w:t>s</w:t><w:sym w:font=\"Symbol\" w:char=\"F0B1\"/><w:t>t</w:t>", "s\xC2\xB1t",
     "s\xC2\xB1t", "s\xC2\xB1t"},
    {"non-breaking hyphen", "<w:t>a</w:t><w:noBreakHyphen/><w:t>b</w:t>", "a-b", "a\xE2\x80\x91" "b",
     "a\xE2\x80\x91" "b"},
    {"optional hyphen", "<w:t>co</w:t><w:softHyphen/><w:t>operate</w:t>", "co/operate", "cooperate",
     "co\xC2\xAD" "operate"},
    {"carriage return", "<w:t>up</w:t><w:cr/><w:t>down</w:t>", "up\ndown", "up\ndown", "up\ndown"},
    {"page break between words", "<w:t>before</w:t><w:br w:type=\"page\"/><w:t>after</w:t>", "before\nafter",
     "before\nafter", "before\nafter"},
    {"a whole field in one run",
     "<w:t>x</w:t><w:fldChar w:fldCharType=\"begin\"/><w:instrText xml:space=\"preserve\"> QUOTE ok </w:instrText>"
     "<w:fldChar w:fldCharType=\"separate\"/><w:t>ok</w:t><w:fldChar w:fldCharType=\"end\"/><w:t>y</w:t>",
     "xoky", "xoky", "xoky"},
};

// One paragraph a shape, each opened by its number in a run of its own: "<n>|".
std::string shapeParagraphs() {
    std::string body;
    for (std::size_t i = 0; i < std::size(kShapes); ++i)
        body += "<w:p><w:r><w:t>&lt;" + std::to_string(i) + "&gt;|</w:t></w:r><w:r>" + kShapes[i].content + "</w:r></w:p>";
    return body;
}

// The text after each shape's "<n>|", up to the next one, its lines joined by "\n".
std::vector<std::string> shapeTexts(const std::vector<std::string>& lines) {
    std::string whole;
    for (const std::string& line : lines) whole += line + "\n";
    std::vector<std::string> texts;
    for (std::size_t i = 0; i < std::size(kShapes); ++i) {
        const std::string marker = "<" + std::to_string(i) + ">|";
        const std::size_t start = whole.find(marker);
        if (start == std::string::npos) {
            texts.push_back("(missing)");
            continue;
        }
        const std::size_t from = start + marker.size();
        std::size_t end = whole.find("<" + std::to_string(i + 1) + ">|", from);
        if (end == std::string::npos) end = whole.size();
        std::string text = whole.substr(from, end - from);
        while (!text.empty() && text.back() == '\n') text.pop_back();
        texts.push_back(text);
    }
    return texts;
}

class RunShapesOracleTest : public apptest::EveryWriterSuite<RunShapesOracleTest> {
protected:
    std::string stem() const override { return "shapes"; }
    std::string body() const override { return shapeParagraphs(); }
};

// The plain text is in Windows-1252, the code page of a document that names no language: shown here in UTF-8.
std::string latin1ToUtf8(const std::string& bytes) {
    std::string text;
    for (const unsigned char byte : bytes) {
        if (byte < 0x80) {
            text += static_cast<char>(byte);
        } else {
            text += static_cast<char>(0xC0 | (byte >> 6));
            text += static_cast<char>(0x80 | (byte & 0x3F));
        }
    }
    return text;
}

TEST_F(RunShapesOracleTest, EveryPieceOfARunComesOutWhereItStandsInEveryWriter) {
    for (const std::string& name : stemsOf("shapes")) {
        std::vector<std::string> plain;
        for (const std::string& line : outputs().plainText.at(name)) plain.push_back(latin1ToUtf8(line));
        const std::vector<std::string> text = shapeTexts(plain);
        const std::vector<std::string> unicode = shapeTexts(outputs().unicodeText.at(name));
        const std::vector<std::string> readBack = shapeTexts(outputs().lines(name));
        for (std::size_t i = 0; i < std::size(kShapes); ++i) {
            SCOPED_TRACE(name + ": " + kShapes[i].title);
            EXPECT_EQ(text[i], kShapes[i].text) << "Text";
            EXPECT_EQ(unicode[i], kShapes[i].unicode) << "Unicode";
            EXPECT_EQ(readBack[i], kShapes[i].readBack) << "RTF read back";
        }
    }
}

}  // namespace
