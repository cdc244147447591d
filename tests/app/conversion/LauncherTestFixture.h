#pragma once
// A launcher over scripted engines and the real exporters' table, with its windows recorded: the
// preferences cleared (no output opened after a batch), the Documents folder in the test's temporary
// folder, and a batch run over files made there. What the batch's end shows is recorded by its text
// (RecordingNotices).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/MessageWindows.h"
#include "app/conversion/ConversionLauncher.h"
#include "app/conversion/TranslatorTables.h"
#include "engine/ProgramPreferences.h"
#include "engine/translators/CTranslator.h"
#include "foundation/encoding/Utf8Codec.h"
#include "platform/files/FileName.h"
#include "platform/files/Folders.h"
#include "platform/process/Clock.h"
#include "tests/support/FileBytes.h"
#include "tests/support/RecordingProgress.h"
#include "tests/support/ReplacedFolders.h"
#include "tests/support/ScriptedEngines.h"
#include "tests/support/TemporaryFolder.h"

namespace testsupport {

// Every message and notification shown, by its text ("message: " before a message's).
class RecordingNotices : public MessageWindows {
public:
    std::int16_t showMessage(const char16_t* text, const char16_t*, std::uint32_t) override {
        notices.push_back("message: " + utf16ToUtf8String(text));
        return 0;
    }
    void showNotification(const char16_t* text, std::int16_t) override { notices.push_back(utf16ToUtf8String(text)); }
    std::vector<std::string> notices;
};

class LauncherTestFixture : public ::testing::Test {
protected:
    void SetUp() override {
        clearPreferences(gPreferences);
        gPreferences.wordProcessing.openMode = kOpenNever;
        gPreferences.spreadsheet.openMode = kOpenNever;
        testsupport::replaceFolder(platform::Folder::Documents, temporary.path() + "Documents/");
        services.exporters = &exporters;
        services.engines = &engines;
        services.progressWindows = &progress;
        services.windows = &notices;
    }
    void TearDown() override {
        clearPreferences(gPreferences);
        testsupport::replaceFolder(platform::Folder::Documents, "");
        platform::setLocalTimeForTesting(nullptr);
    }

    // Runs one batch over files made in the temporary folder, its outputs sent to the destination.
    void convert(ConversionLauncher& launcher, const std::vector<std::string>& names,
                 const OutputDestination& destination = {}) {
        CTypeArray items;
        CTypeArray wordResults;
        CTypeArray sheetResults;
        for (const std::string& name : names) {
            ASSERT_TRUE(writeBytes(temporary.file(name), "content"));
            FileSpec item;
            makeFileSpecFromPath(item, platform::fileNameFromBytes(temporary.file(name)).c_str());
            items.addFileSpec(item);
        }
        launcher.convertJob(&items, &wordResults, &sheetResults, nullptr, nullptr, {}, destination);
    }

    TemporaryFolder temporary;
    CTranslator exporters{exporterTable, TranslatorDirection::exporters};
    ScriptedEngines engines;
    RecordingProgressWindows progress;
    RecordingNotices notices;
    LauncherServices services;
};

}  // namespace testsupport
