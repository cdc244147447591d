// The progress the writing shows: the status line's percentage rises once from 0 to 100 over the whole
// document, its main story and the stories after it alike, and never claims to verify data.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/engine/export/ExportTestSupport.h"
#include "tests/support/RecordingProgress.h"

namespace exporttest {
namespace {

// The percentages "Writing converted file... N%" showed, in order; -1 for a status that was none of them
// once the first had shown.
std::vector<int> writingPercentages(const std::vector<std::string>& events) {
    std::vector<int> shown;
    for (const std::string& event : events) {
        int percent = 0;
        if (std::sscanf(event.c_str(), "status Writing converted file... %d%%", &percent) == 1) {
            shown.push_back(percent);
        } else if (!shown.empty() && event == "status Verifying data integrity...") {
            shown.push_back(-1);
        }
    }
    return shown;
}

std::vector<Chunk> paragraphs(int count) {
    std::vector<Chunk> chunks;
    for (int n = 0; n < count; ++n) chunks.push_back({u"Paragraph " + std::u16string(n % 40 + 1, u'x') + u"\r"});
    return chunks;
}

class WritingProgressTest : public ExportEngineTest {
protected:
    WritingProgressTest() { window = &progress; }
    testsupport::RecordingProgress progress;
};

TEST_F(WritingProgressTest, TheBarRisesOnceFromNothingToTheEnd) {
    struct Case {
        const char* name;
        int mainParagraphs;
        bool withSideStories;  // a header and a footnote after the main story
    };
    const Case cases[] = {{"a long main story", 400, false}, {"a main story with a header and a footnote", 120, true},
                          {"a main story of one paragraph", 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        progress.events.clear();
        StorageBuilder builder(storagePath());
        builder.addSheet();
        builder.addStory(storykind::kMain, -1, paragraphs(c.mainParagraphs));
        if (c.withSideStories) {
            builder.addStory(storykind::kHeader, 0, paragraphs(30));
            builder.addStory(storykind::kFootnote, 0, paragraphs(30));
        }
        useStorage(builder);
        ASSERT_EQ(runEngine(), 0);
        const std::vector<int> shown = writingPercentages(progress.events);
        ASSERT_FALSE(shown.empty());
        // One paragraph is written in one step: its bar may go to the end at once.
        if (c.mainParagraphs > 1) {
            EXPECT_EQ(shown.front(), 0);
        }
        EXPECT_EQ(shown.back(), 100);
        EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end())) << ::testing::PrintToString(shown);
        EXPECT_EQ(std::count(shown.begin(), shown.end(), 100), 1) << "the bar reached its end more than once";
    }
}

}  // namespace
}  // namespace exporttest
