#pragma once
// A test of importers through the import engine: the importer table made by the test's factory (the
// importers it does not make refuse every file), the temporary-files folder in a folder of the test's own,
// and a task whose questions a scripted asker answers. runImport runs the engine on one file.
#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "engine/import/CImportEngine.h"
#include "engine/task/CImportTask.h"
#include "engine/translators/CTranslator.h"
#include "foundation/files/AppFolders.h"
#include "platform/files/Folders.h"
#include "tests/engine/EngineTestSupport.h"
#include "tests/support/ReplacedFolders.h"
#include "tests/support/ScriptedAsker.h"
#include "tests/support/TemporaryFolder.h"

namespace enginetest {

class RealImportersTest : public ::testing::Test {
protected:
    explicit RealImportersTest(TranslatorFactory makeImporter)
        : importers(importerTable(makeImporter)), registry(importers.data(), TranslatorDirection::importers) {
        testsupport::replaceFolder(platform::Folder::TemporaryFiles, cache.path());
        setUpTemporaryFilesFolder();
        setDefaultTaskDescriptor(request);
        request.asker = &asker;
        task = std::make_unique<CImportTask>(&request);
    }
    ~RealImportersTest() override {
        testsupport::replaceFolder(platform::Folder::TemporaryFiles, "");
        setUpTemporaryFilesFolder();
    }

    // Runs the import engine on the input, into the storage file that storageSpec names; raises what the engine raises.
    void runImport(FileSpec& input, FileSpec& storageSpec) {
        ImportEngineSetup setup{window, &registry, &input, &storageSpec, task.get(), -1, nullptr, nullptr,
                                StorageHandOver::throughFile, chosenSheet};
        CImportEngine engine(setup, importers.data());
        ImportOutcome outcome{};
        engine.run(outcome);
    }

    testsupport::TemporaryFolder folder;
    testsupport::TemporaryFolder cache;
    std::array<TranslatorEntry, importer::kCount + 1> importers;
    CTranslator registry;
    testsupport::ScriptedAsker asker;
    TaskDescriptor request{};
    std::unique_ptr<CImportTask> task;
    ProgressWindow* window = nullptr;  // the engine's progress window, or none
    const char* chosenSheet = nullptr;  // the one sheet of a workbook to convert, or none: every sheet
};

}  // namespace enginetest
