// Two runs of the program share one preferences file: each writes only what it changed, and a running
// one takes in what the other saved, keeping its own changes that it has not saved yet.
#include "app/settings/PreferencesFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "platform/files/Folders.h"
#include "tests/app/settings/PreferencesFileFixture.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TemporaryFolder.h"

namespace {

class SharedPreferencesFileTest : public testsupport::PreferencesFileFixture {
protected:
    void SetUp() override {
        std::filesystem::create_directories(configFolder());
        PreferencesFileFixture::SetUp();
    }

    static void setConvertTo(Preferences& preferences, const char* exporter) {
        std::memset(preferences.wordProcessing.convertTo, 0, sizeof preferences.wordProcessing.convertTo);
        std::strcpy(preferences.wordProcessing.convertTo, exporter);
    }

    // What the file holds, decoded.
    Preferences onDisk() const {
        Preferences read = defaults();
        const std::string bytes = testsupport::readBytes(preferencesPath());
        EXPECT_EQ(decodePreferences(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                    static_cast<std::int32_t>(bytes.size()), read), 0);
        return read;
    }
    // Another run's save, written straight to the file.
    void anotherRunSaves(const Preferences& preferences) const {
        ASSERT_TRUE(testsupport::writeBytes(preferencesPath(), encoded(preferences)));
    }

