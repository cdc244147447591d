// Story import: the text loop's ends, the closing paragraph, table stories, progress, Stop and dumps.
#include <filesystem>

#include "engine/ProgramPreferences.h"
#include "tests/engine/ImportEngineTestSupport.h"
#include "tests/support/ReplacedFolders.h"

namespace enginetest {
namespace {

using elementtree::attribute;
using elementtree::child;
using elementtree::childNames;
using testsupport::kKeepCode;
using Codes = std::vector<std::int16_t>;

// The tests queue the importer's answers in script, alter parameter blocks through
// importerHooks(), run the engine and compare the stored XML, the requests made or the progress
// lines. Queued answers are used in order, ahead of a standing one set with always. Text answers
// form one queue from which the stories draw in turn.
class ImportStoryTest : public ImportEngineTest {
protected:
    // The cast only satisfies libxml2's signature; the tree is read, not changed. The node belongs
    // to the document, so the caller's storage must outlive it.
    const xmlNode* sheetOf(const xmlDoc* document) {
        return child(xmlDocGetRootElement(const_cast<xmlDoc*>(document)), "SHEET_0");
    }
    // Counts over the whole run, so the text requests of several stories are added together.
    long textRequests() const {
        const Codes codes = script.selectors();
        return std::count(codes.begin(), codes.end(), request::kSelText);
    }
    // The status lines of the stories: those after the document was opened.
    std::vector<std::string> statusLines(const testsupport::RecordingProgress& progress) {
        std::vector<std::string> lines;
        bool opened = false;
        for (const std::string& event : progress.events) {
            if (event.rfind("status ", 0) != 0) continue;
            if (opened) lines.push_back(event);
            // Set after the push above, so the opening line itself is left out. If that line never
            // comes, the result is empty.
            opened = opened || event == "status Opening the document...";
        }
        return lines;
    }
};

// No text answer is queued, so the importer delivers nothing and the carriage return, stored as
// %0D, comes from the engine.
TEST_F(ImportStoryTest, AnEmptyMainStoryHoldsTheClosingParagraphOnly) {
    makeInput();
    ASSERT_EQ(runEngine(), 0);
    const auto storage = readStorage();
    const xmlNode* story = child(sheetOf(storage.get()), "mainStory");
    ASSERT_NE(story, nullptr);
    EXPECT_EQ(::elementText(child(story, "TEXT")), "%0D");
}

TEST_F(ImportStoryTest, EmptyAnswersAreAskedAgainAndTextWithTheEndAnswerIsKept) {
    makeInput();
    // Each empty 0 answer just brings another request. The -1 that arrives with "b" does not end
    // the story at once either: its text is kept, and a fifth request, for which nothing is
    // queued, gets the end.
    script.add(request::kSelText, {.answer = 0});
    script.add(request::kSelText, {.answer = 0, .text = u"a"});
    script.add(request::kSelText, {.answer = 0});
    script.add(request::kSelText, {.answer = -1, .text = u"b"});
    ASSERT_EQ(runEngine(), 0);
    // Five text requests: two empty, two with text (the second carrying the end answer), the end.
    EXPECT_EQ(textRequests(), 5);
    const auto storage = readStorage();
    EXPECT_EQ(::elementText(child(child(sheetOf(storage.get()), "mainStory"), "TEXT")), "ab%0D");
}

TEST_F(ImportStoryTest, AnImporterThatNeverEndsItsStoryIsGivenUp) {
    makeInput();
    // With this standing answer no text and no end ever arrive, so only the limit stops the loop.
    // The engine bears kMaxEmptyTextAnswers empty answers and gives up at the next, hence the + 1
    // below.
    script.always(request::kSelText, {.answer = 0});
    EXPECT_EQ(runEngine(), result::kNullObject);
    EXPECT_EQ(textRequests(),
              kMaxEmptyTextAnswers + 1);
    EXPECT_FALSE(std::filesystem::exists(storagePath()));
}

TEST_F(ImportStoryTest, ATextLengthBeyondTheBufferFailsTheFile) {
    makeInput();
    script.add(request::kSelText, {.answer = 0, .text = u"x"});
    // The scripted text is a single unit, so the hook has to claim the excess length, one unit
    // more than the buffer holds.
    importerHooks()[request::kSelText].push_back([](XParamBlock& block) { block.textLength = kTaskTextBufferUnits + 1; });
    EXPECT_EQ(runEngine(), result::kNullObject);
    EXPECT_EQ(documentRequests(script), (Codes{0, 1, 2, 13, 24, 25}));
}

TEST_F(ImportStoryTest, ASideStoryDeclaredPresentStaysEmptyAndIsEnded) {
    makeInput();
    // The default answer to request 3 declares the header present. No text is queued for it, so
    // its TEXT, FORM, RULE and PAGE containers are made without any importer text.
    script.add(3, {});
    ASSERT_EQ(runEngine(), 0);
    const auto storage = readStorage();
    const xmlNode* header = child(sheetOf(storage.get()), "headerStory0000");
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(childNames(header), (elementtree::Lines{"TEXT", "FORM", "RULE", "PAGE"}));
    EXPECT_EQ(attribute(child(sheetOf(storage.get()), "XSize"), "XSize_fIndx_000"), "1");
    const Codes codes = documentRequests(script);
    const Codes headerRequests{3, 13, 15};
    // The search wants the three codes next to each other, so a request slipped in between fails
    // the test, while what comes before and after is left open.
    EXPECT_NE(std::search(codes.begin(), codes.end(), headerRequests.begin(), headerRequests.end()), codes.end());
}

TEST_F(ImportStoryTest, ATableStoryEndsAtAParagraphOutsideACellAndCountsItsRows) {
    makeInput();
    script.add(11, {});
    // The queued answer above serves the first request 11 and kKeepCode the later ones, so the
    // plain answer is given only once.
    script.always(11, {.answer = kKeepCode});
    script.add(request::kSelText, {.answer = -1});  // the main story ends at once
    // The cell mark \x07 ends the text and is stored as %07; row 1 places the text inside a cell.
    script.add(request::kSelText, {.answer = 0, .text = u"cell\x07", .cellOfRow = 1});
    // Row 0 puts this text outside a cell, which ends the table. The text has to be fetched to
    // learn that, so the table takes two text requests, but it is dropped: the stored text stops
    // at %07 and has no closing %0D.
    script.add(request::kSelText, {.answer = 0, .text = u"after", .cellOfRow = 0});
    ASSERT_EQ(runEngine(), 0);
    const auto storage = readStorage();
    const xmlNode* table = child(sheetOf(storage.get()), "tableStory");
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(::elementText(child(table, "TEXT")), "cell%07");
    EXPECT_NE(attribute(table, "StoryRows"), "<absent>");
    const Codes codes = documentRequests(script);
    const Codes tableRequests{11, 13, 13, 23};
    EXPECT_NE(std::search(codes.begin(), codes.end(), tableRequests.begin(), tableRequests.end()), codes.end());
}

TEST_F(ImportStoryTest, TheClosingParagraphLeavesTheList) {
    makeInput();
    script.add(request::kSelText, {.answer = 0, .text = u"item"});
    // The hook runs at each text request, the ending one included, so the block still says 5 when
    // the story closes. The closing paragraph must get 0 all the same, which splits the rules into
    // one run for "item" and one for the paragraph end.
    importerHooks()[request::kSelText].push_back([](XParamBlock& block) { block.rule.level.ls = 5; });
    ASSERT_EQ(runEngine(), 0);
    const auto storage = readStorage();
    const xmlNode* rules = child(child(sheetOf(storage.get()), "mainStory"), "RULE");
    EXPECT_EQ(attribute(child(child(rules, "Rule000"), "LEVEL"), "XLevel_ls"), "5");
    ASSERT_NE(child(rules, "Rule001"), nullptr) << "the paragraph end starts a run out of the list";
    EXPECT_EQ(attribute(child(child(rules, "Rule001"), "LEVEL"), "XLevel_ls"), "0");
}

TEST_F(ImportStoryTest, ProgressCountsUnitsAgainstTheExpectedLength) {
    makeInput();
    testsupport::RecordingProgress progress;
    window = &progress;
    // Against 8 expected units, "abcd" gives 4 of 8, or 50%. With "efghij" the count reaches 10,
    // past the end, so the verifying line replaces a percentage until the closing 100%.
    importerHooks()[request::kSelBeginStory].push_back([](XParamBlock& block) { block.expectedLength = 8; });
    script.add(request::kSelText, {.answer = 0, .text = u"abcd"});
    script.add(request::kSelText, {.answer = 0, .text = u"efghij"});
    ASSERT_EQ(runEngine(), 0);
    EXPECT_EQ(statusLines(progress),
              (std::vector<std::string>{"status Reading source data... 0%", "status Reading source data... 50%",
                                        "status Verifying data integrity...", "status Reading source data... 100%"}));
}

// An importer that counts its walk paces the bar by it: never back, never past the end, so the status
// never says "Verifying data integrity..." while text still comes; a count of 0 falls back to the text.
TEST_F(ImportStoryTest, ProgressCountsTheElementsTheImporterSaysItWalked) {
    struct Case {
        const char* name;
        std::int32_t elements;
        std::vector<std::int32_t> walked;  // after each text answer
        std::vector<std::string> shown;
    };
    // With 4 elements, walked counts 1, 1, 3, 4 give 25%, no new line for the repeat, 75% and
    // 100%; the closing report adds the second 100%. Counts 2, 1, 9 give 50%, nothing for the step
    // back, and 100% for the overshoot. With 0 elements the walked counts are ignored: the first 8
    // units show 66% and 16 are past the end.
    const std::vector<Case> cases = {
        {"step by step", 4, {1, 1, 3, 4},
         {"status Reading source data... 0%", "status Reading source data... 25%", "status Reading source data... 75%",
          "status Reading source data... 100%", "status Reading source data... 100%"}},
        {"a count that goes back or past the end", 4, {2, 1, 9},
         {"status Reading source data... 0%", "status Reading source data... 50%", "status Reading source data... 100%",
          "status Reading source data... 100%"}},
        {"no elements: the text against the file", 0, {5, 6},
         {"status Reading source data... 0%", "status Reading source data... 66%", "status Verifying data integrity...",
          "status Reading source data... 100%"}},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.name);
        makeInput();
        testsupport::RecordingProgress progress;
        window = &progress;
        importerHooks().clear();
        importerHooks()[request::kSelBeginStory].push_back([&](XParamBlock& block) {
            if (block.storyNumber == storykind::kMain) block.mainStoryElements = item.elements;
        });
        std::size_t answer = 0;
        importerHooks()[request::kSelText].push_back([&](XParamBlock& block) {
            // The request that ends the story comes after the last walked value, so the index is
            // checked and the field then left alone.
            if (answer < item.walked.size()) block.mainStoryElementsWalked = item.walked[answer++];
        });
        for (std::size_t n = 0; n < item.walked.size(); ++n) script.add(request::kSelText, {.answer = 0, .text = u"abcdefgh"});
        ASSERT_EQ(runEngine(), 0);
        // The text hook holds a reference to answer, which ends with this turn of the loop, so it
        // must not stay registered.
        importerHooks().clear();
        EXPECT_EQ(statusLines(progress), item.shown);
    }
}

TEST_F(ImportStoryTest, WithoutRunProgressOnlyTheClosingReportGoesOut) {
    makeInput();
    testsupport::RecordingProgress progress;
    window = &progress;
    TranslatorDescriptor& word = importerDescriptors[importer::kWord2007];
    const std::uint8_t flags = word.flags1;
    word.flags1 |= kNoRunProgressBit;
    script.add(request::kSelText, {.answer = 0, .text = u"abcd"});
    const std::int16_t code = runEngine();
    // The descriptor outlives this run, so its flags are put back before the assertion: a failing
    // ASSERT_EQ leaves the test at once and would skip the restoring.
    word.flags1 = flags;
    ASSERT_EQ(code, 0);
    EXPECT_EQ(statusLines(progress).size(), 1u);
}

TEST_F(ImportStoryTest, StopThroughTheCallbackEndsTheStoryWithoutItsEndRequest) {
    makeInput();
    // A lambda used as a plain function pointer cannot capture, so the counter is static and is
    // set to 0 for each run of the test.
    static int polls;
    polls = 0;
    // Here request is the fixture's member, while request:: before a selector names a scope; the
    // compiler ignores objects when it looks up a name before ::, so the two do not clash. The
    // callback asks for the stop at the second poll only.
    request.progressCallback = [](std::int32_t code, std::intptr_t, std::intptr_t, void*) -> std::int16_t {
        return code == kProgressPoll && ++polls == 2 ? 1 : 0;
    };
    // The task is made anew so that it is built from the request with the callback already set.
    task = std::make_unique<CImportTask>(&request);
    script.add(request::kSelText, {.answer = 0, .text = u"kept"});
    EXPECT_EQ(runEngine(), result::kStopQuietly);
    EXPECT_EQ(documentRequests(script), (Codes{0, 1, 2, 13, 24, 25}));
    EXPECT_FALSE(std::filesystem::exists(storagePath()));
}

TEST_F(ImportStoryTest, DumpsAreNumberedPerStory) {
    makeInput();
    testsupport::TemporaryFolder desktop;
    testsupport::replaceFolder(platform::Folder::Desktop, desktop.path());
    // Called after each replacement of the folder, here and when it is undone below, so that the
    // desktop folder is set up from the current one.
    setUpDesktopFolder();
    // The header gives the run a second story. Each story gets one answer with text and one that
    // ends it, so two blocks are dumped per story; numbers running on through the run would reach
    // 003 and 004.
    script.add(3, {});
    script.add(request::kSelText, {.answer = 0, .text = u"a"});
    script.add(request::kSelText, {.answer = -1});
    script.add(request::kSelText, {.answer = 0, .text = u"b"});
    script.add(request::kSelText, {.answer = -1});
    gPreferences.dumpParamBlocks = 1;
    const std::int16_t code = runEngine();
    // The preference and the desktop folder are global state and are restored before the first
    // assertion that could leave the test.
    gPreferences.dumpParamBlocks = 0;
    testsupport::replaceFolder(platform::Folder::Desktop, "");
    setUpDesktopFolder();
    ASSERT_EQ(code, 0);
    const std::string dumps = desktop.path() + "blocks of 'Report'/";
    EXPECT_TRUE(std::filesystem::exists(dumps + "ParamBlock001.txt"));
    EXPECT_TRUE(std::filesystem::exists(dumps + "ParamBlock002.txt"));
    EXPECT_FALSE(std::filesystem::exists(dumps + "ParamBlock003.txt")) << "numbers start again with each story";
}

}  // namespace
}  // namespace enginetest
