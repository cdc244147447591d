// A start's own choices over the preferences: set in the record the run reads, taken back from the record
// the preferences file keeps, and a choice made after them (in the preferences window) kept.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/ProgramPreferences.h"

namespace {

class RunPreferenceOverrideTest : public ::testing::Test {
protected:
    void SetUp() override {
        copyPreferences(saved, gPreferences);
        clearPreferences(gPreferences);
        gPreferences.notifyFlags = kNotifyShowSummary | kNotifyPlaySound;
    }
    void TearDown() override {
        forgetRunOverride();
        copyPreferences(gPreferences, saved);
    }
    Preferences saved{};
};

TEST_F(RunPreferenceOverrideTest, TheRunReadsItsChoicesAndTheFileKeepsTheUsers) {
    overridePreferencesForRun({"Text", "Unicode", true, true});
    EXPECT_STREQ(gPreferences.wordProcessing.convertTo, "Text");
    EXPECT_STREQ(gPreferences.spreadsheet.convertTo, "Unicode");
    EXPECT_EQ(gPreferences.logMode, kLogInDefaultFolder);
    EXPECT_EQ(gPreferences.notifyFlags, kNotifyPlaySound);

    const Preferences kept = preferencesWithoutRunOverride(gPreferences);
    EXPECT_STREQ(kept.wordProcessing.convertTo, "RTF");
    EXPECT_STREQ(kept.spreadsheet.convertTo, "CSV");
    EXPECT_EQ(kept.logMode, kNoLogFiles);
    EXPECT_EQ(kept.notifyFlags, kNotifyShowSummary | kNotifyPlaySound);
    // What the run did not set is kept as the run left it.
    gPreferences.noAskManyFiles = 1;
    EXPECT_EQ(preferencesWithoutRunOverride(gPreferences).noAskManyFiles, 1);
}

TEST_F(RunPreferenceOverrideTest, AChoiceMadeAfterTheOverrideIsKept) {
    overridePreferencesForRun({"Text", "", true, false});
    std::strcpy(gPreferences.wordProcessing.convertTo, "Unicode");
    gPreferences.logMode = kLogInSpecificFolder;
    const Preferences kept = preferencesWithoutRunOverride(gPreferences);
    EXPECT_STREQ(kept.wordProcessing.convertTo, "Unicode");
    EXPECT_EQ(kept.logMode, kLogInSpecificFolder);
}

TEST_F(RunPreferenceOverrideTest, WhatThePreferencesAlreadyHoldIsNotTakenBack) {
    gPreferences.logMode = kLogInSpecificFolder;
    gPreferences.notifyFlags = 0;
    overridePreferencesForRun({"", "", true, true});
    EXPECT_EQ(gPreferences.logMode, kLogInSpecificFolder);
    gPreferences.notifyFlags = kNotifyShowSummary;  // turned on after the override
    const Preferences kept = preferencesWithoutRunOverride(gPreferences);
    EXPECT_EQ(kept.logMode, kLogInSpecificFolder);
    EXPECT_EQ(kept.notifyFlags, kNotifyShowSummary);
}

}  // namespace
