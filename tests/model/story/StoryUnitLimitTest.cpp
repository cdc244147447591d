// A story holds at most as many units as its 32-bit positions count. The chunk that would take it past
// them is refused whole, with a reason that names the limit (and the sheet, in a workbook), and the story
// keeps what it took before. The limit is put low through the test seam: 2^31 units are no test's to make.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "foundation/CFail.h"
#include "model/story/StoryUnitLimit.h"
#include "tests/model/story/StoryTestSupport.h"

namespace {

using storytest::StoryStorage;

// The limit put in place while it lasts.
struct LimitInForce {
    explicit LimitInForce(std::int32_t units) { setStoryUnitLimitForTesting(units); }
    ~LimitInForce() { setStoryUnitLimitForTesting(0); }
    LimitInForce(const LimitInForce&) = delete;
    LimitInForce& operator=(const LimitInForce&) = delete;
};

const std::u16string kPartReason =
    u"one part of its text (the body, a table, a note, a comment, a header, a footer or a text box) would hold "
    u"more than 12 characters, the most one part can hold";

TEST(StoryUnitLimit, TheChunkThatWouldPassTheLimitIsRefusedAndTheStoryKeepsWhatItTook) {
    const struct {
        const char* title;
        std::vector<std::u16string> chunks;
        std::u16string kept;  // the story's text after them
        bool refused;         // the last chunk
    } cases[] = {
        {"up to the limit in one chunk", {u"abcdefghijkl"}, u"abcdefghijkl", false},
        {"up to the limit in several", {u"abcd", u"e\x0E" u"fgh", u"ij\r"}, u"abcde\x0E" u"fghij\r", false},
        {"one unit past it in one chunk", {u"abcdefghijklm"}, u"", true},
        {"one unit past it in the last of several", {u"abcdefgh", u"ijklm"}, u"abcdefgh", true},
        {"an anchor past it", {u"abcdefghijkl", u"\x17"}, u"abcdefghijkl", true},
    };
    const LimitInForce limit(12);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        StoryStorage storage;
        auto story = storage.create();
        for (std::size_t index = 0; index < c.chunks.size(); ++index) {
            const bool last = index + 1 == c.chunks.size();
            if (!last || !c.refused) {
                storage.append(*story, c.chunks[index]);
                continue;
            }
            try {
                storage.append(*story, c.chunks[index]);
                ADD_FAILURE() << "the chunk was taken";
            } catch (const CFail& failure) {
                EXPECT_EQ(failure.error, result::kNullObject);
                EXPECT_STREQ(failure.fileName, "BStory");
                ASSERT_NE(failure.reason, nullptr);
                EXPECT_EQ(*failure.reason, kPartReason);
            }
        }
        EXPECT_EQ(story->getUnitCount(), static_cast<std::int32_t>(c.kept.size()));
        storytest::LoadedStory loaded;
        if (!c.kept.empty()) loaded.load(*story);
        EXPECT_EQ(loaded.textString(), c.kept);
    }
}

// A workbook's sheet is one story: its refusal names the sheet, as the import engine names the sheet's
// element, and the limit as the person converting reads counts.
TEST(StoryUnitLimit, ASheetsStoryNamesTheSheet) {
    const LimitInForce limit(3);
    StoryStorage storage;
    CStream sheet(storage.root(), "SHEET_0", 1);
    ASSERT_EQ(sheet.writeValues(nullptr, 0, "sheetName %s", "Q1 \xC3\xA9t\xC3\xA9"), 0);
    CStory story(storage.block.get(), &sheet, nullptr, storykind::kMain, -1, 1);
    try {
        storage.append(story, u"a\tbc\r");
        ADD_FAILURE() << "the chunk was taken";
    } catch (const CFail& failure) {
        ASSERT_NE(failure.reason, nullptr);
        EXPECT_EQ(*failure.reason,
                  u"the sheet \"Q1 \u00E9t\u00E9\" would hold more than 3 characters, the most one sheet can hold");
    }
    EXPECT_EQ(storyTooLongReason("Data", kMostStoryUnits),
              u"the sheet \"Data\" would hold more than 2,147,483,647 characters, the most one sheet can hold");
    EXPECT_EQ(storyTooLongReason("", 1000),
              u"one part of its text (the body, a table, a note, a comment, a header, a footer or a text box) would "
              u"hold more than 1,000 characters, the most one part can hold");
}

}  // namespace
