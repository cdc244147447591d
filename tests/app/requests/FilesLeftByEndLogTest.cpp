// A batch that stops because the program is told to end names, in its log after its own lines, the files
// later starts handed over that wait behind it and will not be converted.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/FailureReport.h"
#include "app/conversion/ConversionLauncher.h"
#include "app/conversion/TranslatorTables.h"
#include "app/windows/WindowLayer.h"
#include "engine/ProgramPreferences.h"
#include "engine/translators/CTranslator.h"
#include "platform/files/FileName.h"
#include "tests/app/conversion/StopDuringBatch.h"
#include "tests/app/requests/HeadlessWindowsInUse.h"

namespace {

TEST(FilesLeftByEndLog, AStoppedBatchsLogNamesTheHandedOverFilesLeftAfterItsOwnLines) {
    testsupport::HeadlessWindowsInUse system;
    testsupport::TemporaryFolder folder;
    std::filesystem::create_directories(folder.file("logs"));
    clearPreferences(gPreferences);
    gPreferences.wordProcessing.openMode = kOpenNever;
    gPreferences.logMode = kLogInSpecificFolder;
    gPreferences.logFolderName = makePascal(u"logs");
    gPreferences.logFolderParent = makePascal(platform::fileNameFromBytes(folder.path()));
    CTranslator importers(importerTable, TranslatorDirection::importers);
    CTranslator exporters(exporterTable, TranslatorDirection::exporters);
    WindowLayer windows;
    setReportWindows(&windows);
    LauncherServices services = testsupport::windowLauncherServices(importers, exporters, windows);
    services.filesLeftByEnd = [] {
        return std::vector<std::u16string>{u"'/elsewhere/waiting.docx' was handed over by another start and is left unconverted."};
    };
    ConversionLauncher launcher(services);
    CTypeArray items;
    CTypeArray wordResults;
    CTypeArray sheetResults;
    for (const char* name : {"first.xml", "second.xml", "third.xml"}) {
        ASSERT_TRUE(testsupport::writeBytes(folder.file(name), testsupport::kSmallDocument));
        FileSpec item;
        makeFileSpecFromPath(item, platform::fileNameFromBytes(folder.file(name)).c_str());
        items.addFileSpec(item);
    }
    testsupport::StopOnSecondFile observer;
    observer.onDialog = [&](platform::Dialog* dialog, const std::string&) { system.postClick(dialog, 6102); };
    system.setObserver(&observer);
    launcher.convertJob(&items, &wordResults, &sheetResults);
    system.setObserver(nullptr);
    setReportWindows(nullptr);
    clearPreferences(gPreferences);

    ASSERT_TRUE(observer.stopClicked);
    const std::string log = testsupport::logsText(folder.file("logs"));
    const std::size_t ownLine = log.find("# The file 'third.xml' was not converted: the batch was stopped.\r\n");
    const std::size_t waiting = log.find("# '/elsewhere/waiting.docx' was handed over by another start and is left unconverted.\r\n");
    ASSERT_NE(waiting, std::string::npos) << log;
    EXPECT_LT(ownLine, waiting) << log;
}

}  // namespace
