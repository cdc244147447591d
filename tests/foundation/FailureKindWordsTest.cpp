// The words a failure's kind is told by are what scripts match in the report: each is pinned here, and
// read back to the kind it tells.
#include "foundation/FailureKindWords.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct WordCase {
    FailureKind kind;
    const char* word;
    FailureKind readBack;  // the kind the word reads back as
};

const WordCase kCases[] = {
    {FailureKind::damaged, "damaged", FailureKind::damaged},
    // Kinds that only say more about damage are told as damage.
    {FailureKind::notWellFormed, "damaged", FailureKind::damaged},
    {FailureKind::cutShort, "damaged", FailureKind::damaged},
    {FailureKind::protectedFile, "protected", FailureKind::protectedFile},
    {FailureKind::unreadable, "not read", FailureKind::unreadable},
    {FailureKind::tooLarge, "too large", FailureKind::tooLarge},
    {FailureKind::outOfMemory, "memory", FailureKind::outOfMemory},
    {FailureKind::disk, "disk", FailureKind::disk},
    {FailureKind::stopped, "stopped", FailureKind::stopped},
    {FailureKind::passedOver, "passed over", FailureKind::passedOver},
    {FailureKind::nameNotTaken, "name not taken", FailureKind::nameNotTaken},
    {FailureKind::destinationRefused, "destination refused", FailureKind::destinationRefused},
    {FailureKind::unknownFormat, "unknown format", FailureKind::unknownFormat},
    {FailureKind::emptyFile, "empty", FailureKind::emptyFile},
    {FailureKind::noWriter, "no writer", FailureKind::noWriter},
    {FailureKind::declined, "declined", FailureKind::declined},
    {FailureKind::conversionEnded, "conversion ended", FailureKind::conversionEnded},
    {FailureKind::contentLeftOut, "content left out", FailureKind::contentLeftOut},
    // A failure raised without a kind.
    {FailureKind::unspecified, "other", FailureKind::unspecified},
};

TEST(FailureKindWordsTest, EachKindHasItsWordAndTheWordReadsBack) {
    for (const WordCase& c : kCases) {
        EXPECT_EQ(failureKindWord(c.kind), c.word) << c.word;
        const std::optional<FailureKind> read = failureKindOfWord(c.word);
        ASSERT_TRUE(read.has_value()) << c.word;
        EXPECT_EQ(*read, c.readBack) << c.word;
    }
    // A word of no kind (a garbled account) is none, never a kind guessed for it.
    for (const char* word : {"", "Damaged", "damaged ", "unknown"}) EXPECT_FALSE(failureKindOfWord(word).has_value()) << word;
}

}  // namespace
