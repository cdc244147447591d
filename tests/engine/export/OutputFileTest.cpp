// The output file's place: the overwrite questions for a name that is taken, the output folder of the
// family, and the converted-files folder for a folder that cannot be written.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <vector>

#include "engine/Preferences.h"
#include "engine/export/output/OutputNaming.h"
#include "engine/translators/TranslatorRequest.h"
#include "foundation/CFail.h"
#include "platform/process/SystemError.h"
#include "resources/UIStringIds.h"
#include "tests/engine/export/ExportTestSupport.h"
#include "tests/support/FileBytes.h"
#include "tests/support/RefusedChanges.h"

namespace fs = std::filesystem;

namespace exporttest {
namespace {

constexpr std::int16_t kOk = 1;
constexpr std::int16_t kCancel = 3;

struct OverwriteCase {
    const char* title;
    const char* existing;  // the file's bytes, or null for a folder of the output name
    std::int16_t ask;
    std::int16_t silent;
    std::int16_t answer;             // the button pressed when asked
    std::int16_t expectedCode;
    std::uint16_t expectedQuestion;  // 0 = none
    bool replaced;                   // the new output stands under the name
};

class OverwriteTest : public ExportEngineTest, public ::testing::WithParamInterface<OverwriteCase> {};

TEST_P(OverwriteTest, TakenNameIsAskedAboutAsTheOptionsSay) {
    const OverwriteCase& c = GetParam();
    useMainStory(u"new");
    if (c.existing != nullptr) enginetest::writeBytes(folder.file("Report.rtf"), c.existing);
    else fs::create_directory(folder.file("Report.rtf"));
    uniqueNames = 0;
    confirmOverwrite = c.ask;
    quiet = c.silent;
    log.writeText = true;
    asker.answers.push_back({c.answer});

    EXPECT_EQ(runEngine(), c.expectedCode);
    if (c.expectedQuestion == 0) {
        EXPECT_TRUE(asker.shown.empty());
    } else {
        ASSERT_EQ(asker.shown.size(), 1u);
        EXPECT_EQ(asker.shown[0].stringId, c.expectedQuestion);
        EXPECT_NE(asker.shown[0].text.find(u"'Report.rtf'"), std::u16string::npos);
    }
    if (c.existing == nullptr) {
        EXPECT_TRUE(fs::is_directory(folder.file("Report.rtf"))) << "the folder stays";
    } else {
        EXPECT_EQ(testsupport::readBytes(folder.file("Report.rtf")),
                  c.replaced ? std::string("new") : std::string(c.existing));
    }
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder.path())) ++entries;
    EXPECT_EQ(entries, 1u) << "no temporary file is left";
}

INSTANTIATE_TEST_SUITE_P(
    Questions, OverwriteTest,
    ::testing::Values(OverwriteCase{"NotAskedReplaces", "old", 0, 0, kCancel, 0, 0, true},
                      OverwriteCase{"AskedOkReplaces", "old", 1, 0, kOk, 0, uistring::kOverwriteFileQuestion, true},
                      OverwriteCase{"AskedCancelStops", "old", 1, 0, kCancel, result::kStopQuietly,
                                    uistring::kOverwriteFileQuestion, false},
                      OverwriteCase{"SilentFails", "old", 1, 1, kOk, result::kOutputExists, 0, false},
                      OverwriteCase{"EmptyFileIsNotAskedAbout", "", 1, 0, kCancel, 0, 0, true},
                      OverwriteCase{"FolderCancelStops", nullptr, 0, 0, kCancel, result::kStopQuietly,
                                    uistring::kOverwriteFolderQuestion, false},
                      OverwriteCase{"FolderSilentFails", nullptr, 0, 1, kOk, result::kOutputExists, 0, false},
                      // A file cannot take the place of a folder: the file fails and the folder stays.
                      OverwriteCase{"FolderOkCannotBeReplaced", nullptr, 0, 0, kOk, 5,
                                    uistring::kOverwriteFolderQuestion, false}),
    [](const ::testing::TestParamInfo<OverwriteCase>& param) { return std::string(param.param.title); });

TEST_F(ExportEngineTest, UniqueNamesNeverAsk) {
    useMainStory(u"new");
    enginetest::writeBytes(folder.file("Report.rtf"), "old");
    confirmOverwrite = 1;
    ASSERT_EQ(runEngine(), 0);
    EXPECT_TRUE(asker.shown.empty());
    EXPECT_EQ(fromPascal(output.name), "Report1.rtf");
    EXPECT_EQ(testsupport::readBytes(folder.file("Report.rtf")), "old");
}

