// The story extruders: where runs are cut, how right-to-left text is written, and the two holders they
// use (the run buffer and the direction stack).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "export/rtf/CRTFBuffer.h"
#include "engine/translators/TranslatorRequest.h"
#include "export/rtf/CRTFExtruder.h"
#include "export/rtf/text/CRTFStack.h"
#include "model/records/PictureOwnership.h"
#include "model/story/StoryKinds.h"
#include "tests/export/rtf/RTFTestSupport.h"
#include "tests/export/rtf/pictures/RTFPictureFixture.h"

namespace rtftest {
namespace {

constexpr std::int16_t kArabic = 1025;
constexpr std::int16_t kHebrew = 1037;

// Cuts runs in a story of the given selector and lists its buffered runs as "direction:text".
class ExtruderFixture : public ::testing::Test {
protected:
    TemporaryFilesScope temporaryFiles;
    std::vector<std::string> log;
    RecordingRTFExporter exporter{log};
    XParamBlock block{};
    CRTFFile* emitter = nullptr;

    void SetUp() override {
        initXParamBlock(nullptr, &block);
        emitter = new RecordingEmitter(&block, nullptr, &exporter, log, "");
    }
    void TearDown() override {
        delete emitter;
        disposeXParamBlock(&block);
    }
    void take(CRTFExtruder& extruder, std::u16string units, std::int16_t language) {
        initXForm(&block.form);
        block.form.txtLangVal = language;
        block.textBuffer = units.data();
        block.textLength = static_cast<std::int32_t>(units.size());
        extruder.takeRun(block);
    }
    static std::vector<std::string> buffered(const CRTFExtruder& extruder) {
        std::vector<std::string> runs;
        for (std::int32_t i = 0; i < extruder.bufferedRunCount(); ++i) {
            const CRTFBuffer& run = extruder.bufferedRun(i);
            runs.push_back(std::to_string(run.direction()) + ":" + utf8(std::u16string(run.text(), run.count())));
        }
        return runs;
    }
    std::vector<std::string> written() const {
        std::vector<std::string> texts;
        for (const std::string& entry : log)
            if (entry.rfind("text:", 0) == 0 || entry.rfind("code:", 0) == 0) texts.push_back(entry);
        return texts;
    }
};

struct CutCase {
    const char* what;
    std::int16_t language;
    std::vector<std::u16string> runs;  // text runs taken one after the other
    std::vector<std::string> expected;
};

TEST_F(ExtruderFixture, RunsAreCutAtTheirPlaces) {
    const std::u16string a256(256, u'a');
    const std::vector<CutCase> cases = {
        {"600 units of one direction", 1033, {std::u16string(600, u'x')},
         {"0:" + std::string(256, 'x'), "0:" + std::string(256, 'x'), "0:" + std::string(88, 'x')}},
        {"exactly 256 units stay one run", 1033, {a256}, {"0:" + std::string(256, 'a')}},
        {"each text run starts its own", 1033, {u"ab", u"cd"}, {"0:ab", "0:cd"}},
        {"page, section, paragraph and cell ends start one", 1033, {u"a\x07" u"b\x08" u"c\r" u"d\x10"},
         {"0:a", "0:\x07" "b", "0:\x08" "c", "0:\rd", "0:\x10"}},
        {"table start and end are dropped", 1033, {u"\x1a" u"ab\x1b"}, {"0:ab"}},
        {"a dropped table mark does not end a full run's continuation", 1033,
         {std::u16string(255, u'x') + u"\x1a" u"yy\x1b" u"\rz"},
         {"0:" + std::string(255, 'x') + "y", "0:y", "0:\rz"}},
        {"embedding controls stay in left-to-right text", 1033, {u"\u202b12\u202c"}, {"0:\u202b12\u202c"}},
        {"a number run in a right-to-left embedding", kHebrew, {u"\u202bab 123 cd\u202c"},
         {"0:ab ", "1:123", "0: cd"}},
        {"a separator followed by a digit joins the number", kArabic, {u"\u202b3,5\u202c"}, {"1:3,5"}},
        {"a separator followed by a space ends it", kArabic, {u"\u202b3, x\u202c"}, {"1:3", "0:, x"}},
        {"brackets stay as typed in right-to-left text", kHebrew, {u"(a[b]<c>{d})"}, {"0:(a[b]<c>{d})"}},
        {"Hebrew presentation forms become plain letters", kHebrew, {u"\uFB2A\uFB4B"}, {"0:\u05E9\u05D5"}},
        {"digits outside an embedding keep the run's direction", kHebrew, {u"ab12"}, {"0:ab12"}},
    };
    for (const CutCase& c : cases) {
        CRTFExtruder extruder(emitter, CRTFExtruder::kMainStorySelector);
        for (const std::u16string& run : c.runs) take(extruder, run, c.language);
        EXPECT_EQ(buffered(extruder), c.expected) << c.what;
    }
}

TEST_F(ExtruderFixture, NumberRunsAreWrittenReversedAndEveryReplayWritesTheSame) {
    CRTFExtruder header(emitter, 2);
    take(header, u"\u202bx 123\u202c", kHebrew);
    header.replay(false);
    header.replay(false);
    const std::vector<std::string> once = {"text:x ", "text:321", "code:13"};
    std::vector<std::string> twice = once;
    twice.insert(twice.end(), once.begin(), once.end());
    EXPECT_EQ(written(), twice);
}

// A note waits for the main story with its runs' records packed; its replay gives each run its record
// back byte for byte and writes what it would have written unpacked.
TEST_F(ExtruderFixture, AWaitingNoteHoldsItsRecordsPackedAndReplaysThemAsTheyWere) {
    auto takeSized = [&](CRTFExtruder& extruder, std::u16string units, std::int16_t size) {
        initXForm(&block.form);
        block.form.txtSize = size;
        block.form.revision.id = size;
        block.textBuffer = units.data();
        block.textLength = static_cast<std::int32_t>(units.size());
        extruder.takeRun(block);
    };
    const std::u16string longRun(600, u'n');
    CRTFExtruder waiting(emitter, 7);
    CRTFExtruder plain(emitter, 7);
    for (CRTFExtruder* note : {&waiting, &plain}) {
        takeSized(*note, longRun, 240);
        takeSized(*note, u"small", 160);
    }
    ASSERT_EQ(waiting.bufferedRunCount(), 4);
    std::vector<std::string> records;
    for (std::int32_t i = 0; i < 4; ++i) {
        const XForm& form = waiting.bufferedRun(i).form();
        records.emplace_back(reinterpret_cast<const char*>(&form), sizeof form);
    }

    waiting.packForms();
    for (std::int32_t i = 0; i < 4; ++i) EXPECT_TRUE(waiting.bufferedRun(i).holdsFormPacked()) << i;
    EXPECT_EQ(waiting.bufferedRun(0).packedForm(), waiting.bufferedRun(2).packedForm())
        << "the pieces of one run share one packed record";
    EXPECT_NE(waiting.bufferedRun(2).packedForm(), waiting.bufferedRun(3).packedForm());
    EXPECT_LT(waiting.bufferedRun(3).packedForm()->packedSize(), sizeof(XForm) / 2);

    plain.replay(false);
    const std::vector<std::string> unpackedWrites = written();
    log.clear();
    waiting.replay(false);
    EXPECT_EQ(written(), unpackedWrites);
    for (std::int32_t i = 0; i < 4; ++i) {
        ASSERT_FALSE(waiting.bufferedRun(i).holdsFormPacked()) << i;
        const XForm& form = waiting.bufferedRun(i).form();
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(&form), sizeof form), records[i]) << i;
    }
}

