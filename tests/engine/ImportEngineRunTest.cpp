// The engine's run: the "Loading:" phase, the result list, what run hands back, and progress reports.
#include <cerrno>
#include <filesystem>

#include "engine/task/ImportingEngines.h"
#include "resources/UIStringIds.h"
#include "tests/support/FileBytes.h"
#include "model/storage/CStorage.h"
#include "tests/engine/ImportEngineTestSupport.h"
#include "tests/support/RefusedChanges.h"

namespace enginetest {
namespace {

// Runs the import engine over a scripted Word 2007 importer and checks what a caller gets back:
// window events, outcome fields, result list entries, callback codes, and a storage on disk, in
// memory or both. A test first sets fixture members such as window, resultList or handOver, then
// calls runEngine, which gathers them through setup() and turns a thrown CFail into its code. What
// is set after that call no longer reaches that engine. Later tests call progress on an engine
// that never runs, and make the disk refuse the storage file.
class ImportEngineRunTest : public ImportEngineTest {};

TEST_F(ImportEngineRunTest, ShowsLoadingBeforeReadingAndAnswersTheImportersKind) {
    makeInput();
    testsupport::RecordingProgress progress;
    window = &progress;
    ASSERT_EQ(runEngine(), 0);
    // Must stop the test when it fails: the next check copies six events by iterator and would run
    // past the end of a shorter list.
    ASSERT_GE(progress.events.size(), 6u);
    // The status line says what is being done from the start: never empty while the file is looked at.
    EXPECT_EQ(
        std::vector<std::string>(progress.events.begin(), progress.events.begin() + 6),
        (std::vector<std::string>{"phase " + std::to_string(uistring::kLoadingPhase), "file Report.docx",
                                  "status Looking at the file...", "phase " + std::to_string(uistring::kReadingPhase),
                                  "file Report.docx\n(Word 2007)", "status Opening the document..."}));
    EXPECT_EQ(outcome.kindCode, 24);
    EXPECT_EQ(outcome.importerIndex, importer::kWord2007);
    EXPECT_EQ(outcome.exportChoice, importerDescriptors[importer::kWord2007].exportChoice);
    // makeInput left storageSpec as a copy of the input, so the new name and folder show that the
    // run itself rewrote it: Report.docx in the input's folder became Report.xml among the
    // temporary files.
    EXPECT_EQ(pstringToUtf8(storageSpec.name), "Report.xml");
    EXPECT_EQ(pstringToUtf8(storageSpec.folder), cache.path() + "Vostrandimeko temporary files/");
}

TEST_F(ImportEngineRunTest, TheResultEntryIsMarkedImportedOnlyOnSuccess) {
    CTypeArray list;
    resultList = &list;
    makeInput("a.docx");
    ASSERT_EQ(runEngine(), 0);
    // Entries are numbered from 1. After an import alone only importResult becomes 0; exportResult
    // keeps its -1 because nothing was exported.
    ASSERT_EQ(outcome.resultIndex, 1);
    EXPECT_EQ(list.fileSpecAt(1)->importResult, 0);
    EXPECT_EQ(list.fileSpecAt(1)->exportResult, -1);
    EXPECT_STREQ(list.fileSpecAt(1)->reasonText, "Unknown Error");
    EXPECT_EQ(fileIdOf(storageSpec), 1u);

    makeInput("b.docx");
    script.add(request::kSelDocument, {.failure = 5});
    // Clears the index 1 left by the first run, so that the 2 expected below can only come from
    // the failing run.
    outcome = {};
    ASSERT_EQ(runEngine(), 5);
    EXPECT_EQ(outcome.resultIndex, 2) << "the caller still finds the entry";
    EXPECT_EQ(list.fileSpecAt(2)->importResult, -1);
    EXPECT_STREQ(list.fileSpecAt(2)->reasonText, "Unknown Error");
    list.freeAllFileSpecs();
}

TEST_F(ImportEngineRunTest, WithoutAWindowTheTaskCallbackHearsEverything) {
    // Static because the callback is a plain function pointer: its lambda can capture nothing, but
    // may use a static local. The list outlives the test body, so it is cleared before use.
    static std::vector<std::int32_t> codes;
    codes.clear();
    request.progressCallback = [](std::int32_t code, std::intptr_t, std::intptr_t, void*) -> std::int16_t {
        codes.push_back(code);
        return 0;
    };
    // The fixture made its task before the callback was set, so the task is made again from the
    // changed request.
    task = std::make_unique<CImportTask>(&request);
    makeInput();
    script.add(request::kSelText, {.answer = 0, .text = u"ab"});
    ASSERT_EQ(runEngine(), 0);
    // The main story starts its count at 0 before its first text request.
    EXPECT_EQ(codes, (std::vector<std::int32_t>{kProgressReset, kProgressPhase, kProgressReset, kProgressValue,
                                                kProgressPoll, kProgressValue, kProgressPoll, kProgressValue}));
}

TEST_F(ImportEngineRunTest, TheProgramsEnginesImportOverTheirTableAndCannotExportWithoutOne) {
    makeInput();
    ImportingEngines engines(importers.data(), nullptr);
    // Makes setup() pass a null registry, so the engine has only the importer table given to
    // ImportingEngines to work with.
    useRegistry = false;
    std::unique_ptr<ImportEngine> importEngine(engines.makeImportEngine(setup()));
    ASSERT_NE(importEngine, nullptr);
    // Called directly, not through runEngine, so a CFail would escape and fail the test instead of
    // becoming a code.
    importEngine->run(outcome);
    EXPECT_EQ(outcome.kindCode, 24);
    EXPECT_NE(readStorage(), nullptr);
    FileSpec output{};
    const ExportEngineSetup exportSetup{nullptr, nullptr, &storageSpec, &output, task.get(), 0, 0, 1, 0, 1, 1, 0, 0,
                                        nullptr, nullptr, nullptr, nullptr};
    std::unique_ptr<ExportEngine> exportEngine(engines.makeExportEngine(exportSetup));
    const char* choice = nullptr;
    // The engine is made outside this check: a missing exporter table must not stop
    // makeExportEngine, only the run.
    EXPECT_THROW(exportEngine->run(&choice), CFail);
}

struct HandOverCase {
    StorageHandOver handOver;
    bool fileWritten;
    bool storageHandedOver;
};

class ImportEngineHandOverTest : public ImportEngineTest, public ::testing::WithParamInterface<HandOverCase> {};

// The storage handed over in memory is the document the file would hold, byte for byte once saved.
TEST_P(ImportEngineHandOverTest, WritesTheFileOnlyWhenAskedAndHandsOverTheSameDocument) {
    makeInput();
    // The characters < and & need escaping in XML, so the comparison below covers the escaping as
    // well as the plain text.
    script.add(request::kSelText, {.answer = 0, .text = u"a < b & c"});
    handOver = GetParam().handOver;
    ASSERT_EQ(runEngine(), 0);
    // The caller owns a storage handed over in memory. Taking it before the first check means that
    // an early return still frees it.
    const std::unique_ptr<CStorage> handed(outcome.storage);
    EXPECT_EQ(std::filesystem::exists(storagePath()), GetParam().fileWritten);
    ASSERT_EQ(handed != nullptr, GetParam().storageHandedOver);
    if (handed == nullptr) return;
    EXPECT_EQ(handed->save(), 0) << "a handed-over storage never writes";
    // With inMemory there is no file to compare with, so only inMemoryAndFile reaches the byte
    // comparison.
    if (!GetParam().fileWritten) return;
    xmlChar* bytes = nullptr;
    int size = 0;
    // libxml2 allocates this buffer, and it has to go back through xmlFree; the bytes are copied
    // into a string first.
    xmlDocDumpMemoryEnc(handed->getDocument(), &bytes, &size, "UTF-8");
    const std::string inMemory(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(size));
    xmlFree(bytes);
    EXPECT_EQ(inMemory, testsupport::readBytes(storagePath()));
}

INSTANTIATE_TEST_SUITE_P(Modes, ImportEngineHandOverTest,
                         ::testing::Values(HandOverCase{StorageHandOver::throughFile, true, false},
                                           HandOverCase{StorageHandOver::inMemory, false, true},
                                           HandOverCase{StorageHandOver::inMemoryAndFile, true, true}));

struct ProgressCase {
    std::int32_t done;
    std::int32_t total;
    const char* status;
};

class ImportEngineProgressTest : public ImportEngineTest, public ::testing::WithParamInterface<ProgressCase> {};

TEST_P(ImportEngineProgressTest, ShowsThePercentageOrTheVerifyingLine) {
    testsupport::RecordingProgress progress;
    // Set before setup() is called, since setup() copies the window pointer into the engine's
    // settings.
    window = &progress;
    CImportEngine engine(setup(), importers.data());
    engine.progress(GetParam().done, GetParam().total);
    EXPECT_EQ(progress.events, (std::vector<std::string>{std::string("status ") + GetParam().status}));
}

// The large pair guards the arithmetic: 30,000,000 * 100 is 3,000,000,000, beyond a signed 32-bit
// integer, yet 50% must come out. A total of 0 must give 0% without a division, and a done value
// above the total, 101 of 100, switches to the verifying line.
INSTANTIATE_TEST_SUITE_P(Reports, ImportEngineProgressTest,
                         ::testing::Values(ProgressCase{0, 100, "Reading source data... 0%"},
                                           ProgressCase{50, 100, "Reading source data... 50%"},
                                           ProgressCase{100, 100, "Reading source data... 100%"},
                                           ProgressCase{1, 3, "Reading source data... 33%"},
                                           ProgressCase{30000000, 60000000, "Reading source data... 50%"},
                                           ProgressCase{101, 100, "Verifying data integrity..."},
                                           ProgressCase{0, 0, "Reading source data... 0%"}));

// A disk that refuses the storage file fails the file with the words for its cause and the folder.
TEST_F(ImportEngineTest, AStorageFileTheDiskRefusesIsToldWithItsFolderAndCause) {
    makeInput();
    script.add(request::kSelText, {.answer = 0, .text = u"text"});
    handOver = StorageHandOver::throughFile;
    const std::string temporaryFolder = cache.path() + "Vostrandimeko temporary files/";
    // EDQUOT is the system's error for a used-up disk quota, and the expected reason ends with the
    // words for that cause.
    const testsupport::RefusedChanges refusal(temporaryFolder, EDQUOT, false);
    EXPECT_EQ(runEngine(), 112);
    // runEngine keeps a copy of the caught CFail here; both pointers are checked because the
    // comparison below dereferences them.
    ASSERT_NE(lastFailure, nullptr);
    ASSERT_NE(lastFailure->reason, nullptr);
    EXPECT_EQ(*lastFailure->reason, u"the program's temporary file cannot be written in the folder '" +
                                        std::u16string(pascal(temporaryFolder).view()) +
                                        u"': the disk quota of this user is used up");
    EXPECT_FALSE(std::filesystem::exists(storagePath()));
}

}  // namespace
}  // namespace enginetest

