// The document pass: request order, sheets and their counts, and the end requests on failure paths.
#include <filesystem>

#include "resources/UIStringIds.h"
#include "tests/engine/ImportEngineTestSupport.h"

namespace enginetest {
namespace {

using elementtree::attribute;
using elementtree::child;
using elementtree::childNames;
using testsupport::ImporterAnswer;
using testsupport::kKeepCode;
using Codes = std::vector<std::int16_t>;

// Checks the engine's document pass from two sides: the request codes the importer receives, in
// order, and the sheet elements, names and counts in the storage that is read back. Each test
// queues answers on the script, runs the engine, then compares documentRequests with a list of
// codes or walks the parsed tree from rootOf. That helper casts const away because
// xmlDocGetRootElement takes a non-const document, though it only reads it. The failure tests
// check which end requests still go out and that no storage file stays behind.
const xmlNode* rootOf(const xmlDoc* document) {
    return xmlDocGetRootElement(const_cast<xmlDoc*>(document));
}

class ImportSheetsTest : public ImportEngineTest {};

TEST_F(ImportSheetsTest, OneSheetAsksEveryKindOnceAndCountsNothing) {
    makeInput();
    script.add(request::kSelText, {.answer = 0, .text = u"Hello "});
    // An answer queued with add serves one request, so these two pieces meet two text requests and
    // must end up joined in one TEXT element.
    script.add(request::kSelText, {.answer = 0, .text = u"world"});
    ASSERT_EQ(runEngine(), 0);

    // After the document (0), the sheet (1) and its main story (2), 13 is sent three times: twice
    // for the queued pieces and once more to learn that no text is left. The codes 3 to 11 are
    // then asked once each, and 24 and 25 end the sheet and the document.
    EXPECT_EQ(documentRequests(script), (Codes{0, 1, 2, 13, 13, 13, 14, 3, 4, 5, 6, 7, 8, 9, 10, 11, 24, 25}));
    const auto storage = readStorage();
    ASSERT_NE(storage, nullptr);
    const xmlNode* root = rootOf(storage.get());
    EXPECT_EQ(attribute(root, "SHEETS"), "1");
    EXPECT_EQ(childNames(root), (elementtree::Lines{"SHEET_0", "Zevozav"}));
    const xmlNode* sheet = child(root, "SHEET_0");
    // The script gave the sheet no name, so the attribute is left out rather than written empty.
    EXPECT_EQ(attribute(sheet, "sheetName"), "<absent>");
    // Side stories the importer does not have leave no element, only their 0 in XSize.
    EXPECT_EQ(childNames(sheet), (elementtree::Lines{"mainStory", "XSize"}));
    EXPECT_EQ(elementtree::attributes(child(sheet, "XSize")),
              (std::vector<std::pair<std::string, std::string>>{{"XSize_fIndx_000", "0"},
                                                                {"XSize_fIndx_001", "0"},
                                                                {"XSize_fIndx_002", "0"},
                                                                {"XSize_fIndx_003", "0"},
                                                                {"XSize_fIndx_004", "0"},
                                                                {"XSize_fIndx_005", "0"},
                                                                {"XSize_fIndx_006", "0"}}));
    // The script never sent the final %0D: it is a carriage return added after the joined text.
    EXPECT_EQ(::elementText(child(child(sheet, "mainStory"), "TEXT")), "Hello world%0D");  // the stored form: controls and non-ASCII %-encoded
}

TEST_F(ImportSheetsTest, SheetsAreNamedAndSideStoriesCountedByKind) {
    makeInput();
    script.always(request::kSelDocument, {.sheetCount = 3});
    script.always(request::kSelBeginSheet, {.text = u"Sheet \u00e9"});
    // Two footnotes in the first sheet, absent afterwards; graphic stories are asked until absent.
    script.add(8, {});
    script.add(8, {});
    // The standing answer takes over once the queued ones are used up. The first sheet uses both
    // queued footnotes and then gets this answer, which ends the asking; the second and third
    // sheets get it at once and count 0.
    script.always(8, {.answer = kKeepCode});
    script.add(10, {});
    script.always(10, {.answer = kKeepCode});
    ASSERT_EQ(runEngine(), 0);

    const auto storage = readStorage();
    const xmlNode* root = rootOf(storage.get());
    EXPECT_EQ(attribute(root, "SHEETS"), "3");
    EXPECT_EQ(childNames(root), (elementtree::Lines{"SHEET_0", "SHEET_1", "SHEET_2", "Zevozav"}));
    const xmlNode* first = child(root, "SHEET_0");
    EXPECT_EQ(attribute(first, "sheetName"), "Sheet %C3%A9");
    // Footnote elements carry a four-digit number from 0000, while the graphic story's element has
    // none.
    EXPECT_EQ(childNames(first), (elementtree::Lines{"mainStory", "footnoteStory0000", "footnoteStory0001",
                                                     "graphicStory", "XSize"}));
    // The counter with index 005 belongs to request 8, the footnotes: two in the first sheet, and
    // it starts again at 0 for the next.
    EXPECT_EQ(attribute(child(first, "XSize"), "XSize_fIndx_005"), "2");
    EXPECT_EQ(attribute(child(child(root, "SHEET_1"), "XSize"), "XSize_fIndx_005"), "0");
    std::vector<std::int16_t> sheetIndexes;
    for (const auto& call : script.calls)
        if (call.selector == request::kSelBeginSheet) sheetIndexes.push_back(call.sheetIndex);
    EXPECT_EQ(sheetIndexes, (Codes{0, 1, 2}));
}

// A count is stored whole, in the decimal text of any count: once written in 16 bits, the notes past
// 32,767 were left out of the count and so out of every output.
TEST_F(ImportSheetsTest, ASideStoryCountPastSixteenBitsIsStoredWhole) {
    makeInput();
    // One more than 32,767, the largest signed 16-bit value; the same count kept in 16 bits would
    // turn negative.
    constexpr int kNotes = 32768;
    for (int note = 0; note < kNotes; ++note) script.add(8, {});
    script.always(8, {.answer = kKeepCode});
    ASSERT_EQ(runEngine(), 0);
    const auto storage = readStorage();
    const xmlNode* sheet = child(rootOf(storage.get()), "SHEET_0");
    EXPECT_EQ(attribute(child(sheet, "XSize"), "XSize_fIndx_005"), "32768");
    // Numbering starts at 0, so the last of 32,768 notes is 32767. Its five digits show that the
    // four-digit padding is a minimum width, not a limit.
    EXPECT_NE(child(sheet, "footnoteStory32767"), nullptr);
}

// A document without a sheet would convert to an empty file passed off as its conversion, and a workbook
// of more sheets than the block's 16-bit sheet index numbers cannot be read whole: each fails with its
// reason, which the file's report tells the person, alone as in a batch, and writes in the log.
TEST_F(ImportSheetsTest, AnImporterThatAnswersNoSheetOrTooManyFailsTheFileWithItsReason) {
    const struct {
        std::int32_t sheets;
        std::int16_t code;
        std::u16string reason;
    } cases[] = {
        {0, result::kErrInaccessible, u"it holds nothing to convert"},
        {32768, result::kNullObject, u"the workbook has more than 32,767 sheets, the most one conversion can number"},
    };
    for (const auto& c : cases) {
        for (const std::int16_t quiet : {0, 1}) {
            SCOPED_TRACE(testing::Message() << c.sheets << " sheets, quiet " << quiet);
            request.quiet = quiet;
            // The quiet setting is part of the request, so the task is made again for each turn.
            task = std::make_unique<CImportTask>(&request);
            asker.shown.clear();
            asker.noted.clear();
            // One script serves all four turns, and documentRequests reads every call it holds;
            // without this the codes of earlier turns would be counted too.
            script.calls.clear();
            // Also sets storageSpec back to the input, which the turn before may have changed.
            makeInput();
            script.always(request::kSelDocument, {.sheetCount = c.sheets});
            EXPECT_EQ(runEngine(), c.code);
            // The document request itself succeeded, so its end request is still owed; no sheet
            // was begun, so 24 is not sent.
            EXPECT_EQ(documentRequests(script), (Codes{0, 25}));
            EXPECT_FALSE(std::filesystem::exists(storagePath()));
            ASSERT_NE(lastFailure, nullptr);
            ASSERT_NE(lastFailure->reason, nullptr);
            EXPECT_EQ(*lastFailure->reason, c.reason);
            EXPECT_STREQ(lastFailure->fileName, "BEngineImp");
            // The engine shows nothing itself, even when not quiet; the message appears only once
            // reportFileFailure is called below.
            EXPECT_TRUE(asker.shown.empty());
            const std::u16string told = u"Could not convert the file 'Report.docx' because " + c.reason + u".";
            if (quiet == 1) {
                // The batch goes on; the file's line tells why it failed.
                task->reportFileFailure(input, *lastFailure, 1, -1);
                ASSERT_EQ(asker.noted.size(), 1u);
                EXPECT_EQ(asker.noted[0], told);
            } else {
                // For a file converted alone, the report shows the message and then throws,
                // whereas in a quiet batch it notes the line and returns.
                EXPECT_THROW(task->reportFileFailure(input, *lastFailure, 0, -1), CFail);
                ASSERT_EQ(asker.shown.size(), 1u);
                EXPECT_EQ(asker.shown[0].stringId, uistring::kFileRefusedMessage);
                EXPECT_EQ(asker.shown[0].text, told);
            }
        }
    }
}

TEST_F(ImportSheetsTest, ASheetLineCountsTheSheetsInTheWindow) {
    makeInput();
    testsupport::RecordingProgress progress;
    window = &progress;
    script.always(request::kSelDocument, {.sheetCount = 2});
    ASSERT_EQ(runEngine(), 0);
    std::vector<std::string> lines;
    for (const std::string& event : progress.events)
        if (event.rfind("file ", 0) == 0) lines.push_back(event);
    // The importer's name is missing from the first line because the file is still being looked
    // at. Sheets are numbered from 1 here, though the block's sheet index starts at 0, and the
    // sheet lines separate the importer's name with \r instead of \n.
    EXPECT_EQ(lines, (std::vector<std::string>{"file Report.docx", "file Report.docx\n(Word 2007)",
                                               "file Report.docx (sheet 1 of 2)\r(Word 2007)",
                                               "file Report.docx (sheet 2 of 2)\r(Word 2007)"}));
}

TEST_F(ImportSheetsTest, ALongSheetNameIsCutAtACharacterBoundary) {
    makeInput();
    // 200 two-byte characters: 400 bytes of UTF-8, cut to 127 whole characters within 255 bytes.
    script.always(request::kSelBeginSheet, {.text = std::u16string(200, u'\u00e9')});
    ASSERT_EQ(runEngine(), 0);
    const auto storage = readStorage();
    std::string expected;
    // The limit applies to the UTF-8 bytes before encoding: 127 characters are 254 bytes and a
    // 128th would make 256, while the stored text grows to 127 * 6 = 762 characters.
    for (int i = 0; i < 127; ++i) expected += "%C3%A9";
    EXPECT_EQ(attribute(child(rootOf(storage.get()), "SHEET_0"), "sheetName"), expected);
}

// Failure paths: which requests went out, and that no storage file is left.
struct FailureCase {
    // Becomes part of the test's name, so it must be unique and hold only letters, digits or
    // underscores.
    const char* title;
    // Sets up the failure on the fixture's script just before the run; it may also add importer
    // hooks, which the fixture clears for each test.
    std::function<void(testsupport::ImporterScript&)> arrange;
    std::int16_t code;
    Codes requests;
};

class ImportSheetsFailureTest : public ImportSheetsTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(ImportSheetsFailureTest, EndRequestsFollowAndTheStorageIsGone) {
    makeInput();
    // A storage left by an earlier conversion of a file of the same name goes too.
    writeBytes(storagePath(), "<old/>");
    GetParam().arrange(script);
    EXPECT_EQ(runEngine(), GetParam().code);
    EXPECT_EQ(documentRequests(script), GetParam().requests);
    EXPECT_FALSE(std::filesystem::exists(storagePath()));
    // Every importer made has to be destroyed on the failure path as well.
    EXPECT_EQ(script.made, script.destroyed);
}

// An end request is owed only for what was begun. A refused document request gets none; a sheet
// that fails to begin gets only 25; a failure inside a story gets 24 and then 25. When 24 itself
// fails, the clean-up sends it once more before 25, but a failing 25 is not repeated. In each case
// the code of the failure is what the run answers.
INSTANTIATE_TEST_SUITE_P(
    Failures, ImportSheetsFailureTest,
    ::testing::Values(
        FailureCase{"DocumentRequest",
                    [](auto& s) { s.always(request::kSelDocument, {.failure = 5}); }, 5, Codes{0}},
        FailureCase{"BeginSheet", [](auto& s) { s.add(request::kSelBeginSheet, {.failure = 7}); }, 7, Codes{0, 1, 25}},
        FailureCase{"TextInsideAStory", [](auto& s) { s.add(request::kSelText, {.failure = 9}); }, 9,
                    Codes{0, 1, 2, 13, 24, 25}},
        FailureCase{"EndSheetIsSentAgainOnce",
                    [](auto& s) { s.always(request::kSelEndSheet, {.failure = 11}); }, 11,
                    Codes{0, 1, 2, 13, 14, 3, 4, 5, 6, 7, 8, 9, 10, 11, 24, 24, 25}},
        FailureCase{"EndDocumentIsSentOnce",
                    [](auto& s) { s.always(request::kSelEndDocument, {.failure = 13}); }, 13,
                    Codes{0, 1, 2, 13, 14, 3, 4, 5, 6, 7, 8, 9, 10, 11, 24, 25}},
        FailureCase{"NoSheet", [](auto& s) { s.always(request::kSelDocument, {.sheetCount = 0}); },
                    result::kErrInaccessible, Codes{0, 25}},
        FailureCase{"TooManySheets", [](auto& s) { s.always(request::kSelDocument, {.sheetCount = 40000}); }, 22,
                    Codes{0, 25}},
        FailureCase{"SheetNameLongerThanTheBuffer",
                    [](auto& s) {
                        // The hook runs after this scripted answer, so the length it sets is the
                        // one the engine sees. At one unit past the buffer the name must be
                        // refused rather than read, and the sheet counts as not begun: 25 follows
                        // without 24.
                        s.add(request::kSelBeginSheet, {});
                        // The importer claims more text than the buffer holds.
                        importerHooks()[request::kSelBeginSheet].push_back(
                            [](XParamBlock& block) { block.textLength = kTaskTextBufferUnits + 1; });
                    },
                    22, Codes{0, 1, 25}}),
    [](const auto& testCase) { return std::string(testCase.param.title); });

TEST_F(ImportSheetsTest, StopInTheSecondSheetEndsItThenTheDocument) {
    makeInput();
    testsupport::RecordingProgress progress;
    // The line the window shows for the second sheet, so the first sheet is read to its end before
    // the stop.
    progress.stopAtFileLine = "Report.docx (sheet 2 of 2)\r(Word 2007)";
    window = &progress;
    script.always(request::kSelDocument, {.sheetCount = 2});
    EXPECT_EQ(runEngine(), result::kStopQuietly);
    // The first sheet runs from 1 to 24. The second gets 1 and 2, then no text request: the stop
    // takes effect there, and the open sheet and the document are still ended in that order.
    EXPECT_EQ(documentRequests(script), (Codes{0, 1, 2, 13, 14, 3, 4, 5, 6, 7, 8, 9, 10, 11, 24, 1, 2, 24, 25}));
    EXPECT_FALSE(std::filesystem::exists(storagePath()));
}

}  // namespace
}  // namespace enginetest