// The main story is cut and replayed a run at a time, and what it released is taken again for its next
// runs: its buffered runs, its character records and its paragraph record. A story that still holds its
// runs (a header) keeps its records as they were, and each main-story run is cut and written as its own.
TEST_F(ExtruderFixture, WhatTheMainStoryTakesAgainLeavesEveryHeldRunAsItWas) {
    auto takeRun = [&](CRTFExtruder& extruder, std::u16string units, std::int16_t size, std::int32_t paragraphAt) {
        initXForm(&block.form);
        block.form.txtSize = size;
        block.rule.position = paragraphAt;
        block.textBuffer = units.data();
        block.textLength = static_cast<std::int32_t>(units.size());
        extruder.takeRun(block);
    };
    CRTFExtruder header(emitter, 2);
    takeRun(header, u"head", 300, 1);
    const XForm& headerForm = header.bufferedRun(0).form();
    const std::string headerRecord(reinterpret_cast<const char*>(&headerForm), sizeof headerForm);
    const XRule& headerRule = header.bufferedRun(0).rule();
    const std::string headerParagraph(reinterpret_cast<const char*>(&headerRule), sizeof headerRule);

    CRTFExtruder main(emitter, CRTFExtruder::kMainStorySelector);
    // More records than the emitter keeps, so that every kept one is taken again; long runs among short ones.
    for (std::int16_t i = 0; i < 24; ++i) {
        const std::u16string text = i % 5 == 0 ? std::u16string(600, u'a' + i % 26) : u"r" + std::u16string(1, u'a' + i);
        takeRun(main, text, static_cast<std::int16_t>(100 + i), i / 3);
        const std::int32_t pieces = i % 5 == 0 ? 3 : 1;
        ASSERT_EQ(main.bufferedRunCount(), pieces) << i;
        for (std::int32_t piece = 0; piece < pieces; ++piece) {
            const CRTFBuffer& run = main.bufferedRun(piece);
            EXPECT_EQ(run.form().txtSize, 100 + i) << i;
            EXPECT_EQ(run.rule().position, i / 3) << i;
            EXPECT_EQ(run.continuesPrevious(), piece > 0) << i << " piece " << piece;
            EXPECT_EQ(run.count(), piece < 2 && pieces == 3 ? 256 : static_cast<std::int16_t>(pieces == 3 ? 88 : 2)) << i;
        }
        log.clear();
        main.replay(true);
        std::string writtenText;
        for (const std::string& entry : written()) writtenText += entry.substr(entry.find(':') + 1);
        EXPECT_EQ(writtenText, utf8(text)) << i;
    }

    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&header.bufferedRun(0).form()), sizeof(XForm)), headerRecord);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&header.bufferedRun(0).rule()), sizeof(XRule)), headerParagraph);
    log.clear();
    header.replay(false);
    EXPECT_EQ(written(), (std::vector<std::string>{"text:head", "code:13"}));
}

