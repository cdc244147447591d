#pragma once
// The preferences file of a test's own: the application-data folder in the test's temporary folder, and
// nothing known of any file before the test (a save writes the record whole until one is read).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "app/settings/PreferencesFile.h"
#include "platform/files/Folders.h"
#include "tests/support/ReplacedFolders.h"
#include "tests/support/TemporaryFolder.h"

namespace testsupport {

class PreferencesFileFixture : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::replaceFolder(platform::Folder::ApplicationData, configFolder());
        forgetKnownPreferencesFile();
    }
    void TearDown() override {
        forgetKnownPreferencesFile();
        testsupport::replaceFolder(platform::Folder::ApplicationData, "");
    }

    std::string configFolder() const { return temporary.path() + "config/"; }
    std::string preferencesPath() const { return configFolder() + "Vostrandimeko (3).ini"; }

    static Preferences defaults() {
        Preferences preferences;
        clearPreferences(preferences);
        return preferences;
    }
    // The record as the file holds it.
    static std::string encoded(const Preferences& preferences) {
        static std::uint8_t bytes[kPreferencesBytes];
        encodePreferences(preferences, bytes);
        return std::string(reinterpret_cast<const char*>(bytes), sizeof bytes);
    }

    TemporaryFolder temporary;
};

}  // namespace testsupport
