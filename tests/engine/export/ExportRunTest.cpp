// The export run: the requests an exporter receives for whole documents, the output files and their
// folder, the report log, and what a failure leaves on disk.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/ProgramPreferences.h"
#include "foundation/encoding/Utf8Codec.h"
#include "model/warnings/FileWarnings.h"
#include "tests/engine/export/ExportTestSupport.h"
#include "platform/process/AllocationFailure.h"
#include "tests/support/FileBytes.h"

namespace fs = std::filesystem;

namespace exporttest {
namespace {

// The builder stores the footnote before the header, but the expected requests run header,
// footnote, main: the order is the engine's own and does not follow the storage.
TEST_F(ExportEngineTest, OneSheetDocumentReachesTheExporterInRequestOrder) {
    StorageBuilder builder(storagePath());
    builder.addSheet();
    builder.addStory(storykind::kFootnote, 0, {{u"Note"}});
    builder.addStory(storykind::kHeader, 0, {{u"Head"}});
    builder.addStory(storykind::kMain, -1, {{u"ab\rcd"}});
    useStorage(builder);

    ASSERT_EQ(runEngine(), 0);
    // 0; 1; header (2, run, 14); footnote (7, run, 19); main (11, two runs, 23); 24; 25.
    EXPECT_EQ(requests(), (std::vector<std::int16_t>{0, 1, 2, 13, 14, 7, 13, 19, 11, 13, 13, 23, 24, 25}));
    // The main story is stored as the single chunk "ab\rcd" and arrives as two runs, because a run
    // ends behind each paragraph end; the \r stays with the text before it.
    EXPECT_EQ(runs(), (std::vector<std::u16string>{u"Head", u"Note", u"ab\r", u"cd"}));
    EXPECT_EQ(fromPascal(output.name), "Report.rtf");
    ASSERT_NE(outputFiles, nullptr);
    EXPECT_EQ(fromPascal(outputFiles.get()[0].name), "Report.rtf");
    EXPECT_TRUE(fs::is_regular_file(folder.file("Report.rtf")));
    EXPECT_EQ(folderEntries(folder.path()), std::vector<std::string>{"Report.rtf"}) << "no temporary file is left";
}

TEST_F(ExportEngineTest, ThreeSheetWorkbookBecomesAFolderOfSheetFiles) {
    StorageBuilder builder(storagePath());
    // Three kinds of sheet name: a plain one, one whose dot must not be taken for the start of an
    // extension ("Q1.2009" gives Q1.2009.csv), and one that would lead out of the folder, of which
    // just the x is kept.
    for (const char* name : {"Sheet1", "Q1.2009", "../x"}) {
        builder.addSheet(name);
        builder.addMainStory(u"1\t2\r");
    }
    useStorage(builder, "Book1.xlsx");
    exporterIndex = exporter::kCSV;

    ASSERT_EQ(runEngine(), 0);
    // The document's 0 and 25 come once, around three equal groups 1, 11, 13, 23, 24, one for each
    // sheet; a sheet's text is a single run, hence one 13.
    EXPECT_EQ(requests(), (std::vector<std::int16_t>{0, 1, 11, 13, 23, 24, 1, 11, 13, 23, 24, 1, 11, 13, 23, 24, 25}));
    ASSERT_TRUE(fs::is_directory(folder.file("Book1.csv")));
    EXPECT_EQ(folderEntries(folder.file("Book1.csv")),
              (std::vector<std::string>{"Q1.2009.csv", "Sheet1.csv", "x.csv"}));
    for (int sheet = 0; sheet < 3; ++sheet) {
        EXPECT_EQ(fromPascal(outputFiles.get()[sheet].folder), folder.file("Book1.csv/"));
    }
    EXPECT_EQ(fromPascal(outputFiles.get()[1].name), "Q1.2009.csv");
}

// Each sheet's file, in the sheets' order, and the file's warning: one line for each sheet whose file is not
// its own name and ".csv", naming both, so that "x" written to x1.csv is not taken for a sheet "x1".
struct SheetNamingCase {
    // The title also names the input: "Unsafe" becomes Unsafe.xlsx and its sheets go to the folder
    // Unsafe.csv. Titles must therefore be distinct and usable as file names.
    const char* title;
    std::vector<const char*> sheets;  // null: a sheet stored without a name
    std::vector<std::string> files;
    std::vector<std::string> warnings;
};

const std::string kInvisible = "its name holds what a visible file's name cannot (a '/', a control character or a "
                               "leading dot)";
const std::string kLong = "its name is longer than a file name may be";
// 100 characters of 3 bytes each: a file name of 255 bytes holds 83 of them and ".csv" or "1.csv".
std::string repeated(const std::string& character, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += character;
    return text;
}
// Constants of one source file are initialized from top to bottom, so the character has to be
// defined above the names built from it.
const std::string kWide = "\xE8\xA1\xA8";
const std::string kLongName = repeated(kWide, 100);
// 83 characters take 249 bytes, which makes 253 with ".csv" and 254 with "1.csv"; an 84th would
// give 252 + 4 = 256, one past the limit. The name is cut between characters, not inside one's
// three bytes.
const std::string kLongFile = repeated(kWide, 83) + ".csv";
const std::string kLongFileNumbered = repeated(kWide, 83) + "1.csv";
// Four bytes each: 31 of them (Excel's longest sheet name) take 124 bytes, a file name's half; 64 take 256,
// one past what a file name may be, and 62 of them go with ".csv".
const std::string kFourBytes = "\xF0\x9F\x98\x80";
const std::string kFourByteName = repeated(kFourBytes, 31);
const std::string kPastTheLimit = repeated(kFourBytes, 64);
const std::string kPastTheLimitFile = repeated(kFourBytes, 62) + ".csv";

TEST_F(ExportEngineTest, SheetsWrittenUnderAnotherNameAreToldWithTheirFiles) {
    // A name is first cleaned, then numbered if an earlier sheet took the result. "a/b" and "a\tb"
    // both clean to ab, so the second becomes ab1. In DotTakesAnotherSheetsName ".x" takes x.csv,
    // "x" moves on to x1, and the sheet really called x1 gets x11. A name with nothing left, such
    // as "..", becomes Sheet and its position counted from 1, and even that may be taken: the
    // nameless second sheet of NoNames finds Sheet2 in use and becomes Sheet21.
    const SheetNamingCase cases[] = {
        {"OwnNames", {"Sales", "v1.2", "Sheet9"}, {"Sales.csv", "v1.2.csv", "Sheet9.csv"}, {}},
        {"Unsafe", {"../x", "a/b", "a\tb", "Fine"}, {"x.csv", "ab.csv", "ab1.csv", "Fine.csv"},
         {"the sheet \"../x\" was written to 'x.csv', for " + kInvisible,
          "the sheet \"a/b\" was written to 'ab.csv', for " + kInvisible,
          "the sheet \"a\\tb\" was written to 'ab1.csv', for " + kInvisible +
              ", and an earlier sheet was written to 'ab.csv'"}},
        {"DotTakesAnotherSheetsName", {".x", "x", "x1"}, {"x.csv", "x1.csv", "x11.csv"},
         {"the sheet \".x\" was written to 'x.csv', for " + kInvisible,
          "the sheet \"x\" was written to 'x1.csv', for an earlier sheet was written to 'x.csv'",
          "the sheet \"x1\" was written to 'x11.csv', for an earlier sheet was written to 'x1.csv'"}},
        {"SameNames", {"x", "x1", "x1"}, {"x.csv", "x1.csv", "x11.csv"},
         {"the sheet \"x1\" was written to 'x11.csv', for an earlier sheet was written to 'x1.csv'"}},
        {"Numbered", {"Data", "Data", nullptr, "..", "v1.2", "v1.3", ".hidden"},
         {"Data.csv", "Data1.csv", "Sheet3.csv", "Sheet4.csv", "v1.2.csv", "v1.3.csv", "hidden.csv"},
         {"the sheet \"Data\" was written to 'Data1.csv', for an earlier sheet was written to 'Data.csv'",
          "the sheet \"\" was written to 'Sheet3.csv', for it has no name",
          "the sheet \"..\" was written to 'Sheet4.csv', for " + kInvisible,
          "the sheet \".hidden\" was written to 'hidden.csv', for " + kInvisible}},
        {"NoNames", {"Sheet2", nullptr, "", ".."}, {"Sheet2.csv", "Sheet21.csv", "Sheet3.csv", "Sheet4.csv"},
         {"the sheet \"\" was written to 'Sheet21.csv', for it has no name, and an earlier sheet was written to "
          "'Sheet2.csv'",
          "the sheet \"\" was written to 'Sheet3.csv', for it has no name",
          "the sheet \"..\" was written to 'Sheet4.csv', for " + kInvisible}},
        {"LongNames", {kLongName.c_str(), kLongName.c_str()}, {kLongFile, kLongFileNumbered},
         {"the sheet \"" + kLongName + "\" was written to '" + kLongFile + "', for " + kLong,
          "the sheet \"" + kLongName + "\" was written to '" + kLongFileNumbered + "', for " + kLong +
              ", and an earlier sheet was written to '" + kLongFile + "'"}},
        {"FourByteNames", {kFourByteName.c_str(), kPastTheLimit.c_str()}, {kFourByteName + ".csv", kPastTheLimitFile},
         {"the sheet \"" + kPastTheLimit + "\" was written to '" + kPastTheLimitFile + "', for " + kLong}},
    };
    exporterIndex = exporter::kCSV;
    for (const SheetNamingCase& c : cases) {
        SCOPED_TRACE(c.title);
        StorageBuilder builder(storagePath());
        for (const char* name : c.sheets) {
            builder.addSheet(name);
            builder.addMainStory(u"x");
        }
        useStorage(builder, std::string(c.title) + ".xlsx");
        // One task serves all the cases, and the comparison at the end expects this case's lines
        // alone, so no warning may carry over from the case before.
        task->keepWarnings(nullptr);

        ASSERT_EQ(runEngine(), 0);
        std::vector<std::string> files;
        for (std::size_t sheet = 0; sheet < c.sheets.size(); ++sheet) files.push_back(fromPascal(outputFiles.get()[sheet].name));
        EXPECT_EQ(files, c.files);
        std::vector<std::string> sorted = c.files;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(folderEntries(folder.file(std::string(c.title) + ".csv")), sorted);
        std::vector<std::string> warnings;
        for (const FileWarning& warning : task->warningsOfFile().all()) {
            EXPECT_EQ(warning.kind, WarningKind::sheetWrittenUnderAnotherName);
            warnings.push_back(utf16ToUtf8String(warning.line));
        }
        EXPECT_EQ(warnings, c.warnings);
    }
}

TEST_F(ExportEngineTest, StorageWithoutSheetsGetsTheDocumentRequestsAndAnEmptyFile) {
    StorageBuilder builder(storagePath());
    useStorage(builder);
    ASSERT_EQ(runEngine(), 0);
    EXPECT_EQ(requests(), (std::vector<std::int16_t>{0, 25}));
    EXPECT_EQ(testsupport::readBytes(folder.file("Report.rtf")), "");
}

TEST_F(ExportEngineTest, ReportLogHoldsTheWritingAndTheTimingLine) {
    useMainStory(u"text");
    CFile logFile(enginetest::pascal("batch.log"), enginetest::pascal(folder.path()), kAnyFileCode, kAnyFileCode, 0, 0,
                  kGenericRead | kGenericWrite, 0);
    ASSERT_EQ(logFile.create(1), 0);
    ASSERT_EQ(logFile.open(), 0);
    reportLog = &logFile;
    ASSERT_EQ(runEngine(), 0);
    logFile.close();
    const std::string text = testsupport::readBytes(folder.file("batch.log"));
    // rfind with position 0 can match at the start alone, which makes this a prefix test. The
    // seconds change from run to run, so the next line looks just for the text that follows them.
    EXPECT_EQ(text.rfind("<- Writing 'Report.rtf' (RTF)\r\n<- Execution required ", 0), 0u) << text;
    EXPECT_NE(text.find(" secs\r\n\r\n"), std::string::npos) << text;
}

// A failure part way through a story: the exporter has already written into its file.
struct FailureCase {
    const char* title;
    std::int32_t failAtRequest;  // counted from 0: 0 document, 1 begin sheet, 2 begin story, 3 the first run
    std::int16_t code;
    bool stop;  // Stop is pressed instead
};

class ExportFailureTest : public ExportEngineTest, public ::testing::WithParamInterface<FailureCase> {};

// Counts the progress polls through the callback's data pointer and answers 1 at the second, so
// one poll is let through before the stop. Other codes answer 0 and leave the count alone, because
// && tests the code first.
std::int16_t pressStop(std::int32_t code, std::intptr_t, std::intptr_t, void* data) {
    auto* polls = static_cast<int*>(data);
    return code == kProgressPoll && ++*polls == 2 ? 1 : 0;
}

TEST_P(ExportFailureTest, LeavesNoPartialFileAndKeepsTheEarlierFile) {
    useMainStory(u"first paragraph\rsecond paragraph\rthird\r");
    const std::string earlier = "an earlier file\r\nof the same name";
    enginetest::writeBytes(folder.file("Report.rtf"), earlier);
    // Without unique names the export aims at Report.rtf itself, which is what puts the earlier
    // file at risk.
    uniqueNames = 0;
    log.writeText = true;
    log.failAtRequest = GetParam().failAtRequest;
    log.failureCode = GetParam().code;
    int polls = 0;
    if (GetParam().stop) {
        request.progressCallback = pressStop;
        request.callbackData = &polls;
        // The fixture made its task while the request still named the recording callback, so a new
        // task is made once the request names pressStop.
        task = std::make_unique<CImportTask>(&request);
    }

    const std::int16_t code = runEngine();
    EXPECT_NE(code, 0);
    // The stop case carries code 0 in the table, since no request fails there; its cause is the
    // engine's own kStopQuietly.
    EXPECT_EQ(code, GetParam().stop ? result::kStopQuietly : GetParam().code) << "the file fails with the cause";
    EXPECT_EQ(testsupport::readBytes(folder.file("Report.rtf")), earlier);
    EXPECT_EQ(folderEntries(folder.path()), std::vector<std::string>{"Report.rtf"}) << "no temporary file is left";
    EXPECT_TRUE(fs::exists(storagePath())) << "the storage stays after a failure";
}

// Three paragraphs give these requests, counted from 0: document, begin sheet, begin story, runs
// at 3, 4 and 5, end of story at 6, end of sheet at 7. So 4 is the second run, and -1 matches
// none, which leaves that case to the stop. Another paragraph in the text would shift 6 and 7.
INSTANTIATE_TEST_SUITE_P(Failures, ExportFailureTest,
                         ::testing::Values(FailureCase{"WriteErrorInTheSecondRun", 4, 112, false},
                                           FailureCase{"NoMemoryAtTheEndOfTheStory", 6, 12, false},
                                           FailureCase{"StopBetweenRuns", -1, 0, true},
                                           FailureCase{"EndOfSheetFails", 7, 5, false},
                                           FailureCase{"DocumentRequestFails", 0, 22, false}),
                         [](const ::testing::TestParamInfo<FailureCase>& param) { return std::string(param.param.title); });

// A workbook that fails at its second sheet leaves nothing: the sheets' folder goes with its files. A
// folder of that name that was there before (names not made unique) stays with what it holds.
class FailedWorkbookTest : public ExportEngineTest {
protected:
    std::int16_t convertFailingAtTheSecondSheet() {
        StorageBuilder builder(storagePath());
        for (const char* name : {"One", "Two", "Three"}) {
            builder.addSheet(name);
            builder.addMainStory(u"1\t2\r");
        }
        useStorage(builder, "Book.xlsx");
        exporterIndex = exporter::kCSV;
        uniqueNames = 0;
        // The first sheet uses requests 1 to 5 (codes 1, 11, 13, 23, 24); the second begins at 6
        // and its story at 7. By then the first sheet has been ended, so the cleanup has to cover
        // finished files too.
        log.failAtRequest = 7;  // the second sheet's story
        log.failureCode = 112;
        return runEngine();
    }
};

TEST_F(FailedWorkbookTest, LeavesNoFolderOfSheets) {
    EXPECT_EQ(convertFailingAtTheSecondSheet(), 112);
    EXPECT_FALSE(fs::exists(folder.file("Book.csv")));
}

TEST_F(FailedWorkbookTest, KeepsAFolderThatWasThere) {
    fs::create_directory(folder.file("Book.csv"));
    enginetest::writeBytes(folder.file("Book.csv/mine.txt"), "kept");
    asker.answers.push_back({1});  // writing into the folder that stands at the name is confirmed
    EXPECT_EQ(convertFailingAtTheSecondSheet(), 112);
    EXPECT_EQ(folderEntries(folder.file("Book.csv")), std::vector<std::string>{"mine.txt"});
}

// Storing header 1 makes the builder save a header count of 2, so the engine has marks 0 and 1 to
// go through and passes over the absent 0. The footer exists but has no runs, which ends the file
// with kNullObject: the main story is not begun and the closing 25 is not sent.
TEST_F(ExportEngineTest, DamagedStoryFailsTheFileButAMissingOneIsSkipped) {
    StorageBuilder builder(storagePath());
    builder.addSheet();
    builder.addStory(storykind::kHeader, 1, {{u"second header"}});  // header 0 is not stored
    builder.addStoryWithoutRuns(storykind::kFooter, 0, u"text without runs");
    builder.addMainStory(u"main");
    useStorage(builder);
    EXPECT_EQ(runEngine(), result::kNullObject);
    EXPECT_EQ(requests(), (std::vector<std::int16_t>{0, 1, 2, 13, 14, 24}))
        << "the sheet still ends, so the exporter closes its file";
    EXPECT_FALSE(fs::exists(folder.file("Report.rtf")));
}

TEST_F(ExportEngineTest, SuccessReplacesTheEarlierFileAndMayRemoveTheStorage) {
    useMainStory(u"new text");
    enginetest::writeBytes(folder.file("Report.rtf"), "old");
    uniqueNames = 0;
    removeStorage = 1;
    log.writeText = true;
    ASSERT_EQ(runEngine(), 0);
    EXPECT_EQ(testsupport::readBytes(folder.file("Report.rtf")), "new text");
    EXPECT_FALSE(fs::exists(storagePath()));
}

// Every k-th allocation of a whole export fails in turn: each failure fails the file cleanly (no
// std::bad_alloc escapes), the exporter is released and nothing is left in the output folder.
TEST_F(ExportEngineTest, AnAllocationFailureAnywhereFailsTheFileCleanly) {
    StorageBuilder builder(storagePath());
    builder.addSheet();
    builder.addStory(storykind::kFootnote, 0, {{u"Note"}});
    builder.addStory(storykind::kMain, -1, {{u"Hello\r"}, {u"world\u0017", formOfSize(300)}});
    useStorage(builder);
    // Armed with a number no run reaches, the hook fails nothing and just counts, which gives the
    // sweep its upper bound.
    platform::failNthAllocation(INT64_MAX);
    ASSERT_EQ(runEngine(), 0);
    const std::int64_t allocations = platform::allocationsCountedSinceArmed();
    platform::disarmAllocationFailure();
    fs::remove(folder.file("Report.rtf"));
    // Keeps the sweep below 300 runs: 1000 allocations give a stride of 6 and k = 1, 7, 13 and so
    // on, while fewer than 300 give a stride of 1, and each allocation is tried.
    const std::int64_t stride = std::max<std::int64_t>(1, allocations / 150);
    int failed = 0;
    for (std::int64_t k = 1; k <= allocations; k += stride) {
        std::int16_t code = 0;
        {
            // The failure is armed for the run alone; the checks and strings below allocate too
            // and must not be hit.
            platform::ScopedAllocationFailure failure(k);
            code = runEngine();
        }
        // The run leaves the name it wrote to in output, so the input's name and folder are put
        // back before the next k.
        output.name = enginetest::pascal("Report.docx");
        output.folder = enginetest::pascal(folder.path());
        // A run may still succeed with one allocation refused, or end before reaching the k-th; it
        // is not counted as failed, and its file is removed so that the next check finds the
        // folder empty.
        if (code == 0) {
            fs::remove(folder.file("Report.rtf"));
            continue;
        }
        ++failed;
        EXPECT_EQ(code, result::kOutOfMemory) << "allocation " << k;
        EXPECT_EQ(folderEntries(folder.path()), std::vector<std::string>{}) << "allocation " << k;
        EXPECT_EQ(registry.current(), -1) << "allocation " << k;
    }
    // Without this the test would pass even if each run succeeded and none of the checks above was
    // reached.
    EXPECT_GT(failed, 0) << "the sweep reached no allocation of the export (" << allocations << " counted)";
}

}  // namespace
}  // namespace exporttest
