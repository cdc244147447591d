// A batch end to end over scripted engines: the large-batch question and when converted files are
// opened, Stop through the progress window, the report log of converted, refused and failed files,
// the messages of a batch of one file, and what the task hands back in the request.
#include <regex>

#include "engine/task/RecentFiles.h"
#include "engine/task/ReportLog.h"
#include "engine/translators/TranslatorRequest.h"
#include "foundation/encoding/Utf8Codec.h"
#include "model/records/HeldRecords.h"
#include "model/records/RecordTables.h"
#include "platform/process/Clock.h"
#include "resources/UIStringIds.h"
#include "tests/engine/ImportTaskTestSupport.h"
#include "tests/support/FileBytes.h"

namespace enginetest {
namespace {

// Numbers start at 1 and are padded to two digits, so up to 99 files sort by name in the order
// they were made: a count of 3 gives f01.docx, f02.docx and f03.docx.
std::vector<std::string> numberedFiles(int count) {
    std::vector<std::string> names;
    for (int i = 1; i <= count; ++i) names.push_back(formatToString("f%02d.docx", i));
    return names;
}

// One row is a whole batch: how many files, the settings that decide whether the person is asked,
// and what must come out of it. Rows that expect no question still carry an answer, which then
// goes unused.
struct LargeBatchCase {
    const char* title;
    int files;
    std::int16_t openMode;
    std::int16_t dontAsk;
    std::int16_t quiet;
    // When false, the request gets a null opener; the row then expects every file converted and
    // none opened.
    bool display;
    std::int16_t answer;  // the user's answer when asked
    bool asked;
    // Zero also stands for a batch ended by the answer No: the test then expects kStopQuietly in
    // the request instead of 0.
    std::size_t converted;
    std::size_t opened;
};

// The first two rows bracket the limit: 12 files pass without a question and 13 bring it up. The
// remaining rows keep 13 files and change one reason at a time why nothing is asked. Two of those
// suppress the question but differ in effect: the don't-ask preference gives up opening, while a
// quiet batch opens all 13.
const LargeBatchCase kLargeBatchCases[] = {
    {"12 files ask nothing", 12, kOpenWithDefaultApplication, 0, 0, true, 0, false, 12, 12},
    {"13 files ask, Yes", 13, kOpenWithDefaultApplication, 0, 0, true, 1, true, 13, 13},
    {"13 files ask, No ends the batch", 13, kOpenWithDefaultApplication, 0, 0, true, 0, true, 0, 0},
    {"don't ask: converted, not opened", 13, kOpenWithDefaultApplication, 1, 0, true, 0, false, 13, 0},
    {"no display: converted, not opened", 13, kOpenWithSpecificApplication, 0, 0, false, 0, false, 13, 0},
    {"nothing to open", 13, kOpenNever, 0, 0, true, 0, false, 13, 0},
    {"a quiet batch never asks", 13, kOpenWithDefaultApplication, 0, 1, true, 0, false, 13, 13},
};

// All rows run on one fixture, so whatever a run leaves in the lists, the asker, the opener or the
// request has to be put back before the next row. A new setting used by a row needs its own reset
// here.
TEST_F(ImportTaskTest, LargeBatchQuestionIsAboutOpening) {
    for (const LargeBatchCase& c : kLargeBatchCases) {
        SCOPED_TRACE(c.title);
        dropped.freeAllFileSpecs();
        wordProcessing.freeAllFileSpecs();
        asker.shown.clear();
        asker.answers = {{c.answer}};
        opener.opened.clear();
        gPreferences.wordProcessing.openMode = c.openMode;
        gPreferences.noAskManyFiles = c.dontAsk;
        request.quiet = c.quiet;
        // A run writes the importer it ended with back into the request, so without this a row
        // would start from the importer of the row before.
        request.importerIndex = -1;
        request.opener = c.display ? &opener : nullptr;
        dropFiles(numberedFiles(c.files));

        // Even a declined batch returns 0; how it ended is told by request.batchEnd alone.
        EXPECT_EQ(run(), 0);
        // No is answered with a message of its own: the batch was not converted.
        const bool declined = c.asked && c.answer == 0;
        // The expected count is 0 for 12 files, 1 for 13 files answered Yes, and 2 for 13 answered
        // No. It is an ASSERT because the checks below index into the list.
        ASSERT_EQ(asker.shown.size(), (c.asked ? 1u : 0u) + (declined ? 1u : 0u));
        if (c.asked) {
            EXPECT_EQ(asker.shown[0].stringId, uistring::kLargeBatchQuestion);
            EXPECT_NE(asker.shown[0].text.find(u"convert and open 13 files"), std::u16string::npos);
            EXPECT_EQ(asker.shown[0].text.find(u"\n "), std::u16string::npos) << "no line starts with a blank";
        }
        if (declined) {
            EXPECT_FALSE(asker.shown[1].question);
            EXPECT_EQ(asker.shown[1].text, u"The 13 files were not converted.");
        }
        EXPECT_EQ(static_cast<std::size_t>(wordProcessing.getCount()), c.converted);
        EXPECT_EQ(opener.opened.size(), c.opened);
        EXPECT_EQ(request.batchEnd, c.converted == 0 ? result::kStopQuietly : 0);
    }
}

// The scripted window presses Stop when its file line names c.docx, the third of five. This pins
// how the batch then splits: two files kept, one interrupted, two never started.
TEST_F(ImportTaskTest, StopKeepsConvertedFilesAndLeavesTheRestUnstarted) {
    dropFiles({"a.docx", "b.docx", "c.docx", "d.docx", "e.docx"});
    request.progressWindows = &windows;
    windows.window.stopAtFileLine = "c.docx";

    BatchFileNames names;
    EXPECT_EQ(runImportTask(&request, 1, &names), 0) << "Stop is absorbed";
    EXPECT_EQ(names.converted, (std::vector<std::u16string>{u"a.docx", u"b.docx"}));
    EXPECT_EQ(names.left, (std::vector<std::u16string>{u"c.docx", u"d.docx", u"e.docx"}))
        << "the file Stop interrupted first, then those not started, as the log names them";
    // The import of c.docx had already begun when Stop came, so it is in this list although it has
    // no converted file; d.docx and e.docx never reach an engine.
    EXPECT_EQ(engines.imported, (std::vector<std::string>{"a.docx", "b.docx", "c.docx"}));
    EXPECT_EQ(namesIn(wordProcessing), (std::vector<std::string>{"a.docx.rtf", "b.docx.rtf"}));
    EXPECT_EQ(request.batchEnd, result::kStopQuietly);
    // Only the interrupted file counts as failed. The two that were not started are counted in
    // leftFiles, which also includes the interrupted one: 1 + 2 = 3.
    EXPECT_EQ(request.failedFiles, 1);
    EXPECT_EQ(request.stopped, 1);
    EXPECT_EQ(request.leftFiles, 3) << "the file Stop interrupted and the two not started";
    EXPECT_EQ(request.quiet, 1);
    // Stop must not leak what was in use: no engine is left alive, and the progress window that
    // was opened once is closed once.
    EXPECT_EQ(engines.live, 0);
    EXPECT_EQ(windows.opened, 1);
    EXPECT_EQ(windows.closed, 1);
    // 5 collected, then counted down at each start and after each success.
    EXPECT_EQ(windows.window.counts,
              (std::vector<std::int32_t>{1, 2, 3, 4, 5, 5, 4, 4, 3, 3}));
}

// Declining a question ends a batch as Stop does, but it was not stopped; a batch that ran to its end
// leaves nothing.
TEST_F(ImportTaskTest, OnlyStopMakesAStoppedBatch) {
    // Thirteen files are the smallest batch that brings up the question, which the 0 below answers
    // with No.
    dropFiles(numberedFiles(13));
    gPreferences.wordProcessing.openMode = kOpenWithDefaultApplication;
    request.opener = &opener;
    request.progressWindows = &windows;
    asker.answers.push_back({0});
    BatchFileNames names;
    EXPECT_EQ(runImportTask(&request, 1, &names), 0);
    EXPECT_EQ(request.batchEnd, result::kStopQuietly);
    // batchEnd is the same as after Stop, so this flag is what tells the two apart. None of the 13
    // files was converted, yet they do not count as left either.
    EXPECT_EQ(request.stopped, 0);
    EXPECT_EQ(request.leftFiles, 0);
    EXPECT_TRUE(names.left.empty());

    // The second batch reuses the request and the names on purpose: the kStopQuietly of the
    // declined batch must give way to 0. Emptying the list keeps it at two files, too few for the
    // question.
    dropped.freeAllFileSpecs();
    dropFiles({"a.docx", "b.docx"});
    EXPECT_EQ(runImportTask(&request, 1, &names), 0);
    EXPECT_EQ(request.batchEnd, 0);
    EXPECT_EQ(request.stopped, 0);
    EXPECT_EQ(request.leftFiles, 0);
    EXPECT_EQ(names.converted, (std::vector<std::u16string>{u"a.docx", u"b.docx"}));
    EXPECT_TRUE(names.left.empty());
}

// Three files fail in three ways: the format is refused, the import runs out of memory, and the
// import succeeds but there is no format to export to. The last is reported from BEngine, the
// others from BEngineImp.
TEST_F(ImportTaskTest, ReportLogOfConvertedRefusedAndFailedFiles) {
    // The heading carries the time of day, so the clock is pinned to keep the text comparable.
    // Years count from 1900 and months from 0: 124 and 2 give March 2024.
    platform::setLocalTimeForTesting([] {
        std::tm fixed{};
        fixed.tm_year = 124;
        fixed.tm_mon = 2;
        fixed.tm_mday = 5;
        fixed.tm_wday = 2;
        fixed.tm_hour = 9;
        fixed.tm_min = 7;
        fixed.tm_sec = 3;
        return fixed;
    });
    CFile log(pascal("batch.log"), pascal(folder.path()), kAnyFileCode, kAnyFileCode, 0, 0,
              kGenericRead | kGenericWrite, 0);
    // The test creates, opens and closes the log itself; the request only borrows a pointer to it,
    // so the file object has to outlive the run.
    ASSERT_EQ(log.create(1), 0);
    ASSERT_EQ(log.open(), 0);
    request.reportLog = &log;
    dropFiles({"converted.docx", "refused.pdf", "failed.docx", "unexported.docx"});
    engines.script("refused.pdf").importFailure = result::kErrUnknownFormat;
    engines.script("failed.docx").importFailure = result::kOutOfMemory;
    engines.script("unexported.docx").family = testsupport::Family::none;

    EXPECT_EQ(run(), 0);
    // The pinned clock is shared by the whole process, so it is released before any check can end
    // the test early.
    platform::setLocalTimeForTesting({});
    log.close();
    // Source lines are our own and change with the code: only the unit is compared.
    const std::string text = std::regex_replace(testsupport::readBytes(folder.file("batch.log")), std::regex(" [0-9]+@"), " #@");
    // The lines follow the names, not the order of dropping: refused.pdf was dropped before
    // failed.docx but comes after it. The converted file leaves no line. The result code in the
    // brackets is still compared; only the number before the @ is masked.
    EXPECT_EQ(text,
              "Tue Mar  5 09:07:03 2024\r\n - conversion Started...\r\n"
              "# Could not convert the file 'failed.docx' (12 #@BEngineImp)\r\n"
              "# Could not convert the file 'refused.pdf' because it is a PDF document, and Vostrandimeko opens "
              "only Word 2007 documents (.docx), Word 2003 XML documents, Excel 2007 workbooks (.xlsx) and "
              "AppleWorks 5 and 6 documents (32002 #@BEngineImp)\r\n"
              "# Could not convert the file 'unexported.docx' because the preferences name no format to convert "
              "it to under 'Convert to' (32003 #@BEngine)\r\n");
    EXPECT_EQ(namesIn(wordProcessing), (std::vector<std::string>{"converted.docx.rtf"}));
    EXPECT_EQ(request.failedFiles, 3);
    // Failures within a batch of several files do not end it, unlike the same failures in a batch
    // of one.
    EXPECT_EQ(request.batchEnd, 0);
    EXPECT_TRUE(asker.shown.empty()) << "a batch of several files is quiet";
}

struct OneFileCase {
    const char* name;
    std::int16_t failure;
    std::uint16_t message;  // 0: none shown
    // Null where only the message's id is checked and not its wording.
    const char16_t* text;
    std::int16_t batchEnd;
};

const OneFileCase kOneFileCases[] = {
    {"old.pdf", result::kErrUnknownFormat, uistring::kForeignTypeMessage,
     u"Could not convert the file 'old.pdf' because it is a PDF document, and Vostrandimeko opens only Word 2007 "
     u"documents (.docx), Word 2003 XML documents, Excel 2007 workbooks (.xlsx) and AppleWorks 5 and 6 documents.",
     result::kStopQuietly},
    {"notes.txt", result::kErrUnknownFormat, uistring::kUnknownFormatMessage, nullptr, result::kStopQuietly},
    {"busy.docx", result::kErrInaccessible, uistring::kInaccessibleMessage, nullptr, result::kStopQuietly},
    {"broken.docx", result::kOutOfMemory, uistring::kFileFailedMessage, u"Could not convert the file 'broken.docx'.",
     result::kStopQuietly},
    {"cancelled.docx", result::kErrCancelled, 0, nullptr, 0},
    {"stopped.docx", result::kStopQuietly, 0, nullptr, result::kStopQuietly},
};

// Each row is a batch of its own on the same request. That failedFiles is 1 in every row also
// shows that the count starts afresh with each run.
TEST_F(ImportTaskTest, FailedFileOfABatchOfOneShowsItsMessage) {
    CTypeArray results;
    request.resultList = &results;
    for (const OneFileCase& c : kOneFileCases) {
        SCOPED_TRACE(c.name);
        dropped.freeAllFileSpecs();
        results.freeAllFileSpecs();
        asker.shown.clear();
        request.quiet = 0;
        dropFiles({c.name});
        engines.script(c.name).importFailure = c.failure;

        EXPECT_EQ(run(), 0);
        EXPECT_EQ(request.batchEnd, c.batchEnd);
        EXPECT_EQ(request.failedFiles, 1);
        ASSERT_EQ(results.getCount(), 1);
        EXPECT_EQ(results.fileSpecAt(1)->importResult, c.failure);
        ASSERT_EQ(asker.shown.size(), c.message != 0 ? 1u : 0u);
        // Nothing was shown for this row, so there is no entry to look at below.
        if (c.message == 0) continue;
        EXPECT_EQ(asker.shown[0].stringId, c.message);
        EXPECT_EQ(asker.shown[0].failureCode, c.failure);
        if (c.text != nullptr) {
            EXPECT_EQ(asker.shown[0].text, c.text);
        }
    }
}

// Nothing is dropped, so the task finds no files. An empty batch still returns 0 and reports its
// end through batchEnd.
TEST_F(ImportTaskTest, EmptyBatchTellsTheUserUnlessQuiet) {
    EXPECT_EQ(run(), 0);
    ASSERT_EQ(asker.shown.size(), 1u);
    EXPECT_EQ(asker.shown[0].stringId, uistring::kNoFilesFound);
    EXPECT_EQ(request.batchEnd, result::kStopQuietly);
    request.quiet = 1;
    EXPECT_EQ(run(), 0);
    // The asker was not cleared between the runs, so a count still at 1 means the quiet run added
    // no message.
    EXPECT_EQ(asker.shown.size(), 1u);
}

// The batch has a single file and is not quiet, so the opening failure is shown as a message; in a
// quiet batch the same failure becomes a warning.
TEST_F(ImportTaskTest, ConvertedFileThatCannotBeOpenedIsKept) {
    dropFiles({"report.docx"});
    gPreferences.wordProcessing.openMode = kOpenWithDefaultApplication;
    request.opener = &opener;
    opener.openFailure = 5;

    EXPECT_EQ(run(), 0);
    EXPECT_EQ(opener.opened, (std::vector<std::string>{"default report.docx.rtf"}));
    EXPECT_EQ(namesIn(wordProcessing), (std::vector<std::string>{"report.docx.rtf"}));
    EXPECT_EQ(request.failedFiles, 0);
    EXPECT_EQ(request.batchEnd, 0);
    ASSERT_EQ(asker.shown.size(), 1u);
    EXPECT_EQ(asker.shown[0].stringId, uistring::kConvertedNotOpenedMessage) << "converted, not failed";
    EXPECT_EQ(asker.shown[0].text, u"The file 'report.docx' was converted, but the converted file could not be opened.");
    // The opener's own failure code, set to 5 above, travels with the message.
    EXPECT_EQ(asker.shown[0].failureCode, 5);
}

// A quiet batch asks nothing and shows no window, but each failed file leaves its line with its name and
// reason; the converted ones leave none.
TEST_F(ImportTaskTest, EachFailedFileOfAQuietBatchLeavesItsLine) {
    // The failing files stand among good ones, and b.docx and notes.txt come after the first
    // failure, so the batch has to carry on past it.
    dropFiles({"a.docx", "broken.docx", "notes.txt", "b.docx"});
    engines.script("broken.docx").importFailure = result::kOutOfMemory;
    engines.script("notes.txt").importFailure = result::kErrUnknownFormat;
    request.quiet = 1;
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(request.failedFiles, 2);
    EXPECT_TRUE(asker.shown.empty());
    ASSERT_EQ(asker.noted.size(), 2u);
    EXPECT_EQ(asker.noted[0], u"Could not convert the file 'broken.docx'.");
    EXPECT_NE(asker.noted[1].find(u"'notes.txt' because it is in a format Vostrandimeko does not read"), std::u16string::npos);
}

// The recent-files list gets the files a batch converted, each once its converted file is there: not
// the ones it failed or refused.
TEST_F(ImportTaskTest, OnlyConvertedFilesAreNotedAsRecent) {
    // Stands in for the recent-files list and keeps just the names, in the order the task reports
    // them.
    struct Noted : RecentFiles {
        std::vector<std::string> names;
        void noteConvertedFile(const FileSpec& file) override { names.push_back(utf16ToUtf8String(file.name.view())); }
    } noted;
    dropFiles({"a.docx", "broken.docx", "notes.txt", "b.docx"});
    engines.script("broken.docx").importFailure = result::kOutOfMemory;
    engines.script("notes.txt").importFailure = result::kErrUnknownFormat;
    request.quiet = 1;
    request.recentFiles = &noted;
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(noted.names, (std::vector<std::string>{"a.docx", "b.docx"}));
}

// In a quiet batch a converted file that cannot be opened is a warning: it is not on the list of failed
// files, which the person is told at the batch's end as files that could not be converted.
TEST_F(ImportTaskTest, AConvertedFileThatCannotBeOpenedIsAWarningInAQuietBatch) {
    // Two files are enough to make the batch quiet; request.quiet is not set here.
    dropFiles({"report.docx", "broken.docx"});
    engines.script("broken.docx").importFailure = result::kOutOfMemory;
    gPreferences.wordProcessing.openMode = kOpenWithDefaultApplication;
    request.opener = &opener;
    opener.openFailure = 5;
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(request.failedFiles, 1);
    EXPECT_TRUE(asker.shown.empty());
    EXPECT_EQ(asker.noted, std::vector<std::u16string>{u"Could not convert the file 'broken.docx'."});
    EXPECT_EQ(asker.warned,
              std::vector<std::u16string>{u"The file 'report.docx' was converted, but the converted file could not be opened."});
}

// The sheet the batch is asked for reaches the import engine of every file, whatever its kind: the
// importer of each decides what the choice means for it.
TEST_F(ImportTaskTest, TheSheetChosenReachesEveryFilesImportEngine) {
    dropFiles({"a.xlsx", "b.docx"});
    // The request holds a bare character pointer, so the string behind it must stay alive until
    // run() has returned.
    const std::string choice = "Data";
    request.chosenSheet = choice.c_str();
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(engines.chosenSheets, (std::vector<std::string>{"Data", "Data"}));
}

// Each file's importer is offered to the next as the one to try first: a.docx gets the -1 of the
// request, b.xlsx the 4 that a.docx ended with, c.enc the 5 of b.xlsx, and the 4 of c.enc ends up
// back in the request.
TEST_F(ImportTaskTest, ResultsSortedByFamilyAndImporterCarriedToTheNextFile) {
    dropFiles({"a.docx", "b.xlsx", "c.enc"});
    engines.script("b.xlsx") = {0, 0, 5, testsupport::Family::spreadsheet, 5};
    engines.script("c.enc").kindCode = 20;
    request.importerIndex = -1;

    EXPECT_EQ(run(), 0);
    // c.enc went through an import engine as well, yet it is on neither results list.
    EXPECT_EQ(namesIn(wordProcessing), (std::vector<std::string>{"a.docx.rtf"}));
    EXPECT_EQ(namesIn(spreadsheets), (std::vector<std::string>{"b.xlsx.rtf"}));
    EXPECT_EQ(engines.preferredImporters, (std::vector<std::int32_t>{-1, 4, 5}));
    EXPECT_EQ(request.importerIndex, 4);
    EXPECT_EQ(request.exporterIndex, exporterRegistry.indexOfName("RTF"));
    EXPECT_EQ(engines.quietFlags, (std::vector<std::int16_t>{1, 1, 1}));

    // The word-processing list is still there and a.docx belongs on it, so its staying empty shows
    // that the results are handed out to both lists or to none.
    request.spreadsheetResults = nullptr;
    wordProcessing.freeAllFileSpecs();
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(wordProcessing.getCount(), 0) << "with one list missing nothing is handed out";
}

TEST_F(ImportTaskTest, StandInEnginesNeverReportSuccess) {
    dropFiles({"a.docx"});
    request.engines = nullptr;
    request.quiet = 1;
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(wordProcessing.getCount(), 0);
    EXPECT_EQ(request.failedFiles, 1);
}

// A long batch keeps none of the records its finished files held apart: each file reads its own whole
// from import to export, and finds none of the files before it, converted or failed at either end.
TEST_F(ImportTaskTest, EachFileLetsGoOfTheRecordsItHeldApart) {
    dropFiles({"a.docx", "b.docx", "c.docx", "d.docx"});
    // Every file holds five records apart. b.docx fails before its export and never reads them
    // back, while c.docx reads its five before its export fails, so 3 times 5 gives the 15 checked
    // below.
    for (const char* name : {"a.docx", "b.docx", "c.docx", "d.docx"}) engines.script(name).heldFields = 5;
    engines.script("b.docx").importFailure = 24;
    engines.script("c.docx").exportFailure = 24;
    request.quiet = 1;
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(request.failedFiles, 2);
    ASSERT_EQ(engines.heldBeforeImport.size(), 4u);
    // The first file may find what was held outside any conversion (other tests); it goes with that file.
    EXPECT_EQ(engines.heldBeforeImport[1], 0u);
    EXPECT_EQ(engines.heldBeforeImport[2], 0u);
    EXPECT_EQ(engines.heldBeforeImport[3], 0u);
    EXPECT_EQ(engines.heldFieldsReadBack, 15) << "a, c and d read their records back at export";
    // No import follows d.docx to show what it left behind, so the table itself is checked after
    // the batch.
    EXPECT_EQ(heldRecordCount(kXFieldTable), 0u);
}

// The marks are put on the first character of the text buffer and the last byte of the side
// buffer, so a clearing that stops short of the side buffer's end is noticed.
TEST(ImportTask, SharesItsBuffersWithParameterBlocks) {
    TaskDescriptor request{};
    setDefaultTaskDescriptor(request);
    request.defaultPageSize = 1;
    CImportTask task(&request);
    task.textBuffer()[0] = u'x';
    task.sideBuffer()[kTaskSideBufferBytes - 1] = 'y';
    task.clearBuffers();
    EXPECT_EQ(task.textBuffer()[0], 0);
    EXPECT_EQ(task.sideBuffer()[kTaskSideBufferBytes - 1], 0);
    EXPECT_EQ(task.defaultPageSize(), 1);
}

// The day of the month is padded with a blank and the time with zeros, hence two blanks before the
// 3 but 09:05:07. The text ends in a bare newline, which appears as a carriage return and newline
// in the report log.
TEST(ReportLog, CtimeTextIsTheStandardForm) {
    std::tm time{};
    time.tm_year = 109;
    time.tm_mon = 5;
    time.tm_mday = 3;
    time.tm_wday = 3;
    time.tm_hour = 9;
    time.tm_min = 5;
    time.tm_sec = 7;
    EXPECT_EQ(ctimeText(time), "Wed Jun  3 09:05:07 2009\n");
}

}  // namespace
}  // namespace enginetest
