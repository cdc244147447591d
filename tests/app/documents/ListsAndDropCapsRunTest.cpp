// Word documents converted by the program as their authors saw them in Word: the paragraph that closes
// a section keeps out of the next section's list, a style that names only a level is in its base's
// list, a level skipped on the way down counts as used, every number format is written as Word shows it
// (and named in the RTF list table), and a drop cap stands at the start of its paragraph in the text.
#include <string>
#include <vector>

#include "tests/app/ProgramRunSupport.h"
#include "tests/app/documents/AuthoredDocuments.h"
#include "tests/app/documents/TextOutputs.h"
#include "tests/support/FileBytes.h"

namespace {

using apptest::authored::part;
using apptest::authored::relationship;
using apptest::authored::writeDocx;

std::string level(int ilvl, const std::string& format, const std::string& text) {
    return "<w:lvl w:ilvl=\"" + std::to_string(ilvl) + "\"><w:start w:val=\"1\"/><w:numFmt w:val=\"" + format +
           "\"/><w:lvlText w:val=\"" + text + "\"/><w:suff w:val=\"space\"/></w:lvl>";
}
// Definition 1 (decimal, letters, Roman numerals) as list number 1.
const std::string kOutline = "<w:abstractNum w:abstractNumId=\"1\">" + level(0, "decimal", "%1.") +
                             level(1, "lowerLetter", "%2.") + level(2, "lowerRoman", "%3.") +
                             "</w:abstractNum><w:num w:numId=\"1\"><w:abstractNumId w:val=\"1\"/></w:num>";

std::string numbered(int ilvl, const std::string& text, int numId = 1) {
    return "<w:p><w:pPr><w:numPr><w:ilvl w:val=\"" + std::to_string(ilvl) + "\"/><w:numId w:val=\"" +
           std::to_string(numId) + "\"/></w:numPr></w:pPr><w:r><w:t>" + text + "</w:t></w:r></w:p>";
}
std::string styled(const std::string& style, const std::string& text) {
    return "<w:p><w:pPr><w:pStyle w:val=\"" + style + "\"/></w:pPr><w:r><w:t>" + text + "</w:t></w:r></w:p>";
}
std::string plain(const std::string& text, const std::string& properties = "") {
    return "<w:p>" + (properties.empty() ? "" : "<w:pPr>" + properties + "</w:pPr>") + "<w:r><w:t>" + text +
           "</w:t></w:r></w:p>";
}

const std::string kSection = "<w:sectPr><w:pgSz w:w=\"12240\" w:h=\"15840\"/></w:sectPr>";

bool writeListDocument(const std::string& path, const std::string& body, const std::string& numbering,
                       const std::string& styles = "") {
    std::string links = relationship("rIdN", "numbering", "numbering.xml");
    std::map<std::string, std::string> parts = {{"word/numbering.xml", part("numbering", numbering)}};
    if (!styles.empty()) {
        links += relationship("rIdS", "styles", "styles.xml");
        parts["word/styles.xml"] = part("styles", styles);
    }
    return writeDocx(path, body, links, parts);
}

class ListsAndDropCapsRunTest : public apptest::ProgramRunTest {
protected:
    // The document's lines in the Unicode text the program writes.
    std::vector<std::string> unicodeLines(const std::string& stem) {
        convertDocumentsTo("Unicode");
        const apptest::RunResult result = run({stem + ".docx"});
        EXPECT_EQ(result.status, 0) << result.errors;
        return apptest::textLines(apptest::unicodeText(testsupport::readBytes(temporary.file(stem + ".txt"))));
    }
    std::string rtf(const std::string& stem) {
        convertDocumentsTo("RTF");
        const apptest::RunResult result = run({stem + ".docx"});
        EXPECT_EQ(result.status, 0) << result.errors;
        return testsupport::readBytes(temporary.file(stem + ".rtf"));
    }
};

// The paragraph that closes a section, then a numbered heading opening the next: the closing paragraph
// and its section break never join the heading's list, so the list starts at 1 and the RTF's break has
// no list of its own.
TEST_F(ListsAndDropCapsRunTest, TheParagraphClosingASectionKeepsOutOfTheNextList) {
    ASSERT_TRUE(writeListDocument(temporary.file("sections.docx"),
                                  plain("Intro", kSection) + numbered(0, "Head-A") + numbered(0, "Head-B") + kSection,
                                  kOutline));
    EXPECT_EQ(unicodeLines("sections"), (std::vector<std::string>{"Intro", "", "1. Head-A", "2. Head-B"}));
    const std::string text = rtf("sections");
    const std::size_t sectionBreak = text.find("\\sect ");
    ASSERT_NE(sectionBreak, std::string::npos) << text;
    const std::size_t paragraphStart = text.rfind("\\pard", sectionBreak);
    EXPECT_EQ(text.substr(paragraphStart, sectionBreak - paragraphStart).find("\\ls"), std::string::npos) << text;
}

// Style "Sub" names only level 1 and is based on "Base", which names list 1: Sub's paragraphs are the
// list's second level. "Deeper", based on Sub, states nothing of lists and keeps both; "Unlisted" takes
// itself out of the list by list number 0.
TEST_F(ListsAndDropCapsRunTest, AStyleNamingOnlyALevelTakesItsBasesList) {
    const auto style = [](const std::string& id, const std::string& base, const std::string& list) {
        return "<w:style w:type=\"paragraph\" w:styleId=\"" + id + "\"><w:name w:val=\"" + id + "\"/>" +
               (base.empty() ? "" : "<w:basedOn w:val=\"" + base + "\"/>") +
               (list.empty() ? "" : "<w:pPr><w:numPr>" + list + "</w:numPr></w:pPr>") + "</w:style>";
    };
    // The derived styles come first: a style may be based on one the sheet defines later.
    const std::string styles = style("Sub", "Base", "<w:ilvl w:val=\"1\"/>") + style("Deeper", "Sub", "") +
                               style("Base", "", "<w:ilvl w:val=\"0\"/><w:numId w:val=\"1\"/>") +
                               style("Unlisted", "Base", "<w:ilvl w:val=\"1\"/><w:numId w:val=\"0\"/>");
    ASSERT_TRUE(writeListDocument(temporary.file("styles.docx"),
                                  styled("Base", "Top") + styled("Sub", "Under") + styled("Deeper", "Under again") +
                                      styled("Unlisted", "Out") + styled("Base", "Next"),
                                  kOutline, styles));
    EXPECT_EQ(unicodeLines("styles"),
              (std::vector<std::string>{"1. Top", "a. Under", "b. Under again", "Out", "2. Next"}));
}

// Word counts a level skipped on the way down as used once: the level-1 item after a level-2 item is
// "b.", and a first heading after sub-items opening the list is the list's second.
TEST_F(ListsAndDropCapsRunTest, ASkippedLevelCountsAsUsed) {
    ASSERT_TRUE(writeListDocument(temporary.file("skipped.docx"),
                                  numbered(1, "Preface") + numbered(0, "Methods") + numbered(2, "Deep") +
                                      numbered(1, "Middle") + numbered(0, "Results"),
                                  kOutline));
    EXPECT_EQ(unicodeLines("skipped"),
              (std::vector<std::string>{"a. Preface", "2. Methods", "i. Deep", "b. Middle", "3. Results"}));
}

// One list of nine levels, each in another format, with items that reach the tenth number: the text
// writes what Word shows, and the RTF list table names the format a reader of RTF knows.
TEST_F(ListsAndDropCapsRunTest, NumberFormatsReachTheTextAndTheListTable) {
    const std::vector<std::pair<std::string, std::vector<std::string>>> formats = {
        {"ordinalText", {"First", "Second", "Tenth"}},
        {"cardinalText", {"One", "Two", "Ten"}},
        {"ordinal", {"1st", "2nd", "10th"}},
        {"chicago", {"*", "\xE2\x80\xA0", "\xE2\x80\xA0\xE2\x80\xA0\xE2\x80\xA0"}},
        {"russianLower", {"\xD0\xB0", "\xD0\xB1", "\xD0\xBA"}},
        {"numberInDash", {"- 1 -", "- 2 -", "- 10 -"}},
        {"japaneseCounting", {"\xE4\xB8\x80", "\xE4\xBA\x8C", "\xE5\x8D\x81"}},
        {"hebrew1", {"\xD7\x90", "\xD7\x91", "\xD7\x99"}},
        {"thaiNumbers", {"\xE0\xB9\x91", "\xE0\xB9\x92", "\xE0\xB9\x91\xE0\xB9\x90"}},
    };
    std::string levels;
    std::string body;
    std::vector<std::string> expected;
    for (std::size_t index = 0; index < formats.size(); ++index) {
        const int ilvl = static_cast<int>(index);
        levels += level(ilvl, formats[index].first, "%" + std::to_string(ilvl + 1) + ".");
        for (int item = 1; item <= 10; ++item) {
            body += numbered(ilvl, "x");
            if (item <= 2) expected.push_back(formats[index].second[static_cast<std::size_t>(item - 1)] + ". x");
            if (item == 10) expected.push_back(formats[index].second[2] + ". x");
        }
        body += numbered(0, "back") ;  // starts the deeper levels over
    }
    const std::string numbering = "<w:abstractNum w:abstractNumId=\"1\">" + levels +
                                  "</w:abstractNum><w:num w:numId=\"1\"><w:abstractNumId w:val=\"1\"/></w:num>";
    ASSERT_TRUE(writeListDocument(temporary.file("formats.docx"), body, numbering));
    const std::vector<std::string> lines = unicodeLines("formats");
    std::vector<std::string> shown;
    for (std::size_t at = 0, block = 0; block < formats.size(); ++block, at += 11) {
        ASSERT_LT(at + 9, lines.size());
        shown.push_back(lines[at]);
        shown.push_back(lines[at + 1]);
        shown.push_back(lines[at + 9]);
    }
    EXPECT_EQ(shown, expected);
    const std::string text = rtf("formats");
    // Each format's own code; the later ones say decimal to readers that know only the older word.
    for (const char* code : {"\\levelnfc7\\levelnfcn7\\", "\\levelnfc6\\levelnfcn6\\", "\\levelnfc5\\levelnfcn5\\",
                             "\\levelnfc0\\levelnfcn9\\", "\\levelnfc0\\levelnfcn58\\", "\\levelnfc0\\levelnfcn57\\",
                             "\\levelnfc11\\levelnfcn11\\", "\\levelnfc45\\levelnfcn45\\", "\\levelnfc0\\levelnfcn54\\"})
        EXPECT_NE(text.find(code), std::string::npos) << code;
}

// Lists in the Indic and Thai formats, eleven items each: the first three labels and the eleventh as Word
// shows them. Word numbers "hindiVowels" in consonants (its eleventh is ट) and "hindiConsonants" in
// vowels, the names notwithstanding.
TEST_F(ListsAndDropCapsRunTest, IndicAndThaiListsNumberAsWordShowsThem) {
    const std::vector<std::pair<std::string, std::vector<std::string>>> formats = {
        {"hindiVowels", {"क", "ख", "ग", "ट"}},
        {"hindiConsonants", {"अ", "आ", "इ", "औ"}},
        {"hindiNumbers", {"१", "२", "३", "११"}},
        {"hindiCounting", {"एक", "दो", "तीन", "ग्यारह"}},
        {"thaiLetters", {"ก", "ข", "ค", "ฎ"}},
        {"thaiNumbers", {"๑", "๒", "๓", "๑๑"}},
        {"thaiCounting", {"หนึ่ง", "สอง", "สาม", "สิบเอ็ด"}},
    };
    std::string numbering;
    std::string body;
    std::vector<std::string> expected;
    for (std::size_t index = 0; index < formats.size(); ++index) {
        const int id = static_cast<int>(index) + 1;
        numbering += "<w:abstractNum w:abstractNumId=\"" + std::to_string(id) + "\">" +
                     level(0, formats[index].first, "%1.") + "</w:abstractNum>";
        for (int item = 1; item <= 11; ++item) body += numbered(0, formats[index].first, id);
        for (const std::string& label : formats[index].second) expected.push_back(label + ". " + formats[index].first);
    }
    for (std::size_t index = 0; index < formats.size(); ++index) {
        const std::string id = std::to_string(index + 1);
        numbering += "<w:num w:numId=\"" + id + "\"><w:abstractNumId w:val=\"" + id + "\"/></w:num>";
    }
    ASSERT_TRUE(writeListDocument(temporary.file("indic.docx"), body, numbering));
    const std::vector<std::string> lines = unicodeLines("indic");
    ASSERT_EQ(lines.size(), formats.size() * 11);
    std::vector<std::string> shown;
    for (std::size_t at = 0; at < lines.size(); at += 11) {
        for (const std::size_t item : {std::size_t{0}, std::size_t{1}, std::size_t{2}, std::size_t{10}})
            shown.push_back(lines[at + item]);
    }
    EXPECT_EQ(shown, expected);
}

// A drop cap, dropped or in the margin, reads as the first letter of the paragraph after it; the RTF
// keeps its frame.
TEST_F(ListsAndDropCapsRunTest, ADropCapStandsAtTheStartOfItsParagraph) {
    const auto dropCap = [](const std::string& letter, const char* kind) {
        return plain(letter, std::string("<w:framePr w:dropCap=\"") + kind +
                                 "\" w:lines=\"3\" w:wrap=\"around\" w:vAnchor=\"text\" w:hAnchor=\"text\"/>");
    };
    ASSERT_TRUE(writeListDocument(temporary.file("dropcaps.docx"),
                                  dropCap("D", "drop") + plain("rop cap.") + dropCap("M", "margin") +
                                      plain("argin cap.") + plain("Plain"),
                                  kOutline));
    EXPECT_EQ(unicodeLines("dropcaps"), (std::vector<std::string>{"Drop cap.", "Margin cap.", "Plain"}));
    EXPECT_NE(rtf("dropcaps").find("\\dropcapli3"), std::string::npos);
}

}  // namespace
