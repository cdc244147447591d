// The progress a Word document's reading shows: the bar and the status line follow the body's
// top-level elements as they are delivered, from 0 to 100 % once, for Word 2003 XML and .docx alike, and
// never claim to verify data while the text is still being read.
#include <algorithm>
#include <cstdio>

#include "tests/import/wordml/WordMLImportSupport.h"
#include "tests/support/RecordingProgress.h"

namespace wordmltest {
namespace {

constexpr const char* kVerifying = "status Verifying data integrity...";
const std::string kWordprocessingNamespace = " xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"";

// The percentages "Reading source data... N%" showed, in order; -1 for a status that was none of them
// after the first percentage (the text's progress interrupted by something else).
std::vector<int> readingPercentages(const std::vector<std::string>& events) {
    std::vector<int> shown;
    for (const std::string& event : events) {
        int percent = 0;
        if (std::sscanf(event.c_str(), "status Reading source data... %d%%", &percent) == 1) {
            shown.push_back(percent);
        } else if (!shown.empty() && event.rfind("status ", 0) == 0) {
            shown.push_back(-1);
        }
    }
    return shown;
}

std::string textParagraph(const std::string& text) {
    return "<w:p><w:r><w:t>" + text + "</w:t></w:r></w:p>";
}

// Paragraphs of plain text with a table and a block of paragraphs among them: thirty top-level
// elements, one of which holds three paragraphs.
std::string longBody() {
    std::string body;
    for (int n = 0; n < 27; ++n) body += textParagraph("Paragraph " + std::to_string(n));
    body += "<w:tbl><w:tr><w:tc><w:p><w:r><w:t>cell</w:t></w:r></w:p></w:tc></w:tr></w:tbl>";
    body += "<w:sdt><w:sdtContent>" + textParagraph("a") + textParagraph("b") + textParagraph("c") + "</w:sdtContent></w:sdt>";
    body += textParagraph("The end");
    return body;
}

class ReadingProgressTest : public WordMLImportTest {
protected:
    ReadingProgressTest() { window = &progress; }

    std::int16_t importAs(bool asPackage, const std::string& body) {
        if (!asPackage) return import(wordDocument(body));
        return importPackage({{"word/document.xml", "<w:document" + kWordprocessingNamespace + "><w:body>" + body +
                                                        "</w:body></w:document>"}});
    }

    testsupport::RecordingProgress progress;
};

TEST_F(ReadingProgressTest, TheBarFollowsTheBodysElementsOnceFromNothingToTheEnd) {
    for (const bool asPackage : {false, true}) {
        SCOPED_TRACE(asPackage ? ".docx" : "Word 2003 XML");
        progress.events.clear();
        ASSERT_EQ(importAs(asPackage, longBody()), 0);
        const std::vector<int> shown = readingPercentages(progress.events);
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(shown.front(), 0);
        EXPECT_EQ(shown.back(), 100);
        EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end())) << ::testing::PrintToString(shown);
        // A step for each element or so, not a jump from nothing to the end.
        EXPECT_GE(shown.size(), 20u);
        EXPECT_EQ(std::count(progress.events.begin(), progress.events.end(), kVerifying), 0);
    }
}

TEST_F(ReadingProgressTest, ABodyWithoutElementsReadsWithoutAPercentagePastItsEnd) {
    for (const bool asPackage : {false, true}) {
        SCOPED_TRACE(asPackage ? ".docx" : "Word 2003 XML");
        progress.events.clear();
        ASSERT_EQ(importAs(asPackage, ""), 0);
        for (const int percent : readingPercentages(progress.events)) EXPECT_TRUE(percent >= 0 && percent <= 100);
        EXPECT_EQ(std::count(progress.events.begin(), progress.events.end(), kVerifying), 0);
    }
}

TEST_F(ReadingProgressTest, TheStatusLineSaysWhatIsDoneBeforeTheText) {
    ASSERT_EQ(importAs(false, longBody()), 0);
    const auto at = [&](const std::string& event) {
        return std::find(progress.events.begin(), progress.events.end(), event) - progress.events.begin();
    };
    // Never an empty line while the file is looked at and the document opened.
    EXPECT_LT(at("status Looking at the file..."), at("status Opening the document..."));
    EXPECT_LT(at("status Opening the document..."), at("status Reading source data... 0%"));
}

}  // namespace
}  // namespace wordmltest