// Another run takes the free name between the look and this run's claim: this run takes the next name,
// and what the other run made there is left as it made it.
class NameClaimRaceTest : public ExportEngineTest {
protected:
    // Runs the engine while the hook makes `taken` (a file, or a folder holding one) at the first claim.
    std::int16_t runLosingTheFirstClaim(const std::string& taken, bool folderOfSheets) {
        int claims = 0;
        setNameClaimRaceForTesting([&](const PascalWString& name, const PascalWString&) {
            if (claims++ != 0 || fromPascal(name) != taken) return;
            if (folderOfSheets) fs::create_directory(folder.file(taken));
            enginetest::writeBytes(folder.file(folderOfSheets ? taken + "/theirs.csv" : taken), "the other run's");
        });
        const std::int16_t code = runEngine();
        setNameClaimRaceForTesting({});
        EXPECT_EQ(claims, 2);
        return code;
    }
    // Nothing of the run's own is left beside its output: no claim given back late, no temporary file.
    void expectNoStagedFiles() {
        for (const std::string& entry : folderEntries(folder.path())) EXPECT_NE(entry[0], '.') << entry;
    }
};

TEST_F(NameClaimRaceTest, ADocumentTakesTheNextName) {
    useMainStory(u"ours");
    log.writeText = true;
    ASSERT_EQ(runLosingTheFirstClaim("Report.rtf", false), 0);
    EXPECT_EQ(fromPascal(output.name), "Report1.rtf");
    EXPECT_EQ(testsupport::readBytes(folder.file("Report.rtf")), "the other run's");
    EXPECT_NE(testsupport::readBytes(folder.file("Report1.rtf")).find("ours"), std::string::npos);
    expectNoStagedFiles();
}

TEST_F(NameClaimRaceTest, AWorkbookTakesTheNextFolder) {
    StorageBuilder builder(storagePath());
    for (const char* sheet : {"One", "Two"}) {
        builder.addSheet(sheet);
        builder.addMainStory(u"1\r");
    }
    useStorage(builder, "Book.xlsx");
    exporterIndex = exporter::kCSV;
    ASSERT_EQ(runLosingTheFirstClaim("Book.csv", true), 0);
    EXPECT_EQ(fromPascal(output.name), "Book1.csv");
    EXPECT_EQ(folderEntries(folder.file("Book.csv")), std::vector<std::string>{"theirs.csv"});
    EXPECT_EQ(folderEntries(folder.file("Book1.csv")), (std::vector<std::string>{"One.csv", "Two.csv"}));
    expectNoStagedFiles();
}

TEST_F(ExportEngineTest, GivenOutputIsUsedAsItStandsWithoutPreparing) {
    useMainStory(u"new");
    output.name = enginetest::pascal("chosen.out");
    deriveName = 0;
    log.writeText = true;
    ASSERT_EQ(runEngine(), 0);
    EXPECT_EQ(testsupport::readBytes(folder.file("chosen.out")), "new");
}

TEST_F(ExportEngineTest, FamilyFolderAndConvertedFilesFolder) {
    testsupport::TemporaryFolder chosen;
    testsupport::TemporaryFolder converted;
    useMainStory(u"text");
    FamilyPreferences family{};
    folders.output = enginetest::pascal(chosen.path());
    folders.useOutput = true;
    ASSERT_EQ(runEngine(&family), 0);
    EXPECT_TRUE(fs::exists(chosen.file("Report.rtf")));
    EXPECT_FALSE(savedInConvertedFilesFolder);

    // A folder that cannot be written (here: one that is gone) sends the output to the converted-files
    // folder.
    folders.output = enginetest::pascal(chosen.file("gone/"));
    folders.converted = enginetest::pascal(converted.path());
    folders.useConverted = true;
    ASSERT_EQ(runEngine(&family), 0);
    EXPECT_TRUE(fs::exists(converted.file("Report.rtf")));
    EXPECT_EQ(fromPascal(output.folder), converted.path());
    EXPECT_TRUE(savedInConvertedFilesFolder);
}

// The fallback count tells the files that are in the converted-files folder: a file that failed after
// its folder was chosen is saved nowhere and is not counted.
TEST_F(ExportEngineTest, FileThatFailsInTheConvertedFilesFolderIsNotCountedThere) {
    testsupport::TemporaryFolder chosen;
    testsupport::TemporaryFolder converted;
    folders.output = enginetest::pascal(chosen.file("gone/"));
    folders.useOutput = true;
    folders.useConverted = true;
    struct Case {
        const char* what;
        std::string convertedFolder;
        std::int32_t failAtRequest;
    };
    const Case cases[] = {
        {"the exporter fails", converted.path(), 3},
        {"the converted-files folder cannot be written either", converted.file("gone too/"), -1},
    };
    for (const Case& c : cases) {
        useMainStory(u"text");
        log.entries.clear();
        log.failAtRequest = c.failAtRequest;
        folders.converted = enginetest::pascal(c.convertedFolder);
        FamilyPreferences family{};
        EXPECT_NE(runEngine(&family), 0) << c.what;
        EXPECT_FALSE(savedInConvertedFilesFolder) << c.what;
        EXPECT_TRUE(fs::is_empty(converted.path())) << c.what;
    }
}

