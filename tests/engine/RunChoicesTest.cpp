// A run's own choices (the command line's options) are read over the preferences where formats, logs
// and summaries are chosen, and never reach the record the preferences file keeps.
#include "engine/RunChoices.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/ProgramPreferences.h"

namespace {

class RunChoicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        copyPreferences(saved, gPreferences);
        clearPreferences(gPreferences);
        gPreferences.notifyFlags = kNotifyShowSummary | kNotifyPlaySound;
    }
    void TearDown() override { copyPreferences(gPreferences, saved); }

    static std::string bytesOf(const Preferences& preferences) {
        static std::uint8_t bytes[kPreferencesBytes];
        encodePreferences(preferences, bytes);
        return std::string(reinterpret_cast<const char*>(bytes), sizeof bytes);
    }
    Preferences saved{};
};

TEST_F(RunChoicesTest, TheRunSeesItsChoicesAndTheRecordStaysTheUsers) {
    const std::string before = bytesOf(gPreferences);
    const RunChoices run{"Text", "Unicode", true, true};
    Preferences view{};
    preferencesForRun(view, gPreferences, &run);
    EXPECT_STREQ(view.wordProcessing.convertTo, "Text");
    EXPECT_STREQ(view.spreadsheet.convertTo, "Unicode");
    EXPECT_EQ(view.logMode, kLogInDefaultFolder);
    EXPECT_EQ(view.notifyFlags, kNotifyPlaySound);
    EXPECT_EQ(bytesOf(gPreferences), before) << "the run's choices reached the user's record";

    // Without choices of its own, the run sees the record as it is.
    preferencesForRun(view, gPreferences, nullptr);
    EXPECT_EQ(bytesOf(view), before);
}

TEST_F(RunChoicesTest, ALogThePreferencesKeepStaysInItsFolder) {
    gPreferences.logMode = kLogInSpecificFolder;
    const RunChoices run{"", "", true, false};
    Preferences view{};
    preferencesForRun(view, gPreferences, &run);
    EXPECT_EQ(view.logMode, kLogInSpecificFolder);
    EXPECT_STREQ(view.wordProcessing.convertTo, "RTF") << "a family the run chose nothing for keeps its format";
}

// Each family's choice is its own: the importer's export choice names the family by pointing at its
// "Convert to" text, and only that family's run choice replaces it.
TEST_F(RunChoicesTest, TheWriterIsTheRunsChoiceForTheFamilyOnly) {
    const char* documents = gPreferences.wordProcessing.convertTo;
    const char* workbooks = gPreferences.spreadsheet.convertTo;
    const RunChoices documentsOnly{"Text", "", false, false};
    EXPECT_STREQ(exporterNameForRun(documents, &documentsOnly), "Text");
    EXPECT_EQ(exporterNameForRun(workbooks, &documentsOnly), workbooks);
    EXPECT_EQ(exporterNameForRun(documents, nullptr), documents);
    const char other[] = "RTF";
    EXPECT_EQ(exporterNameForRun(other, &documentsOnly), other) << "a text outside the record is no family's";
    EXPECT_EQ(exporterNameForRun(nullptr, &documentsOnly), nullptr);
}

}  // namespace
