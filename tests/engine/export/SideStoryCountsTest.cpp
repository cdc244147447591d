// The side stories a sheet counts, past what 16 bits hold: every story stored below
// the sheet's count is played, whatever the count claims, and none at or past it.
#include <gtest/gtest.h>

#include <climits>

#include "tests/engine/export/ExportTestSupport.h"

namespace exporttest {
namespace {

struct StoredCountCase {
    const char* title;
    std::int32_t count;                // stored in the sheet's "XSize" for its footnotes
    std::vector<std::int32_t> marks;   // the footnote stories stored
    std::vector<std::u16string> played;
};

class SideStoryCountsTest : public ExportEngineTest, public ::testing::WithParamInterface<StoredCountCase> {};

std::u16string noteText(std::int32_t mark) {
    const std::string digits = std::to_string(mark);
    return u"N" + std::u16string(digits.begin(), digits.end());
}

// The RTF writer takes footnotes as stories of their own, each played before the main story.
TEST_P(SideStoryCountsTest, EveryStoryBelowTheCountIsPlayedOnce) {
    const StoredCountCase& c = GetParam();
    StorageBuilder builder(storagePath());
    builder.addSheet();
    for (const std::int32_t mark : c.marks) builder.addStory(storykind::kFootnote, mark, {{noteText(mark)}});
    builder.countStories(storykind::kFootnote, c.count);
    builder.addMainStory(u"x");
    useStorage(builder);
    exporterIndex = exporter::kRTF;
    ASSERT_EQ(runEngine(), 0);
    std::vector<std::u16string> played;
    for (const std::u16string& run : runs())
        if (run.starts_with(u"N")) played.push_back(run);
    EXPECT_EQ(played, c.played);
}

INSTANTIATE_TEST_SUITE_P(
    Counts, SideStoryCountsTest,
    ::testing::Values(
        // Read in 16 bits, the count stopped at 32,767 and the notes past it were never written.
        StoredCountCase{"PastSixteenBits", 40000, {0, 32767, 39999}, {u"N0", u"N32767", u"N39999"}},
        StoredCountCase{"NoneAtTheCount", 32768, {0, 32767, 32768}, {u"N0", u"N32767"}},
        // A damaged count costs no more than the stories the sheet holds.
        StoredCountCase{"DamagedCount", INT32_MAX, {5, 70000}, {u"N5", u"N70000"}},
        StoredCountCase{"NegativeCount", -3, {0}, {}}),
    [](const ::testing::TestParamInfo<StoredCountCase>& param) { return std::string(param.param.title); });

}  // namespace
}  // namespace exporttest
