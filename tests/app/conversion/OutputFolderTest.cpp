#include "app/conversion/OutputFolder.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "foundation/CFail.h"
#include "engine/translators/TranslatorRequest.h"
#include "foundation/encoding/Utf8Codec.h"
#include "platform/files/Folders.h"
#include "tests/support/ReplacedFolders.h"
#include "tests/support/TemporaryFolder.h"
#include "platform/windows/HeadlessWindowSystem.h"

namespace {

// The user's answers, in order: a parent folder and a name, or cancel.
struct Answer {
    std::string parent;
    std::string name;
    bool cancel = false;
};
std::deque<Answer> answers;
std::vector<std::string> prompts;
std::vector<std::string> startFolders;  // where each question opened

std::int16_t scriptedChooser(PascalWString& name, PascalWString& folder, const char16_t* title,
                             const PascalWString& startFolder) {
    prompts.push_back(title != nullptr ? utf16ToUtf8String(title) : "<usual>");
    startFolders.push_back(utf16ToUtf8String(startFolder.view()));
    if (answers.empty() || answers.front().cancel) return result::kStopQuietly;
    assignCString(folder, answers.front().parent.c_str());
    assignCString(name, answers.front().name.c_str());
    answers.pop_front();
    return 0;
}

std::string text(const PascalWString& value) {
    return utf16ToUtf8String(value.view());
}

class OutputFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        clearPreferences(preferences);
        answers.clear();
        prompts.clear();
        startFolders.clear();
        std::filesystem::create_directories(temporary.path() + "out");
        testsupport::replaceFolder(platform::Folder::Documents, temporary.path() + "Documents/");
    }
    void TearDown() override { testsupport::replaceFolder(platform::Folder::Documents, ""); }

    // The folder answered for the original in originalFolder (the temporary folder's "originals" when
    // empty), or "<same>" for the original's folder.
    std::string resolve(const std::string& originalFolder = "") {
        FamilyPreferences* family = &preferences.wordProcessing;
        const PascalWString* folder = resolveOutputFolder(&family, original(originalFolder), scriptedChooser);
        return folder == nullptr ? "<same>" : text(*folder);
    }
    FileSpec original(const std::string& folder = "") const {
        FileSpec spec{};
        spec.name = makePascal(u"Annual report.docx");
        assignCString(spec.folder, (folder.empty() ? temporary.path() + "originals/" : folder).c_str());
        return spec;
    }

    Preferences preferences;
    testsupport::TemporaryFolder temporary;
};

TEST_F(OutputFolderTest, EachModeGivesItsFolder) {
    FamilyPreferences& family = preferences.wordProcessing;
    EXPECT_EQ(resolve(), "<same>");

    family.saveMode = kSaveInSpecificFolder;
    assignCString(family.storedParent, temporary.path().c_str());
    assignCString(family.storedName, "out");
    EXPECT_EQ(resolve(), temporary.path() + "out/");

    family.saveMode = kSaveInConvertedFilesFolder;
    EXPECT_EQ(resolve(), temporary.path() + "Documents/Vostrandimeko converted files/");

    family.saveMode = kSaveChooseWhileConverting;
    answers = {{temporary.path(), "out"}};
    EXPECT_EQ(resolve(), temporary.path() + "out/");
    EXPECT_EQ(family.saveMode, kSaveChooseWhileConverting);
    EXPECT_EQ(prompts, std::vector<std::string>{"Please select a folder for 'Annual report.docx'"})
        << "only mode 2 asks, naming the file";
}

TEST_F(OutputFolderTest, MissingStoredFolderIsAskedForEveryTimeIntoTheCurrentDestination) {
    FamilyPreferences& family = preferences.wordProcessing;
    family.saveMode = kSaveInSpecificFolder;
    assignCString(family.storedParent, temporary.path().c_str());
    assignCString(family.storedName, "gone");
    answers = {{temporary.path(), "out"}, {temporary.path(), "out"}};
    EXPECT_EQ(resolve(), temporary.path() + "out/");
    EXPECT_EQ(resolve(), temporary.path() + "out/");
    EXPECT_EQ(prompts, std::vector<std::string>(2, "The folder 'gone' is either missing or locked. Please select another folder."));
    EXPECT_EQ(text(family.storedName), "gone");
    EXPECT_EQ(text(family.currentName), "out");
}

TEST_F(OutputFolderTest, ChosenFolderThatDoesNotExistIsAskedAgainAndTheModeBecomesSpecific) {
    FamilyPreferences& family = preferences.wordProcessing;
    family.saveMode = kSaveChooseWhileConverting;
    answers = {{temporary.path(), "nowhere"}, {"/", ""}};
    EXPECT_EQ(resolve(), "/");
    ASSERT_EQ(prompts.size(), 2u);
    EXPECT_EQ(prompts[1], "The folder 'nowhere' is either missing or locked. Please select another folder.");
    EXPECT_EQ(text(family.currentDrive), "") << "the root is a folder too, never a disk";
    EXPECT_EQ(family.saveMode, kSaveInSpecificFolder);
}

