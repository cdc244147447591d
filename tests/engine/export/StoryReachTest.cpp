// How each story kind reaches an exporter's output: taken by the exporter, at its anchor, with its
// picture, listed after the main text, or not at all, by the exporter's story mask and the kind's handling.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/export/stories/StoryReach.h"
#include "engine/translators/TranslatorRequest.h"
#include "model/story/StoryKinds.h"

namespace {

// With no bits set, the handling alone decides for side stories, while the main story and tables
// still reach the output even when left out.
constexpr std::uint16_t kTakesNothing = 0;
// Bits 0 to 8 are set. Bit 0 stands for tables, as the cases with masks 0x0001 and 0x0200 show.
constexpr std::uint16_t kTakesTablesAndSideStories = 0x01FF;  // the RTF writer's mask
constexpr std::int16_t kLeftOut = 0;

struct ReachCase {
    const char* title;
    std::uint16_t storyMask;
    // A plain integer, so that the cases can also pass 1 and 12, codes that name no story and must
    // give none even when listed.
    std::int16_t exportKind;
    // Without effect once the mask takes the kind: a header left out and a graphic listed both
    // give asStory under 0x01FF.
    std::int16_t handling;  // the kind's story option
    StoryReach reach;
};

TEST(StoryReach, TheMaskThenTheHandlingDecideHowAKindReachesTheOutput) {
    using storyhandling::kInPlace;
    using storyhandling::kListed;
    // Cases come in contrasting groups. For example, kInPlace gives atAnchor for a field, footnote
    // or graphic, but none for a header, footer or comment, and the unknown handling 7 gives none,
    // like left out.
    const ReachCase cases[] = {
        {"the main story always", kTakesNothing, exportkind::kMain, kLeftOut, StoryReach::asStory},
        {"a table in place for a writer that does not take it", kTakesNothing, exportkind::kTable, kLeftOut,
         StoryReach::atAnchor},
        {"a table taken by its bit 0", 0x0001, exportkind::kTable, kLeftOut, StoryReach::asStory},
        {"a table's kind number is not its bit", 0x0200, exportkind::kTable, kLeftOut, StoryReach::atAnchor},
        {"a header taken, whatever its handling", kTakesTablesAndSideStories, exportkind::kHeader, kLeftOut,
         StoryReach::asStory},
        {"a header taken by bit kind - 1 alone", 0x0001, exportkind::kHeader, kLeftOut, StoryReach::none},
        {"a header left out", kTakesNothing, exportkind::kHeader, kLeftOut, StoryReach::none},
        {"a header has no anchor to come in place at", kTakesNothing, exportkind::kHeader, kInPlace,
         StoryReach::none},
        {"a header listed", kTakesNothing, exportkind::kHeader, kListed, StoryReach::listed},
        {"a footer has no anchor either", kTakesNothing, exportkind::kFooter, kInPlace, StoryReach::none},
        {"a comment is never in place", kTakesNothing, exportkind::kComment, kInPlace, StoryReach::none},
        {"a comment listed", kTakesNothing, exportkind::kComment, kListed, StoryReach::listed},
        {"a bookmark listed", kTakesNothing, exportkind::kBookmark, kListed, StoryReach::listed},
        {"a field in place", kTakesNothing, exportkind::kField, kInPlace, StoryReach::atAnchor},
        {"a footnote in place", kTakesNothing, exportkind::kFootnote, kInPlace, StoryReach::atAnchor},
        {"a footnote of an unknown handling is left out", kTakesNothing, exportkind::kFootnote, 7, StoryReach::none},
        {"an endnote listed", kTakesNothing, exportkind::kEndnote, kListed, StoryReach::listed},
        {"a graphic left out keeps its text boxes", kTakesNothing, exportkind::kGraphic, kLeftOut,
         StoryReach::withPicture},
        {"a graphic in place", kTakesNothing, exportkind::kGraphic, kInPlace, StoryReach::atAnchor},
        {"a graphic listed", kTakesNothing, exportkind::kGraphic, kListed, StoryReach::listed},
        {"a graphic taken", kTakesTablesAndSideStories, exportkind::kGraphic, kListed, StoryReach::asStory},
        {"the sheet request is no story", kTakesTablesAndSideStories, 1, kListed, StoryReach::none},
        {"the first code past the main story is no story", kTakesTablesAndSideStories, 12, kListed,
         StoryReach::none},
    };
    for (const ReachCase& c : cases) {
        SCOPED_TRACE(c.title);
        // Built afresh for each case, so no handling carries over from the one before.
        std::int16_t options[kStoryOptionCount] = {};
        // Every other kind handled otherwise: only the kind's own option may count.
        std::fill(std::begin(options), std::end(options), c.handling == kListed ? kInPlace : kListed);
        // Must follow the fill, which would otherwise overwrite it. For a footnote in place, its
        // own slot holds kInPlace and the others kListed, so reading a wrong slot would give
        // listed instead of atAnchor. The bounds check keeps a code without a slot from writing
        // outside the array.
        if (c.exportKind >= 0 && c.exportKind < kStoryOptionCount) options[c.exportKind] = c.handling;
        // EXPECT rather than ASSERT, so one failing case does not stop those after it.
        EXPECT_EQ(storyReach(c.storyMask, options, c.exportKind), c.reach);
    }
}

}  // namespace