TEST_F(ExtruderFixture, APopWithNothingPushedLeavesLeftToRight) {
    CRTFExtruder extruder(emitter, CRTFExtruder::kMainStorySelector);
    take(extruder, u"\u202c12", kHebrew);
    EXPECT_EQ(buffered(extruder), std::vector<std::string>{"0:12"});
}

// An end names the bookmark it ends, so bookmarks that start at one place, nest or overlap each end
// where they do; an end that names none (an older storage's unit 29) ends the bookmark started last.
TEST_F(ExtruderFixture, EachBookmarkEndEndsItsOwnBookmark) {
    struct Mark {
        std::u16string text;
        std::int32_t kind;
    };
    const std::u16string unnamed = u"\u001D";
    const struct {
        const char* title;
        std::vector<Mark> marks;
        std::vector<std::string> expected;
    } cases[] = {
        {"two at one place, ended in turn",
         {{u"_Toc100", 28}, {u"_Ref200", 28}, {u"_Ref200", 29}, {u"_Toc100", 29}},
         {"bookmark:28:_Toc100", "bookmark:28:_Ref200", "bookmark:29:_Ref200", "bookmark:29:_Toc100"}},
        {"overlapping", {{u"a", 28}, {u"b", 28}, {u"a", 29}, {u"b", 29}},
         {"bookmark:28:a", "bookmark:28:b", "bookmark:29:a", "bookmark:29:b"}},
        {"unnamed ends close the latest start first", {{u"first", 28}, {u"second", 28}, {unnamed, 29}, {unnamed, 29}},
         {"bookmark:28:first", "bookmark:28:second", "bookmark:29:second", "bookmark:29:first"}},
        {"an unnamed end with none open writes nothing", {{unnamed, 29}, {u"later", 28}}, {"bookmark:28:later"}},
    };
    for (const auto& c : cases) {
        log.clear();
        CRTFExtruder extruder(emitter, CRTFExtruder::kMainStorySelector);
        for (Mark mark : c.marks) {
            initXForm(&block.form);
            block.form.txtData = mark.kind;
            block.textBuffer = mark.text.data();
            block.textLength = static_cast<std::int32_t>(mark.text.size());
            extruder.takeRun(block);
        }
        extruder.replay(true);
        std::vector<std::string> bookmarks;
        for (const std::string& entry : log)
            if (entry.rfind("bookmark:", 0) == 0) bookmarks.push_back(entry);
        EXPECT_EQ(bookmarks, c.expected) << c.title;
    }
}