// A disk that refuses the converted file fails it with the words for its cause and the folder, while
// the code stays the number callers test for; nothing is left behind.
struct RefusingDiskCase {
    const char* title;
    int errnoValue;
    bool creating;  // refused already when the temporary file is made, not only when it is written
    std::int16_t expectedCode;
    const char16_t* expectedCause;
};

class RefusingDiskTest : public ExportEngineTest, public ::testing::WithParamInterface<RefusingDiskCase> {};

TEST_P(RefusingDiskTest, TheFailureTellsTheCauseAndTheFolder) {
    const RefusingDiskCase& c = GetParam();
    useMainStory(u"text that does not fit");
    log.writeText = true;
    const testsupport::RefusedChanges refusal(folder.path(), c.errnoValue, c.creating);

    EXPECT_EQ(runEngine(), c.expectedCode);
    ASSERT_NE(lastFailure, nullptr);
    ASSERT_NE(lastFailure->reason, nullptr);
    const std::u16string expected = u"the converted file cannot be written in the folder '" +
                                    std::u16string(enginetest::pascal(folder.path()).view()) + u"': " + c.expectedCause;
    EXPECT_EQ(*lastFailure->reason, expected);
    EXPECT_TRUE(fs::is_empty(folder.path())) << "no partial or temporary file is left";
}

INSTANTIATE_TEST_SUITE_P(
    Causes, RefusingDiskTest,
    ::testing::Values(RefusingDiskCase{"FullDisk", ENOSPC, false, 112, u"the disk is full"},
                      RefusingDiskCase{"UsedUpQuota", EDQUOT, false, 112, u"the disk quota of this user is used up"},
                      RefusingDiskCase{"ReadOnlyDisk", EROFS, true, 5, u"the disk is read-only"},
                      RefusingDiskCase{"RefusedPermission", EACCES, true, 5, u"it may not be written by this user"},
                      RefusingDiskCase{"OtherSystemError", EIO, false, 20000 + EIO, u"the system answers error 20005"}),
    [](const ::testing::TestParamInfo<RefusingDiskCase>& param) { return std::string(param.param.title); });

TEST_F(ExportEngineTest, AFailureInTheConvertedFilesFolderIsNotCountedAsSavedThere) {
    testsupport::TemporaryFolder converted;
    useMainStory(u"text");
    log.writeText = true;
    FamilyPreferences family{};
    folders.output = enginetest::pascal(folder.file("gone/"));
    folders.useOutput = true;
    folders.converted = enginetest::pascal(converted.path());
    folders.useConverted = true;
    const testsupport::RefusedChanges refusal(converted.path(), ENOSPC, false);

    EXPECT_EQ(runEngine(&family), 112);
    EXPECT_FALSE(savedInConvertedFilesFolder);
    ASSERT_NE(lastFailure, nullptr);
    ASSERT_NE(lastFailure->reason, nullptr);
    EXPECT_NE(lastFailure->reason->find(std::u16string(enginetest::pascal(converted.path()).view())), std::u16string::npos);
}

// A folder whose disk fills while the file is written sends it to the converted-files folder, as a folder
// that cannot be written from the start does; where that folder cannot take it either, both folders are
// told, each with its cause.
TEST_F(ExportEngineTest, ADiskThatFillsWhileWritingFallsBack) {
    testsupport::TemporaryFolder chosen;
    testsupport::TemporaryFolder converted;
    folders.output = enginetest::pascal(chosen.path());
    folders.useOutput = true;
    folders.converted = enginetest::pascal(converted.path());
    folders.useConverted = true;
    log.writeText = true;
    {
        useMainStory(u"text that does not fit");
        FamilyPreferences family{};
        const testsupport::RefusedChanges full(chosen.path(), ENOSPC, false);
        ASSERT_EQ(runEngine(&family), 0);
        EXPECT_TRUE(fs::exists(converted.file("Report.rtf")));
        EXPECT_EQ(fromPascal(output.folder), converted.path());
        EXPECT_TRUE(savedInConvertedFilesFolder);
        EXPECT_TRUE(fs::is_empty(chosen.path())) << "nothing is left where the disk filled";
    }
    {
        // One disk under both folders: the refusal covers the converted-files folder inside the chosen one.
        useMainStory(u"text that fits nowhere");
        const std::string inside = chosen.file("converted/");
        fs::create_directory(inside);
        folders.converted = enginetest::pascal(inside);
        FamilyPreferences family{};
        const testsupport::RefusedChanges full(chosen.path(), ENOSPC, false);
        EXPECT_EQ(runEngine(&family), 112);
        EXPECT_FALSE(savedInConvertedFilesFolder);
        ASSERT_NE(lastFailure, nullptr);
        ASSERT_NE(lastFailure->reason, nullptr);
        const std::u16string expected =
            u"the converted file cannot be written in the folder '" +
            std::u16string(enginetest::pascal(chosen.path()).view()) + u"': the disk is full, nor in the folder '" +
            std::u16string(enginetest::pascal(inside).view()) + u"' that takes what its own folder cannot: the disk is full";
        EXPECT_EQ(*lastFailure->reason, expected);
        EXPECT_TRUE(fs::is_empty(inside));
    }
}

