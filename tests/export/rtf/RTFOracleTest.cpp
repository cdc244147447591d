// LibreOffice and pandoc read the RTF our writer produces: the text of each feature document comes back
// whole, and the properties written are found in LibreOffice's HTML rendering of it. Every test skips
// itself when the program it needs is not installed.
#include <gtest/gtest.h>
#include <libxml/HTMLparser.h>
#include <libxml/xpath.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tests/export/rtf/RTFFeatureDocuments.h"
#include "tests/support/FileBytes.h"
#include "tests/support/OfficeOracle.h"
#include "tests/support/OracleSuite.h"

namespace rtftest {
namespace {

using testsupport::OfficeOracle;

// The feature documents and the two bracket paragraphs, written once and converted once per format
// (starting LibreOffice costs seconds, so all files go in one call).
struct FeatureReading {
    TemporaryFilesScope temporaryFiles;
    testsupport::TemporaryFolder folder;
    std::vector<std::string> files;
    testsupport::ProgramRun textRun;
    testsupport::ProgramRun htmlRun;
    std::string problem;  // the documents that were not written
};

class RTFOracleTest : public testsupport::OracleSuite<RTFOracleTest, FeatureReading> {
protected:
    void prepare(FeatureReading& work) override {
        std::vector<FeatureDocument> documents = featureDocuments();
        documents.push_back(bracketDocument(1025));
        documents.push_back(bracketDocument(1037));
        documents.push_back(scriptDocument());
        for (const FeatureDocument& document : documents) {
            const std::string path = work.folder.file(document.name + ".rtf");
            if (writeFeatureDocument(document, path).empty()) work.problem += document.name + " was not written; ";
            work.files.push_back(path);
        }
        OfficeOracle oracle;
        work.textRun = oracle.convert(work.files, "txt:Text", work.folder.path());
        work.htmlRun = oracle.convert(work.files, "html", work.folder.path());
    }