// One run of a table story: its text and the cell it belongs to (0 outside any), a field-text run or not.
struct TableRun {
    std::u16string text;
    std::int16_t cellOfRow = 0;
    bool endsRow = false;
    bool fieldText = false;
};

struct StreamCase {
    const char* what;
    std::vector<TableRun> runs;
};

// An emitter that also logs each row announced ahead of its cells.
class RowLoggingEmitter : public RecordingEmitter {
public:
    RowLoggingEmitter(XParamBlock* block, RTFStoryPlacer* placer, std::vector<std::string>& log)
        : RecordingEmitter(block, nullptr, placer, log, ""), rowLog(log) {}
    void beginTableRow(const XRows& rows) override {
        rowLog.push_back("row:" + std::to_string(rows.styleTag));
        RecordingEmitter::beginTableRow(rows);
    }

private:
    std::vector<std::string>& rowLog;
};

// A streaming story (a table written as it is delivered) writes exactly what the same story taken whole
// and replayed once writes, while it holds no more than the row being taken and its last run.
TEST_F(ExtruderFixture, AStreamingStoryWritesWhatItsWholeReplayWritesHoldingOneRowAtMost) {
    const std::u16string longField = u"\x14 PAGE " + std::u16string(590, u'x');
    const std::vector<StreamCase> cases = {
        {"rows of two cells, each announced",
         {{u"A1\x10", 1}, {u"B1\x10", 1}, {u"\x10", 1, true}, {u"A2\x10", 1}, {u"B2\x10", 1}, {u"\x10", 1, true},
          {u"after\r"}}},
        {"a row whose end never comes is not announced, nor any after it",
         {{u"A1\x10", 1}, {u"B1\x10", 1}, {u"\x10", 1, true}, {u"A2\x10", 1}, {u"tail"}}},
        {"a story ending inside a paragraph gets its paragraph end", {{u"one\r"}, {u"two"}}},
        {"a field-text run of several buffered runs is one field, last or not",
         {{u"lead "}, {longField, 0, false, true}, {u"\r"}, {longField, 0, false, true}}},
    };
    for (const StreamCase& c : cases) {
        auto take = [&](CRTFExtruder& extruder, const TableRun& run, std::int16_t row) {
            initXForm(&block.form);
            initXRule(&block.rule);
            if (run.fieldText) block.form.txtData = storycode::kFieldStart;
            block.rule.cellOfRow = run.cellOfRow;
            block.rule.lastCellOfRow = run.endsRow ? 1 : 0;
            block.rule.rows.styleTag = row;
            std::u16string units = run.text;
            block.textBuffer = units.data();
            block.textLength = static_cast<std::int32_t>(units.size());
            extruder.takeRun(block);
        };
        auto play = [&](bool streaming) {
            std::vector<std::string> written;
            RowLoggingEmitter rowEmitter(&block, &exporter, written);
            CRTFExtruder table(&rowEmitter, exportkind::kTable);
            if (streaming) table.stream();
            std::int16_t row = 1;
            for (const TableRun& run : c.runs) {
                take(table, run, row);
                if (run.endsRow) ++row;
                if (!streaming) continue;
                table.replayTaken();
                // At most the row being taken, its last run held back with its pieces.
                EXPECT_LE(table.bufferedRunCount(), 5) << c.what;
            }
            if (streaming) table.replayRest();
            else table.replay(true);
            return written;
        };
        const std::vector<std::string> whole = play(false);
        EXPECT_EQ(play(true), whole) << c.what;
        EXPECT_FALSE(whole.empty()) << c.what;
    }
}

