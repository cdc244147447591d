#include "fuzz/FuzzImport.h"

#include <array>
#include <string>

#include "engine/export/CExportEngine.h"
#include "engine/export/output/OutputFolders.h"
#include "engine/import/CImportEngine.h"
#include "engine/task/CImportTask.h"
#include "engine/task/TaskDescriptor.h"
#include "engine/translators/CTranslator.h"
#include "engine/translators/TranslatorDescriptors.h"
#include "foundation/CFail.h"
#include "foundation/files/AppFolders.h"
#include "foundation/files/FileSpec.h"
#include "foundation/memory/Memory.h"
#include "foundation/text/PascalWString.h"
#include "fuzz/FuzzFolder.h"
#include "platform/files/Folders.h"
#include "tests/support/ReplacedFolders.h"

namespace fuzzimport {
namespace {

PascalWString pascal(const std::string& utf8) {
    PascalWString text{};
    assignCString(text, utf8.c_str());
    return text;
}

// The storage file written beside the input, out through the exporter of the index; its output is
// written in the fuzzing folder and left to the next run to replace.
void exportStorage(const FileSpec& storage, CImportTask& task, TranslatorFactory makeExporter,
                   std::int32_t exporterIndex) {
    std::array<TranslatorEntry, exporter::kCount + 1> exporters{};
    for (int i = 0; i < exporter::kCount; ++i) exporters[i] = {makeExporter, nullptr, &exporterDescriptors[i]};
    FileSpec output = storage;
    const ExportEngineSetup setup{nullptr, nullptr, &storage, &output, &task,   0,       exporterIndex, 1, 0,
                                  0,       1,       1,        0,       nullptr, nullptr, nullptr,       nullptr};
    CExportEngine engine(setup, exporters.data(), besideOriginalFolders());
    try {
        FileSpec* written = engine.run(static_cast<FamilyPreferences*>(nullptr));
        freeMemory(written);
    } catch (const CFail&) {
        // A storage the writer cannot carry fails the file alone, as in a batch.
    }
}

}  // namespace

void importFile(const char* name, TranslatorFactory makeImporter, TranslatorFactory makeExporter,
                std::int32_t exporterIndex) {
    static const bool folderReady = [] {
        testsupport::replaceFolder(platform::Folder::TemporaryFiles, fuzzfolder::path() + "/");
        setUpTemporaryFilesFolder();
        return true;
    }();
    (void)folderReady;
    std::array<TranslatorEntry, importer::kCount + 1> importers{};
    for (int i = 0; i < importer::kCount; ++i) importers[i] = {makeImporter, nullptr, &importerDescriptors[i]};
    CTranslator registry(importers.data(), TranslatorDirection::importers);
    TaskDescriptor request{};
    setDefaultTaskDescriptor(request);
    CImportTask task(&request);
    FileSpec input{};
    makeFileSpec(input, pascal(name), pascal(fuzzfolder::path() + "/"));
    FileSpec storage = input;
    ImportEngineSetup setup{nullptr, &registry, &input, &storage, &task, -1, nullptr, nullptr,
                            StorageHandOver::throughFile};
    CImportEngine engine(setup, importers.data());
    ImportOutcome outcome{};
    try {
        engine.run(outcome);
    } catch (const CFail&) {
        // Refused or failed: the file fails alone, as in a batch.
        return;
    }
    if (makeExporter != nullptr) exportStorage(storage, task, makeExporter, exporterIndex);
}

}  // namespace fuzzimport
