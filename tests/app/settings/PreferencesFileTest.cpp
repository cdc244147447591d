/*
 * Pins down how the preferences record goes to disk and back. Records are compared in their
 * encoded form, so a difference in any stored byte shows. The tests cover a missing file, fixed
 * byte offsets, replacement by a second save, damaged files moved aside and a folder that cannot
 * be made. The last one leaves the disk alone and checks how open modes are settled after loading.
 */
#include "app/settings/PreferencesFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "foundation/encoding/Utf8Codec.h"
#include "platform/files/FileName.h"
#include "platform/files/Folders.h"
#include "tests/app/settings/PreferencesFileFixture.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TemporaryFolder.h"

namespace {

using testsupport::readBytes;
using testsupport::writeBytes;

class PreferencesFileTest : public testsupport::PreferencesFileFixture {};

TEST_F(PreferencesFileTest, MissingFileKeepsTheDefaults) {
    Preferences preferences = defaults();
    EXPECT_EQ(readPreferencesFile(preferences).state, PreferencesFileState::missing);
    EXPECT_EQ(encoded(preferences), encoded(defaults()));
    EXPECT_STREQ(preferences.wordProcessing.convertTo, "RTF");
    EXPECT_STREQ(preferences.spreadsheet.convertTo, "CSV");
    // Reading does not settle the open mode; that is left to resolveOpenModes.
    EXPECT_EQ(preferences.wordProcessing.openMode, kOpenNotResolved);
}

TEST_F(PreferencesFileTest, SavedRecordReadsBackAndKeepsItsOffsets) {
    Preferences saved = defaults();
    saved.spreadsheet.openMode = kOpenNever;
    saved.wordProcessing.saveMode = kSaveInSpecificFolder;
    assignCString(saved.wordProcessing.storedName, "Converted");
    saved.logMode = kLogInSpecificFolder;
    // 0x8000 stands for a bit this program does not know, which must survive the round trip.
    saved.notifyFlags = kNotifyShowSummary | 0x8000;
    assignCString(saved.soundName, "done.wav");
    saved.windowWidth = 640;

    // The folder does not exist yet: saving makes it.
    ASSERT_EQ(savePreferences(saved), 0);
    const std::string file = readBytes(preferencesPath());
    // This has to stop the test on a mismatch: the substr calls below throw if an offset lies past
    // the end.
    ASSERT_EQ(file.size(), static_cast<std::size_t>(kPreferencesBytes));
    EXPECT_EQ(readBytes(preferencesPath() + ".new"), "");

    // The offsets are the file format: a change to the record must not move them.
    struct Pinned {
        std::size_t offset;
        std::string bytes;
    };
    // Numbers are stored low byte first: 640 is 0x0280, so the file holds 80 02. The two families
    // start at 24 and 4190 and share one layout, so the open mode is 1602 bytes into each. Lengths
    // are passed explicitly because the expected bytes contain zeros, at which a plain C string
    // would end.
    const Pinned pinned[] = {
        {24, std::string("RTF\0", 4)},             // word-processing "Convert to"
        {24 + 64, std::string("\1\0", 2)},        // its save mode
        {24 + 578, std::string("\x09\0C\0", 4)},  // its stored folder name: length, then UTF-16
        {4190, std::string("CSV\0", 4)},           // spreadsheet "Convert to"
        {4190 + 1602, std::string("\0\0", 2)},    // its open mode
        {24 + 1602, std::string("\xFF\xFF", 2)},  // word processing's, not resolved
        {8356, std::string("\2\0", 2)},            // log mode
        {8870, std::string("\x02\x80", 2)},        // notify flags, unknown bits kept
        {9384, std::string("\x08\0d\0", 4)},       // sound name
        {10536, std::string("\x80\x02", 2)},       // window width
    };
    for (const Pinned& field : pinned) {
        EXPECT_EQ(file.substr(field.offset, field.bytes.size()), field.bytes) << "offset " << field.offset;
    }

    Preferences read = defaults();
    EXPECT_EQ(readPreferencesFile(read).state, PreferencesFileState::read);
    EXPECT_EQ(encoded(read), encoded(saved));
}

TEST_F(PreferencesFileTest, SaveReplacesTheOldFileWhole) {
    Preferences first = defaults();
    first.dateNames = 1;
    ASSERT_EQ(savePreferences(first), 0);
    Preferences second = defaults();
    ASSERT_EQ(savePreferences(second), 0);
    Preferences read = defaults();
    // Neither the default nor a saved value, so the 0 expected below can only have come from the
    // file. No read came between the saves, so the second one had to overwrite the 1 with its own
    // 0.
    read.dateNames = 7;
    ASSERT_EQ(readPreferencesFile(read).state, PreferencesFileState::read);
    EXPECT_EQ(read.dateNames, 0);
}

TEST_F(PreferencesFileTest, DamagedFileIsSetAsideAndTheDefaultsStay) {
    // The smallest record the cases start from: all zeros apart from the two exporter names and
    // one changed setting. Each case then breaks it in a single way.
    std::string sound(kPreferencesBytes, '\0');
    std::memcpy(&sound[24], "RTF", 3);
    std::memcpy(&sound[4190], "CSV", 3);
    sound[20] = 1;  // dateNames: a read file would change it
    struct Case {
        const char* what;
        std::string bytes;
    };
    std::string longText = sound;
    // The high byte of the length at 8358: 1 * 256 + 0 = 256 units, one more than the 255 that
    // fit.
    longText[8359] = 1;  // logFolderName of 256 units, longer than a PascalWString holds
    std::string longFamilyText = sound;
    longFamilyText[24 + 1604 + 1] = 1;  // appName of 256 units
    std::string unendedName = sound;
    // Fills all 64 bytes of the field, so a search for the end would run on into the save mode
    // that follows.
    std::memset(&unendedName[4190], 'A', 64);  // "Convert to" without its 0 byte
    // The short case drops the first byte, which also shifts every field after it; the size alone
    // must be enough to refuse it.
    const Case cases[] = {
        {"one byte too many", sound + "x"},
        {"one byte short", sound.substr(1)},
        {"empty", ""},
        {"text length out of range", longText},
        {"family text length out of range", longFamilyText},
        {"8-bit text without its end", unendedName},
    };
    // The cases share one folder, so from the second on a ".damaged" file is already there and
    // must be replaced by the newest one.
    for (const Case& c : cases) {
        std::filesystem::create_directories(configFolder());
        ASSERT_TRUE(writeBytes(preferencesPath(), c.bytes)) << c.what;
        Preferences preferences = defaults();
        const PreferencesFileResult outcome = readPreferencesFile(preferences);
        EXPECT_EQ(outcome.state, PreferencesFileState::setAside) << c.what;
        EXPECT_EQ(platform::fileNameToBytes(outcome.setAsidePath), preferencesPath() + ".damaged") << c.what;
        EXPECT_EQ(readBytes(preferencesPath() + ".damaged"), c.bytes) << c.what;
        EXPECT_FALSE(std::filesystem::exists(preferencesPath())) << c.what;
        // Had the reader filled in fields before finding the damage, dateNames would now be 1 in
        // most cases.
        EXPECT_EQ(encoded(preferences), encoded(defaults())) << c.what;
    }
}

TEST_F(PreferencesFileTest, FileInPlaceOfTheFolderIsKeptAndTheSaveFails) {
    // The name of the configuration folder is taken by a file, so the save can neither make the
    // folder nor write inside it.
    ASSERT_TRUE(writeBytes(temporary.path() + "config", "not a folder"));
    EXPECT_NE(savePreferences(defaults()), 0);
    EXPECT_EQ(readBytes(temporary.path() + "config"), "not a folder");
}

}  // namespace

namespace {

TEST_F(PreferencesFileTest, OnlyUnresolvedOpenModesAreResolved) {
    // No desktop registers an application in the test's empty registry: the default application.
    const std::int16_t stored[] = {kOpenNotResolved, kOpenNever, kOpenWithDefaultApplication,
                                   kOpenWithSpecificApplication};
    const std::int16_t resolved[] = {kOpenWithDefaultApplication, kOpenNever, kOpenWithDefaultApplication,
                                     kOpenWithSpecificApplication};
    // The arrays are matched by index, and only the first pair differs. The application name must
    // stay as it was in each case, even where the mode changes.
    for (int i = 0; i < 4; ++i) {
        Preferences preferences = defaults();
        preferences.wordProcessing.openMode = stored[i];
        preferences.spreadsheet.openMode = stored[i];
        assignCString(preferences.wordProcessing.appName, "writer");
        resolveOpenModes(preferences);
        EXPECT_EQ(preferences.wordProcessing.openMode, resolved[i]) << stored[i];
        EXPECT_EQ(preferences.spreadsheet.openMode, resolved[i]) << stored[i];
        EXPECT_EQ(utf16ToUtf8String(preferences.wordProcessing.appName.view()), "writer");
    }
}

}  // namespace
