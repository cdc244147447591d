// A record of a repeated text (model/story/RepeatedText.h) reaches every writer as the runs of the first
// showing it names, each under its own record, and never as the record; a damaged record stands for
// nothing.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "model/story/RepeatedText.h"
#include "model/story/StoryKinds.h"
#include "tests/engine/export/ExportTestSupport.h"

namespace exporttest {
namespace {

Chunk recordOf(std::int32_t start, std::int32_t length) {
    XForm form = formOfSize(240);
    markRepeatedText(form, start, length);
    return Chunk{std::u16string(1, storycode::kRepeatedText), form};
}

// Each run a writer received, with the size and the anchor code of its record.
struct SentRun {
    std::u16string text;
    std::int16_t size;
    std::uint32_t code;
    bool operator==(const SentRun&) const = default;
};

class RepeatedTextDeliveryTest : public ExportEngineTest {
protected:
    std::vector<SentRun> deliver(const std::vector<Chunk>& chunks) {
        std::vector<SentRun> sent;
        log.onText = [&](XParamBlock& block) {
            sent.push_back({std::u16string(block.textBuffer, static_cast<std::size_t>(block.textLength)),
                            block.form.txtSize, static_cast<std::uint32_t>(block.form.txtType) >> 16});
        };
        StorageBuilder builder(storagePath());
        builder.addSheet("S");
        builder.addStory(storykind::kMain, -1, chunks);
        useStorage(builder);
        EXPECT_EQ(runEngine(), 0);
        return sent;
    }
};

// The first showing, units 0 to 6: "ab" in one size, "cd", a line break's anchor and "ef" in another. The
// record replays them as they went, cut at the range's end where the story's run goes on with the cell's
// tab, and again for a second record; what follows the records goes on in its own record.
TEST_F(RepeatedTextDeliveryTest, ARecordReplaysTheRunsOfItsRange) {
    const std::vector<Chunk> chunks{{u"ab", formOfSize(300)}, {u"cd\u0005ef\t", formOfSize(240)},
                                    recordOf(0, 7),           {u"\t", formOfSize(200)},
                                    recordOf(2, 3),           {u"g\r", formOfSize(200)}};
    const std::vector<SentRun> showing{{u"ab", 300, 0}, {u"cd", 240, 0}, {u"\u0005", 240, 5}};
    std::vector<SentRun> expected = showing;
    expected.push_back({u"ef\t", 240, 0});
    expected.insert(expected.end(), showing.begin(), showing.end());
    expected.push_back({u"ef", 240, 0});
    expected.push_back({u"\t", 200, 0});
    expected.push_back({u"cd", 240, 0});
    expected.push_back({u"\u0005", 240, 5});
    expected.push_back({u"g\r", 200, 0});
    EXPECT_EQ(deliver(chunks), expected);
}

// A record whose range no importer names comes from a damaged storage and sends nothing: a start or length
// out of range, a range that reaches the record itself or past the story, and one holding a record of its
// own kind, which could otherwise lead from replay to replay.
TEST_F(RepeatedTextDeliveryTest, ADamagedRecordStandsForNothing) {
    const std::pair<std::int32_t, std::int32_t> ranges[] = {
        {-1, 2}, {0, 0}, {0, -5}, {INT32_MAX, 1}, {1, INT32_MAX}, {0, 5}, {3, 1 << 30}, {0, 1 << 30}};
    for (const auto& [start, length] : ranges) {
        SCOPED_TRACE(std::to_string(start) + "," + std::to_string(length));
        log.entries.clear();
        // "abc", then a good record of it at 3, a tab at 4, and the damaged record at 5.
        const std::vector<SentRun> sent =
            deliver({{u"abc"}, recordOf(0, 3), {u"\t"}, recordOf(start, length), {u"\r"}});
        const std::vector<SentRun> expected{{u"abc", 240, 0}, {u"abc", 240, 0}, {u"\t", 240, 0}, {u"\r", 240, 0}};
        EXPECT_EQ(sent, expected);
    }
}

}  // namespace
}  // namespace exporttest
