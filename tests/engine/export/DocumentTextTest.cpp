// The document's stored text handed to a writer that chooses its code page by it: a story's text comes
// whole, a piece at a time, and no piece ends between the halves of a pair.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/export/stories/StoryOnDemand.h"
#include "foundation/text/TextBoundary.h"
#include "tests/engine/export/ExportTestSupport.h"

namespace exporttest {
namespace {

TEST_F(ExportEngineTest, TheDocumentTextComesWholeInPiecesThatKeepPairs) {
    std::u16string text(65535, u'a');
    while (text.size() < 300000) text += u"\U0001F600 word\r";
    useMainStory(text);
    std::vector<std::u16string> pieces;
    log.onText = [&pieces](XParamBlock&) {
        if (!pieces.empty()) return;
        currentStoryOnDemand()->readDocumentText([&pieces](std::u16string_view piece) { pieces.emplace_back(piece); });
    };
    ASSERT_EQ(runEngine(), 0);
    ASSERT_GT(pieces.size(), 1u);
    std::u16string joined;
    for (const std::u16string& piece : pieces) {
        ASSERT_FALSE(piece.empty());
        EXPECT_FALSE(isHighSurrogate(piece.back())) << "a piece never ends inside a pair";
        joined += piece;
    }
    EXPECT_TRUE(joined == text);
}

}  // namespace
}  // namespace exporttest