    // This run: it read the file holding `first`.
    Preferences runThatRead(const Preferences& first) {
        anotherRunSaves(first);
        Preferences run = defaults();
        EXPECT_EQ(readPreferencesFile(run).state, PreferencesFileState::read);
        return run;
    }
};

TEST_F(SharedPreferencesFileTest, ARunThatChangedNothingLeavesAnotherRunsSaveAsItIs) {
    Preferences run = runThatRead(defaults());
    Preferences other = defaults();
    setConvertTo(other, "Text");
    anotherRunSaves(other);
    const std::string saved = testsupport::readBytes(preferencesPath());

    ASSERT_EQ(savePreferences(run), 0);
    EXPECT_EQ(testsupport::readBytes(preferencesPath()), saved) << "the stale record was written back";
}

TEST_F(SharedPreferencesFileTest, ARunWritesOnlyWhatItChangedOverTheOtherRunsSave) {
    Preferences run = runThatRead(defaults());
    Preferences other = defaults();
    setConvertTo(other, "Text");
    other.spreadsheet.openMode = kOpenNever;
    anotherRunSaves(other);

    run.windowWidth = 640;
    run.dumpParamBlocks = 1;
    ASSERT_EQ(savePreferences(run), 0);
    const Preferences merged = onDisk();
    EXPECT_STREQ(merged.wordProcessing.convertTo, "Text");
    EXPECT_EQ(merged.spreadsheet.openMode, kOpenNever);
    EXPECT_EQ(merged.windowWidth, 640);
    EXPECT_EQ(merged.dumpParamBlocks, 1);

    // Saved again after more of its own changes, the run still keeps the other's choices.
    run.windowWidth = 700;
    ASSERT_EQ(savePreferences(run), 0);
    EXPECT_STREQ(onDisk().wordProcessing.convertTo, "Text");
    EXPECT_EQ(onDisk().windowWidth, 700);
    EXPECT_EQ(onDisk().dumpParamBlocks, 1);
}

TEST_F(SharedPreferencesFileTest, ARunningProgramTakesInAnotherRunsSaveButKeepsItsOwnUnsavedChanges) {
    Preferences run = runThatRead(defaults());
    EXPECT_FALSE(followPreferencesFile(run)) << "nothing changed on disk";

    run.dumpParamBlocks = 1;  // this run's own, not saved yet
    Preferences other = defaults();
    setConvertTo(other, "Text");
    other.dumpParamBlocks = 0;
    other.showIntermediateXml = 1;
    anotherRunSaves(other);

    EXPECT_TRUE(followPreferencesFile(run));
    EXPECT_STREQ(run.wordProcessing.convertTo, "Text");
    EXPECT_EQ(run.showIntermediateXml, 1);
    EXPECT_EQ(run.dumpParamBlocks, 1) << "this run's unsaved change was lost";
    EXPECT_FALSE(followPreferencesFile(run)) << "the same save taken in twice";

    ASSERT_EQ(savePreferences(run), 0);
    EXPECT_EQ(onDisk().dumpParamBlocks, 1);
    EXPECT_STREQ(onDisk().wordProcessing.convertTo, "Text");
}

TEST_F(SharedPreferencesFileTest, WhatAnotherRunSavedBeforeThisRunsSaveIsTakenInAfterIt) {
    Preferences run = runThatRead(defaults());
    Preferences other = defaults();
    setConvertTo(other, "Text");
    anotherRunSaves(other);
    run.windowWidth = 640;
    ASSERT_EQ(savePreferences(run), 0);

    EXPECT_TRUE(followPreferencesFile(run));
    EXPECT_STREQ(run.wordProcessing.convertTo, "Text");
    EXPECT_EQ(run.windowWidth, 640);
    ASSERT_EQ(savePreferences(run), 0);
    EXPECT_STREQ(onDisk().wordProcessing.convertTo, "Text");
}

// Two programs that save at once, many times over, each its own setting: every save succeeds, the file is
// always one whole record, both programs' last choices are in it, and no temporary file is left.
TEST_F(SharedPreferencesFileTest, TwoProgramsSavingAtOnceKeepBothTheirChanges) {
    anotherRunSaves(defaults());
    constexpr int kSaves = 150;
    // Each program: what it reads at its start, then its own setting changed and saved again and again.
    const auto saveMany = [](std::int16_t Preferences::*setting) {
        forgetKnownPreferencesFile();
        Preferences run = defaults();
        if (readPreferencesFile(run).state != PreferencesFileState::read) return 1;
        for (int save = 1; save <= kSaves; ++save) {
            run.*setting = static_cast<std::int16_t>(save);
            if (savePreferences(run) != 0) return 2;
        }
        return 0;
    };
    std::vector<pid_t> programs;
    for (std::int16_t Preferences::*setting : {&Preferences::windowLeft, &Preferences::windowTop}) {
        const pid_t child = ::fork();
        ASSERT_NE(child, -1);
        if (child == 0) ::_exit(saveMany(setting));
        programs.push_back(child);
    }
    // Meanwhile the file is never half a record.
    for (int look = 0; look < 200; ++look) {
        EXPECT_EQ(testsupport::readBytes(preferencesPath()).size(), static_cast<std::size_t>(kPreferencesBytes));
    }
    for (const pid_t program : programs) {
        int status = -1;
        ASSERT_EQ(::waitpid(program, &status, 0), program);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    }
    const Preferences merged = onDisk();
    EXPECT_EQ(merged.windowLeft, kSaves);
    EXPECT_EQ(merged.windowTop, kSaves);
    for (const auto& entry : std::filesystem::directory_iterator(configFolder()))
        EXPECT_EQ(entry.path().filename(), "Vostrandimeko (3).ini");
}

TEST_F(SharedPreferencesFileTest, AMissingOrDamagedFileIsWrittenWhole) {
    Preferences run = runThatRead(defaults());
    run.windowWidth = 640;
    std::filesystem::remove(preferencesPath());
    ASSERT_EQ(savePreferences(run), 0);
    EXPECT_EQ(testsupport::readBytes(preferencesPath()), encoded(run));

    ASSERT_TRUE(testsupport::writeBytes(preferencesPath(), "too short"));
    EXPECT_FALSE(followPreferencesFile(run)) << "a damaged file is not taken in";
    ASSERT_EQ(savePreferences(run), 0);
    EXPECT_EQ(testsupport::readBytes(preferencesPath()), encoded(run));
}

}  // namespace