// A folder that cannot be written from the start sends the file to the converted-files folder; where that
// one cannot take it either (its disk refuses it, or it could not be made), the failure names both
// folders, each with its own cause.
TEST_F(ExportEngineTest, AFileNeitherFolderTakesNamesBothFoldersWithTheirCauses) {
    const struct {
        const char* what;
        int destinationErrno;
        const char16_t* destinationCause;
        const char16_t* notMade;  // the converted-files folder could not be made, why; null: it is inside the destination
        const char16_t* fallbackCause;
    } cases[] = {
        {"one disk not this user's", EACCES, u"it may not be written by this user", nullptr,
         u"it may not be written by this user"},
        {"one read-only disk", EROFS, u"the disk is read-only", nullptr, u"the disk is read-only"},
        {"a read-only destination, a file where the folder would be", EROFS, u"the disk is read-only",
         u"it cannot be made: a file stands in its place", u"it cannot be made: a file stands in its place"},
        {"a full destination, Documents not this user's", ENOSPC, u"the disk is full",
         u"it cannot be made: it may not be written by this user", u"it cannot be made: it may not be written by this user"},
    };
    for (const auto& c : cases) {
        testsupport::TemporaryFolder chosen;
        testsupport::TemporaryFolder documents;
        const std::string converted =
            c.notMade != nullptr ? documents.file("Vostrandimeko converted files/") : chosen.file("converted/");
        if (c.notMade == nullptr) fs::create_directory(converted);
        folders.output = enginetest::pascal(chosen.path());
        folders.useOutput = true;
        folders.converted = enginetest::pascal(converted);
        folders.useConverted = true;
        folders.notMade = c.notMade != nullptr ? c.notMade : u"";
        useMainStory(u"text");
        log.writeText = true;
        FamilyPreferences family{};
        {
            const testsupport::RefusedChanges refusal(chosen.path(), c.destinationErrno, true);
            EXPECT_NE(runEngine(&family), 0) << c.what;
        }
        EXPECT_FALSE(savedInConvertedFilesFolder) << c.what;
        ASSERT_NE(lastFailure, nullptr) << c.what;
        ASSERT_NE(lastFailure->reason, nullptr) << c.what;
        const std::u16string expected = u"the converted file cannot be written in the folder '" +
                                        std::u16string(enginetest::pascal(chosen.path()).view()) + u"': " +
                                        c.destinationCause + u", nor in the folder '" +
                                        std::u16string(enginetest::pascal(converted).view()) +
                                        u"' that takes what its own folder cannot: " + c.fallbackCause;
        EXPECT_EQ(*lastFailure->reason, expected) << c.what;
        folders.notMade.clear();
    }
}

// A writer whose own scratch file in the temporary-files folder the disk refuses (the RTF body, on a full
// cache disk) fails the file in its own words, naming that folder: the destination has room, so neither
// it nor the converted-files folder is blamed or tried.
TEST_F(ExportEngineTest, AWritersRefusedScratchFileIsToldInItsWordsAndNoOtherFolderIsTried) {
    testsupport::TemporaryFolder chosen;
    testsupport::TemporaryFolder converted;
    folders.output = enginetest::pascal(chosen.path());
    folders.useOutput = true;
    folders.converted = enginetest::pascal(converted.path());
    folders.useConverted = true;
    const std::u16string told =
        u"the program's temporary file cannot be written in the folder '/cache/': the disk is full";
    log.onText = [&](XParamBlock&) { throwFailWithReason(platform::errorFromErrno(ENOSPC), __LINE__, "Test", told); };
    useMainStory(u"text");
    FamilyPreferences family{};

    EXPECT_EQ(runEngine(&family), 112);
    ASSERT_NE(lastFailure, nullptr);
    ASSERT_NE(lastFailure->reason, nullptr);
    EXPECT_EQ(*lastFailure->reason, told);
    EXPECT_FALSE(savedInConvertedFilesFolder);
    const std::vector<std::int16_t> sent = requests();
    EXPECT_EQ(std::count(sent.begin(), sent.end(), request::kSelDocument), 1) << "written once only";
    EXPECT_TRUE(fs::is_empty(chosen.path()));
    EXPECT_TRUE(fs::is_empty(converted.path()));
}

}  // namespace
}  // namespace exporttest