// A picture is copied only for the buffered runs that outlive the request that delivered it: the main
// story's run, replayed at once, borrows it; a streaming story's last run, held back, gets its own copy,
// which stays whole when the request's picture is gone.
TEST_F(ExtruderFixture, OnlyARunHeldPastItsRequestCopiesItsPicture) {
    struct PictureCase {
        const char* what;
        std::int16_t selector;
        bool streams;
        bool held;  // a buffered run still holds the picture once the request is over
    };
    const std::vector<PictureCase> cases = {
        {"the main story replays it at once", CRTFExtruder::kMainStorySelector, false, false},
        {"a streaming story holds its last run back", exportkind::kTable, true, true},
    };
    for (const PictureCase& c : cases) {
        auto* picture = new CPicture;
        setPicture(*picture, 9, 20, 20);
        setBytes(*picture, "\x89PNG");
        CRTFExtruder extruder(emitter, c.selector);
        if (c.streams) extruder.stream();
        initXForm(&block.form);
        block.form.picData = picture;
        std::u16string units(1, storycode::kPicture);
        block.textBuffer = units.data();
        block.textLength = 1;
        extruder.takeRun(block, true);
        ASSERT_EQ(extruder.bufferedRunCount(), 1) << c.what;
        EXPECT_EQ(extruder.bufferedRun(0).picture(), picture) << c.what << ": borrowed while the request lasts";
        if (c.streams) extruder.replayTaken();
        else extruder.replay(true);
        extruder.keepBorrowedPictures();
        block.form.picData = nullptr;
        disposePicture(picture);  // the request is over
        ASSERT_EQ(extruder.bufferedRunCount(), c.held ? 1 : 0) << c.what;
        if (!c.held) continue;
        const CPicture* kept = extruder.bufferedRun(0).picture();
        ASSERT_NE(kept, nullptr) << c.what;
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(kept->getPicData()), 4), "\x89PNG") << c.what;
        log.clear();
        extruder.replayRest();
        EXPECT_EQ(written(), (std::vector<std::string>{"code:1", "code:13"})) << c.what;
    }
}

TEST(RTFDirectionStackTest, PopsAnswerThePushesInReverseAndZeroWhenEmpty) {
    CRTFStack stack;
    EXPECT_EQ(stack.pop(), 0);
    EXPECT_EQ(stack.depth(), 0);
    stack.push(1);
    stack.push(0);
    EXPECT_EQ(stack.pop(), 0);
    EXPECT_EQ(stack.pop(), 1);
}

TEST(RTFDirectionStackTest, PushesBeyondTheCapacityStillPairWithTheirPops) {
    CRTFStack stack;
    for (int i = 0; i < CRTFStack::kCapacity; ++i) stack.push(static_cast<std::int16_t>(i % 2));
    stack.push(0);  // beyond the capacity: counted, the deepest kept state answers for it
    stack.push(0);
    EXPECT_EQ(stack.depth(), CRTFStack::kCapacity);
    EXPECT_EQ(stack.pop(), 1);
    EXPECT_EQ(stack.pop(), 1);
    EXPECT_EQ(stack.pop(), 1);  // the last state stored
    EXPECT_EQ(stack.pop(), 0);
    EXPECT_EQ(stack.depth(), CRTFStack::kCapacity - 2);
}

}  // namespace
}  // namespace rtftest