    // LibreOffice's text of a document, without its byte-order mark and final line end.
    static std::string textOf(const std::string& name) {
        std::string text = testsupport::readBytes(shared->folder.file(name + ".txt"));
        if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
        return text;
    }
};

// An HTML document parsed by libxml2, asked with XPath.
class HtmlDocument {
public:
    explicit HtmlDocument(const std::string& html)
        : document(htmlReadMemory(html.data(), static_cast<int>(html.size()), nullptr, "UTF-8",
                                  HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET),
                   xmlFreeDoc) {}
    bool parsed() const { return document != nullptr; }
    // The number of nodes the expression finds.
    int count(const std::string& expression) const {
        if (!document) return 0;
        std::unique_ptr<xmlXPathContext, decltype(&xmlXPathFreeContext)> context(xmlXPathNewContext(document.get()),
                                                                                 xmlXPathFreeContext);
        std::unique_ptr<xmlXPathObject, decltype(&xmlXPathFreeObject)> found(
            xmlXPathEvalExpression(reinterpret_cast<const xmlChar*>(expression.c_str()), context.get()),
            xmlXPathFreeObject);
        if (!found || found->nodesetval == nullptr) return 0;
        return found->nodesetval->nodeNr;
    }

private:
    std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)> document;
};

TEST_F(RTFOracleTest, LibreOfficeReadsBackTheTextOfEveryDocument) {
    ASSERT_EQ(shared->textRun.exitStatus, 0) << shared->textRun.messages;
    const std::map<std::string, std::string> expected = {
        {"characters", "Plain Bold Italic Underlined Large Red Mono {x}"},
        {"paragraphs", "Centred\nRight\nIndented\nSpaced"},
        {"fields", "Page 1 of the site Example site."},
        {"notes", "Noted1 and endedi."},
        {"bookmarks", "Before marked after."},
        {"revision", "Kept inserted text."},
        {"list", "    1. First item\n    2. Second item"},  // LibreOffice indents list items
    };
    for (const auto& [name, text] : expected) EXPECT_EQ(textOf(name), text) << name;
}

TEST_F(RTFOracleTest, BracketsInRightToLeftParagraphsReadBackAsTyped) {
    ASSERT_EQ(shared->textRun.exitStatus, 0) << shared->textRun.messages;
    EXPECT_EQ(textOf("brackets-arabic"), "(a) [b]");
    EXPECT_EQ(textOf("brackets-hebrew"), "(a) [b]");
}

// A paragraph in one script is one run and one group, however long; a paragraph of two scripts changes
// group where its font does; a Greek and a Chinese paragraph end in the group of their text although
// their marks are of another language and face. LibreOffice reads them all back as they were written.
TEST_F(RTFOracleTest, ARussianParagraphIsOneGroupAndAMixedOneChangesGroupWhereItsFontDoes) {
    ASSERT_EQ(shared->textRun.exitStatus, 0) << shared->textRun.messages;
    ASSERT_EQ(shared->htmlRun.exitStatus, 0) << shared->htmlRun.messages;
    std::u16string mixed;
    for (const std::u16string& piece : mixedParagraph()) mixed += piece;
    EXPECT_EQ(textOf("scripts"),
              utf8(russianParagraph() + u"\n" + mixed + u"\n" + greekParagraph() + u"\n" + chineseParagraph()));

    // The group marks from the first letter of each paragraph to its last.
    const std::string rtf = testsupport::readBytes(shared->folder.file("scripts.rtf"));
    const auto groupMarks = [&](std::size_t from, std::size_t to) {
        std::string marks;
        for (std::size_t i = from; i < to && i < rtf.size(); ++i)
            if ((rtf[i] == '{' || rtf[i] == '}') && rtf[i - 1] != '\\') marks += rtf[i];
        return marks;
    };
    // The Russian paragraph starts with U+0421 and ends with U+044E and a full stop; the mixed one starts
    // with U+041C and ends with U+043C U+0438 U+0440.
    const std::size_t russianStart = rtf.find("\\u1057\\'d1");
    ASSERT_NE(russianStart, std::string::npos);
    const std::size_t russianEnd = rtf.rfind("\\u1102\\'fe.", rtf.find("\\par", russianStart));
    ASSERT_NE(russianEnd, std::string::npos);
    EXPECT_EQ(groupMarks(russianStart, russianEnd), "");
    const std::size_t mixedStart = rtf.find("\\u1052\\'cc", russianEnd);
    ASSERT_NE(mixedStart, std::string::npos);
    const std::size_t mixedEnd = rtf.find("\\u1084\\'ec\\u1080\\'e8\\u1088\\'f0", mixedStart);
    ASSERT_NE(mixedEnd, std::string::npos);
    EXPECT_EQ(groupMarks(mixedStart, mixedEnd), "}{}{") << rtf.substr(mixedStart, mixedEnd - mixedStart);

    // From the Greek paragraph's first letter (U+039E) and from the Chinese one's (U+4E2D, its fallback
    // one byte) to the end of each paragraph's group, past its mark.
    for (const char* first : {"\\u926\\'", "\\u20013?"}) {
        const std::size_t start = rtf.find(first, mixedEnd);
        ASSERT_NE(start, std::string::npos) << first;
        const std::size_t mark = rtf.find("\\par ", start);
        ASSERT_NE(mark, std::string::npos) << first;
        EXPECT_EQ(groupMarks(start, mark + 6), "}") << rtf.substr(start, mark + 6 - start);
    }

    HtmlDocument page(testsupport::readBytes(shared->folder.file("scripts.html")));
    ASSERT_TRUE(page.parsed());
    EXPECT_GE(page.count("//font[starts-with(@face, 'Liberation Mono')][contains(., 'world')]"), 1);
    EXPECT_EQ(page.count("//font[starts-with(@face, 'Liberation Mono')][contains(., '\xD0\x9C\xD0\xB8\xD1\x80')]"), 0);
    // The Greek paragraph is italic and the Chinese one bold, their first and last words alike.
    const std::u16string greek = greekParagraph();
    const std::u16string chinese = chineseParagraph();
    for (const std::u16string& words : {greek.substr(0, 9), greek.substr(greek.size() - 10)})
        EXPECT_GE(page.count("//i[contains(., '" + utf8(words) + "')]"), 1) << utf8(words);
    for (const std::u16string& words : {chinese.substr(0, 4), chinese.substr(5, 3)})
        EXPECT_GE(page.count("//b[contains(., '" + utf8(words) + "')]"), 1) << utf8(words);
}

struct PropertyCase {
    const char* document;
    const char* what;
    std::string expression;
};

TEST_F(RTFOracleTest, LibreOfficeFindsTheRunParagraphNoteAndLinkProperties) {
    ASSERT_EQ(shared->htmlRun.exitStatus, 0) << shared->htmlRun.messages;
    const std::vector<PropertyCase> cases = {
        {"characters", "bold", "//b[contains(., 'Bold')]"},
        {"characters", "italic", "//i[contains(., 'Italic')]"},
        {"characters", "underline", "//u[contains(., 'Underlined')]"},
        {"characters", "size", "//font[contains(@style, 'font-size: 24pt')][contains(., 'Large')]"},
        {"characters", "colour", "//font[@color='#ff0000'][contains(., 'Red')]"},
        {"characters", "font", "//font[starts-with(@face, 'Liberation Mono')][contains(., 'Mono')]"},
        {"characters", "the plain run is neither bold nor italic", "//font[contains(., 'Plain')][not(.//b)][not(.//i)]"},
        {"paragraphs", "centred", "//p[@align='center'][contains(., 'Centred')]"},
        {"paragraphs", "right aligned", "//p[@align='right'][contains(., 'Right')]"},
        {"paragraphs", "indents",
         "//p[contains(@style, 'margin-left: 1in')][contains(@style, 'margin-right: 0.5in')]"
         "[contains(@style, 'text-indent: 0.25in')][contains(., 'Indented')]"},
        {"paragraphs", "spacing",
         "//p[contains(@style, 'line-height: 150%')][contains(@style, 'margin-top: 0.17in')]"
         "[contains(@style, 'margin-bottom: 0.33in')][contains(., 'Spaced')]"},
        {"notes", "footnote text", "//div[@id='sdfootnote1'][contains(., 'Footnote text.')]"},
        {"notes", "endnote text", "//div[@id='sdendnote1'][contains(., 'Endnote text.')]"},
        {"fields", "hyperlink target", "//a[@href='http://example.com/target'][. = 'Example site']"},
        {"fields", "page field", "//sdfield[@type='PAGE']"},
        {"bookmarks", "bookmark name", "//a[@name='Caf\xC3\xA9{1}']"},
    };
    std::map<std::string, std::unique_ptr<HtmlDocument>> pages;
    for (const PropertyCase& c : cases) {
        auto& page = pages[c.document];
        if (!page)
            page = std::make_unique<HtmlDocument>(testsupport::readBytes(shared->folder.file(std::string(c.document) + ".html")));
        ASSERT_TRUE(page->parsed()) << c.document;
        EXPECT_GE(page->count(c.expression), 1) << c.document << ": " << c.what << "\n  " << c.expression;
    }
}

TEST(RTFPandocOracleTest, PandocParsesEveryDocumentTheTestsWrite) {
    if (!testsupport::pandocAvailable()) GTEST_SKIP() << "pandoc is not installed";
    TemporaryFilesScope temporaryFiles;
    std::vector<FeatureDocument> documents = featureDocuments();
    documents.push_back(bracketDocument(1025));
    documents.push_back(bracketDocument(1037));
    for (const FeatureDocument& document : documents) {
        const std::string path = temporaryFiles.folder().file(document.name + ".rtf");
        ASSERT_FALSE(writeFeatureDocument(document, path).empty()) << document.name;
        std::string text;
        const testsupport::ProgramRun run = testsupport::pandocReadRTF(path, text);
        EXPECT_EQ(run.exitStatus, 0) << document.name << "\n" << run.messages;
        EXPECT_FALSE(text.empty()) << document.name;
    }
}

}  // namespace
}  // namespace rtftest