// Without a display no one can be asked: a chosen folder that is not there is handed on as it stands (the
// export then saves the file in the converted-files folder and says so), and choosing while converting
// takes the converted-files folder; neither is a cancel.
TEST_F(OutputFolderTest, WithoutADisplayNoFolderIsAskedFor) {
    ASSERT_EQ(platform::windowSystem(), nullptr);
    FamilyPreferences& family = preferences.wordProcessing;
    FamilyPreferences* handle = &family;
    family.saveMode = kSaveInSpecificFolder;
    assignCString(family.storedParent, temporary.path().c_str());
    assignCString(family.storedName, "nowhere");
    const PascalWString* missing = resolveOutputFolder(&handle, original());
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(text(*missing), temporary.path() + "nowhere/");
    EXPECT_EQ(family.saveMode, kSaveInSpecificFolder);

    family.saveMode = kSaveChooseWhileConverting;
    const PascalWString* converted = resolveOutputFolder(&handle, original());
    ASSERT_NE(converted, nullptr);
    EXPECT_EQ(text(*converted), temporary.path() + "Documents/Vostrandimeko converted files/");
    EXPECT_TRUE(prompts.empty());
}

// A chosen folder stored whole, as a disk, is a folder all the same, told by its name when it has
// gone.
TEST_F(OutputFolderTest, AFolderStoredAsADiskIsToldAsAFolder) {
    FamilyPreferences& family = preferences.wordProcessing;
    family.saveMode = kSaveInSpecificFolder;
    const std::string gone = temporary.path() + "outdir/";
    assignCString(family.storedDrive, gone.c_str());
    assignCString(family.storedParent, gone.c_str());
    answers = {{temporary.path(), "out"}};
    EXPECT_EQ(resolve(), temporary.path() + "out/");
    EXPECT_EQ(prompts, std::vector<std::string>{"The folder 'outdir' is either missing or locked. Please select another folder."});
    EXPECT_EQ(text(family.currentDrive), "");
}

// A cancel fails this file with its reason, not the batch: neither the question for a file nor the one
// for a folder gone missing answers with the batch's stop.
TEST_F(OutputFolderTest, CancelledQuestionFailsTheFileWithItsReason) {
    FamilyPreferences& family = preferences.wordProcessing;
    const std::string gone = temporary.path() + "gone";
    struct Case {
        std::int16_t mode;
        std::vector<Answer> script;
    } const cases[] = {
        {kSaveChooseWhileConverting, {{"", "", true}}},
        {kSaveChooseWhileConverting, {{temporary.path(), "gone"}, {"", "", true}}},
        {kSaveInSpecificFolder, {{"", "", true}}},
    };
    for (const Case& c : cases) {
        family.saveMode = c.mode;
        assignCString(family.storedParent, temporary.path().c_str());
        assignCString(family.storedName, "gone");
        answers.assign(c.script.begin(), c.script.end());
        try {
            resolve();
            ADD_FAILURE() << "a cancelled question gave a folder";
        } catch (const CFail& failure) {
            EXPECT_EQ(failure.error, result::kErrNoFolderChosen);
            ASSERT_NE(failure.reason, nullptr);
            EXPECT_EQ(utf16ToUtf8String(*failure.reason), "no folder was chosen");
        }
    }
}

// A question opens in the folder chosen last in this run, so that a batch's files reach one folder at
// once; before that, or once that folder has gone, in the original's own folder (never on the chooser's
// list of recent files). The question for a folder gone missing opens there too.
TEST_F(OutputFolderTest, AQuestionOpensInTheLastFolderChosenElseInTheOriginalsFolder) {
    FamilyPreferences& family = preferences.wordProcessing;
    const std::string chosen = temporary.path() + "chosen/";
    const std::string elsewhere = temporary.path() + "elsewhere/";
    std::filesystem::create_directories(chosen);
    answers = {{temporary.path(), "chosen"}, {temporary.path(), "out"},    {temporary.path(), "gone"},
               {temporary.path(), "chosen"}, {temporary.path(), "gone"}, {temporary.path(), "chosen"}};
    family.saveMode = kSaveChooseWhileConverting;
    EXPECT_EQ(resolve(), chosen);
    EXPECT_EQ(resolve(elsewhere), temporary.path() + "out/");
    // The folder chosen last goes; then one chosen is not there and is asked for again.
    std::filesystem::remove_all(temporary.path() + "out");
    EXPECT_EQ(resolve(elsewhere), chosen);
    family.saveMode = kSaveChooseWhileConverting;
    EXPECT_EQ(resolve(elsewhere), chosen);

    ASSERT_EQ(startFolders.size(), 6u);
    const std::vector<std::string> expected = {chosen, elsewhere, elsewhere, chosen, chosen};
    EXPECT_EQ(std::vector<std::string>(startFolders.begin() + 1, startFolders.end()), expected)
        << "the first question opens wherever an earlier test of this run chose last";
}

// A chooser that closed because the program was told to end (SIGTERM while it waits) was answered by no
// one: the batch's stop, which leaves the file, not the file's own failure "no folder was chosen".
TEST_F(OutputFolderTest, AQuestionClosedByTheRequestToEndStopsTheBatch) {
    platform::HeadlessWindowSystem windows;
    platform::setWindowSystem(&windows);
    windows.setEndRequest([] { return true; });
    FamilyPreferences& family = preferences.wordProcessing;
    family.saveMode = kSaveChooseWhileConverting;
    for (const std::vector<Answer>& script :
         {std::vector<Answer>{{"", "", true}}, std::vector<Answer>{{temporary.path(), "gone"}, {"", "", true}}}) {
        answers.assign(script.begin(), script.end());
        try {
            resolve();
            ADD_FAILURE() << "a closed question gave a folder";
        } catch (const CFail& failure) {
            EXPECT_EQ(failure.error, result::kStopQuietly) << script.size();
            EXPECT_EQ(failure.reason, nullptr) << script.size();
        }
    }
    platform::setWindowSystem(nullptr);
}

}  // namespace
