// Text-run delivery: where a story is cut into runs, how long a run may be, runs as UTF-16, brackets
// kept as typed, and the progress of the main story.
#include <gtest/gtest.h>

#include "engine/task/TaskDescriptor.h"
#include "foundation/FailureCode.h"
#include "model/story/EmptyPlaces.h"
#include "model/story/StoryKinds.h"
#include "tests/engine/export/ExportTestSupport.h"
#include "tests/support/EveryPollAsks.h"
#include "tests/support/RecordingProgress.h"

namespace exporttest {
namespace {

struct CutCase {
    const char* title;
    std::vector<Chunk> chunks;
    std::vector<std::u16string> expected;
};

class RunCutTest : public ExportEngineTest, public ::testing::WithParamInterface<CutCase> {};

TEST_P(RunCutTest, CutsTheStoryIntoRuns) {
    StorageBuilder builder(storagePath());
    builder.addSheet();
    builder.addStory(storykind::kMain, -1, GetParam().chunks);
    useStorage(builder);
    ASSERT_EQ(runEngine(), 0);
    EXPECT_EQ(runs(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cuts, RunCutTest,
    ::testing::Values(
        CutCase{"ParagraphEndEndsARun", {{u"ab\rcd"}}, {u"ab\r", u"cd"}},
        CutCase{"CharacterChangeCutsAParagraph",
                {{u"bold ", formOfSize(300)}, {u"plain\r", formOfSize(240)}},
                {u"bold ", u"plain\r"}},
        CutCase{"BreaksAndCellMarksStandAlone",
                {{u"a\u0007b\u0010c"}},
                {u"a", u"\u0007", u"b", u"\u0010", u"c"}},
        CutCase{"TabsStayInTheText", {{u"1\t2\r"}}, {u"1\t2\r"}}),
    [](const ::testing::TestParamInfo<CutCase>& param) { return std::string(param.param.title); });

TEST_F(ExportEngineTest, LongRunsArriveInPiecesNeverInsideASurrogatePair) {
    struct LengthCase {
        std::u16string text;
        std::vector<std::size_t> pieces;
    };
    std::u16string straddling(kMaxRunUnits - 1, u'a');
    straddling += u"\U0001F600tail";
    const std::vector<LengthCase> cases = {
        {std::u16string(kMaxRunUnits, u'a'), {32767}},
        {std::u16string(kMaxRunUnits + 1, u'a'), {32767, 1}},
        {straddling, {32766, 6}},
    };
    for (const LengthCase& c : cases) {
        log.entries.clear();
        useMainStory(c.text);
        ASSERT_EQ(runEngine(), 0);
        std::vector<std::size_t> lengths;
        std::u16string joined;
        for (const std::u16string& run : runs()) {
            lengths.push_back(run.size());
            joined += run;
        }
        EXPECT_EQ(lengths, c.pieces);
        EXPECT_EQ(joined, c.text) << "nothing lost between the pieces";
    }
}

// A story's text is read a window of about a million units at a time: a story of several windows, with
// paragraphs longer than a window and pairs at every offset, arrives whole, its runs cut as they always
// were, and the main story's doubled closing paragraph end, found from the text's count, is left out.
TEST_F(ExportEngineTest, AStoryOfManyWindowsArrivesWhole) {
    std::u16string text;
    while (text.size() < (std::size_t{3} << 20)) {
        const std::size_t paragraph = text.size() < (std::size_t{1} << 20) ? 997 : (std::size_t{1} << 20) + 3;
        for (std::size_t i = 0; i < paragraph; ++i) text += i % 5 == 0 ? u"\U0001F600" : u"x";
        text += u'\r';
    }
    useMainStory(text + u'\r');
    ASSERT_EQ(runEngine(), 0);
    std::u16string joined;
    for (const std::u16string& run : runs()) {
        ASSERT_FALSE(run.empty());
        EXPECT_FALSE(run.back() >= 0xD800 && run.back() <= 0xDBFF) << "a run never ends inside a pair";
        EXPECT_TRUE(run.find(u'\r') == std::u16string::npos || run.find(u'\r') == run.size() - 1);
        joined += run;
    }
    EXPECT_TRUE(joined == text);
}

// A stretch of text without a paragraph end may run for millions of units: Stop is asked as its runs are
// delivered (every 64 Ki units), besides before each stretch. With every poll asking, Stop pressed at the
// second poll after the story's first run (a short paragraph) ends the story after two runs of the long
// stretch: the first poll comes before the long stretch.
struct StopAfterFirstRun {
    const testsupport::ExportLog* log;
    int stopAtPoll;
    int polls = 0;  // since the first run
};

std::int16_t pressStopAfterFirstRun(std::int32_t code, std::intptr_t, std::intptr_t, void* data) {
    auto* script = static_cast<StopAfterFirstRun*>(data);
    if (code != kProgressPoll) return 0;
    for (const auto& entry : script->log->entries) {
        if (entry.event == testsupport::ExportEvent::text) return ++script->polls == script->stopAtPoll ? 1 : 0;
    }
    return 0;
}

TEST_F(ExportEngineTest, StopIsHeardWhileALongStretchIsDelivered) {
    useMainStory(u"a\r" + std::u16string(10 * static_cast<std::size_t>(kMaxRunUnits), u'b'));
    StopAfterFirstRun script{&log, 2};
    request.progressCallback = pressStopAfterFirstRun;
    request.callbackData = &script;
    task = std::make_unique<CImportTask>(&request);
    const testsupport::EveryPollAsks everyPollAsks;
    EXPECT_EQ(runEngine(), result::kStopQuietly);
    EXPECT_EQ(runs().size(), 3u);
}

// A field-text run ("instruction{result") longer than a run: only its first piece goes as a field-text
// run. The later pieces go as plain text holding the rest of the result; what an instruction too long
// for the first piece leaves over is not handed on. A piece handed on as a field-text run of its own
// would have had its text taken for an instruction.
TEST_F(ExportEngineTest, ALongFieldTextRunGoesOnAsPlainResultText) {
    struct FieldCase {
        const char* title;
        std::u16string instruction;
        std::u16string result;
        std::vector<std::u16string> expected;
        std::vector<std::int32_t> kinds;
    };
    const std::u16string longResult = std::u16string(kMaxRunUnits - 6, u'r') + u"-tail-of-the-result";
    const std::u16string longInstruction(kMaxRunUnits + 5, u'i');
    const std::vector<FieldCase> cases = {
        {"result over two pieces", u"AUTHOR",  longResult,
         {u"AUTHOR{" + longResult.substr(0, kMaxRunUnits - 7), longResult.substr(kMaxRunUnits - 7)},
         {storycode::kFieldStart, 0}},
        {"instruction over two pieces", longInstruction, u"shown",
         {longInstruction.substr(0, kMaxRunUnits), u"shown"},
         {storycode::kFieldStart, 0}},
        {"short field", u"PAGE", u"3", {u"PAGE{3"}, {storycode::kFieldStart}},
    };
    for (const FieldCase& c : cases) {
        SCOPED_TRACE(c.title);
        log.entries.clear();
        std::vector<std::int32_t> kinds;
        log.onText = [&](XParamBlock& block) { kinds.push_back(block.form.txtData); };
        XForm field = formOfSize(240);
        field.txtData = storycode::kFieldStart;
        StorageBuilder builder(storagePath());
        builder.addSheet();
        builder.addStory(storykind::kMain, -1, {{c.instruction + u"{" + c.result, field}, {u" after", formOfSize(240)}});
        useStorage(builder);
        ASSERT_EQ(runEngine(), 0);
        std::vector<std::u16string> expected = c.expected;
        expected.push_back(u" after");
        std::vector<std::int32_t> expectedKinds = c.kinds;
        expectedKinds.push_back(0);
        EXPECT_EQ(runs(), expected);
        EXPECT_EQ(kinds, expectedKinds) << "the next run's record is its own again";
    }
}

// A record of a sheet's empty places (EmptyPlaces.h) reaches every writer as the plain run of tabs it
// stands for, never as the record: its run's anchor and count are no writer's to see. A record whose
// count no row could hold stands for nothing, so a damaged storage cannot make gigabytes of empty fields.
// Another code's anchor whose record holds a number of that shape (a Word 2003 bookmark's end, code and
// kind 29) stays the one unit it is.
TEST_F(ExportEngineTest, ARecordOfEmptyPlacesArrivesAsItsTabs) {
    const auto anchored = [](char16_t code, std::int32_t data) {
        XForm form = formOfSize(240);
        form.txtData = data;
        return Chunk{std::u16string(1, code), form};
    };
    const auto record = [&](std::int32_t count) { return anchored(storycode::kEmptyPlaces, count); };
    for (const std::int32_t index : {exporter::kCSV, exporter::kText, exporter::kUnicode}) {
        SCOPED_TRACE(exporterDescriptors[index].name);
        log.entries.clear();
        std::vector<std::pair<std::int32_t, std::int32_t>> records;
        log.onText = [&](XParamBlock& block) { records.emplace_back(block.form.txtType, block.form.txtData); };
        StorageBuilder builder(storagePath());
        builder.addSheet("S");
        builder.addStory(storykind::kMain, -1,
                         {{u"1\t"}, record(3), {u"2\r"}, record(0), record(-1), record(kMostEmptyPlaces + 1),
                          record(INT32_MIN), record(kMostEmptyPlaces), record(2), anchored(29, 29), {u"\r"}, {u"\r"}});
        useStorage(builder);
        exporterIndex = index;
        ASSERT_EQ(runEngine(), 0);
        EXPECT_EQ(runs(), (std::vector<std::u16string>{u"1\t", u"\t\t\t", u"2\r", std::u16string(kMostEmptyPlaces, u'\t'),
                                                      u"\t\t", u"\u001D", u"\r"}));
        // The tabs' runs are plain text; the bookmark's end keeps its own record.
        records.erase(records.end() - 2);
        for (const auto& [type, data] : records) {
            EXPECT_EQ(type, 0);
            EXPECT_EQ(data, 0);
        }
    }
}

// Stop is asked by the tabs the records stand for, not only by the one unit each is in the story: a row's
// stretch of records, each of the most tabs, is cut short at the next poll after Stop is pressed.
TEST_F(ExportEngineTest, StopIsHeardWhileRecordsOfEmptyPlacesAreWritten) {
    XForm form = formOfSize(240);
    form.txtData = kMostEmptyPlaces;
    std::vector<Chunk> chunks{{u"a\r"}};
    for (int count = 0; count < 40; ++count) chunks.push_back({std::u16string(1, storycode::kEmptyPlaces), form});
    StorageBuilder builder(storagePath());
    builder.addSheet("S");
    builder.addStory(storykind::kMain, -1, chunks);
    useStorage(builder);
    StopAfterFirstRun script{&log, 2};
    request.progressCallback = pressStopAfterFirstRun;
    request.callbackData = &script;
    task = std::make_unique<CImportTask>(&request);
    const testsupport::EveryPollAsks everyPollAsks;
    EXPECT_EQ(runEngine(), result::kStopQuietly);
    // 64 Ki tabs between two polls: five records at the most, after the first run.
    EXPECT_LE(runs().size(), 6u);
}

// Stories hold text in logical order and so does RTF: a reader of the file mirrors brackets itself, so
// exchanging them here would show them reversed.
TEST_F(ExportEngineTest, ArabicRunsKeepTheirBracketsAsTyped) {
    StorageBuilder builder(storagePath());
    builder.addSheet();
    builder.addStory(storykind::kMain, -1,
                     {{u"(a[b])", formOfLanguage(1025)}, {u"(a[b])", formOfLanguage(1033)}});
    useStorage(builder);
    ASSERT_EQ(runEngine(), 0);
    EXPECT_EQ(runs(), (std::vector<std::u16string>{u"(a[b])", u"(a[b])"}));
}

// Every writer gets its runs as UTF-16: one of 8-bit text converts them into its file's code page
// itself, where the run's font still tells what a Symbol code shows.
TEST_F(ExportEngineTest, EveryExporterGetsUtf16Runs) {
    for (const std::int32_t index : {exporter::kCSV, exporter::kRTF, exporter::kText, exporter::kUnicode}) {
        SCOPED_TRACE(exporterDescriptors[index].name);
        log.entries.clear();
        useMainStory(u"ab\u00e9\u0416");
        exporterIndex = index;
        ASSERT_EQ(runEngine(), 0);
        EXPECT_EQ(runs(), std::vector<std::u16string>{u"ab\u00e9\u0416"});
        for (const auto& entry : log.entries) {
            if (entry.event == testsupport::ExportEvent::text) {
                EXPECT_EQ(entry.textEncoding, kUtf16TextEncoding);
            }
        }
    }
}

TEST_F(ExportEngineTest, MainStoryReportsProgressAfterEachStretch) {
    useMainStory(u"ab\rcd\r");
    ASSERT_EQ(runEngine(), 0);
    std::vector<std::vector<std::int64_t>> values;
    for (const auto& call : progressCalls)
        if (call[0] == kProgressValue) values.push_back(call);
    EXPECT_EQ(values, (std::vector<std::vector<std::int64_t>>{{3, 3, 6}, {3, 6, 6}, {3, 6, 6}}));
}

TEST_F(ExportEngineTest, ProgressWindowShowsTruncatedPercentages) {
    testsupport::RecordingProgress progress;
    window = &progress;
    CExportEngine engine(setup(), exporters.data(), folders);
    for (const auto& [done, total] : std::vector<std::pair<int, int>>{{50, 200}, {199, 200}, {0, 0}})
        engine.progress(done, total);
    EXPECT_EQ(progress.events,
              (std::vector<std::string>{"status Writing converted file... 25%", "status Writing converted file... 99%",
                                        "status Writing converted file... 0%"}));
}

TEST_F(ExportEngineTest, EmptyMainStorySendsNoStoryRequests) {
    useMainStory(u"");
    ASSERT_EQ(runEngine(), 0);
    EXPECT_EQ(requests(), (std::vector<std::int16_t>{0, 1, 24, 25}));
}

}  // namespace
}  // namespace exporttest
