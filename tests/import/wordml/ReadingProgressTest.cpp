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

// Every percentage of the reading phase in order: the opening's "Opening the document... N%", then the
// text's "Reading source data... N%"; -1 for "Verifying data integrity...".
std::vector<int> readingPhasePercentages(const std::vector<std::string>& events) {
    std::vector<int> shown;
    for (const std::string& event : events) {
        int percent = 0;
        if (std::sscanf(event.c_str(), "status Opening the document... %d%%", &percent) == 1 ||
            std::sscanf(event.c_str(), "status Reading source data... %d%%", &percent) == 1) {
            shown.push_back(percent);
        } else if (event == kVerifying) {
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

// A body of megabytes, whose parse lasts long enough to be shown.
std::string megabyteBody() {
    std::string body;
    for (int n = 0; n < 25000; ++n) body += textParagraph("Paragraph " + std::to_string(n) + " of a long document");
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

// The document's parse is the bar's first share, the text the rest: one rise from 0 to 100 over both.
TEST_F(ReadingProgressTest, ALongDocumentsOpeningIsTheFirstShareOfOneRise) {
    const std::string body = megabyteBody();
    for (const bool asPackage : {false, true}) {
        SCOPED_TRACE(asPackage ? ".docx" : "Word 2003 XML");
        progress.events.clear();
        ASSERT_EQ(importAs(asPackage, body), 0);
        const std::vector<int> shown = readingPhasePercentages(progress.events);
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(shown.front(), 0);
        EXPECT_EQ(shown.back(), 100);
        EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end())) << ::testing::PrintToString(shown);
        const auto opening = std::count_if(progress.events.begin(), progress.events.end(), [](const std::string& e) {
            return e.rfind("status Opening the document... ", 0) == 0 && e.back() == '%';
        });
        EXPECT_GE(opening, 10) << "the parse was not shown as it went";
        const auto text = std::find_if(progress.events.begin(), progress.events.end(), [](const std::string& e) {
            return e.rfind("status Reading source data... ", 0) == 0;
        });
        ASSERT_NE(text, progress.events.end());
        EXPECT_NE(*text, "status Reading source data... 0%") << "the text started the bar over";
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
