/*
 * Plays a conversion without documents: the import engine looks up the input's script by name,
 * holds records and marks the storage name, and the export engine recovers the input name from
 * that mark to find the same script. Both write what they see into the ScriptedEngines that made
 * them, which therefore has to outlive them. The record numbers kept there belong to the latest
 * import that got as far as holding records, so a file's export has to run before the next file's
 * import. The opener just records and answers as configured.
 */
#include "tests/support/ScriptedEngines.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "engine/ProgramPreferences.h"
#include "engine/task/CImportTask.h"
#include "engine/task/ProgressWindow.h"
#include "foundation/CFail.h"
#include "foundation/encoding/Utf8Codec.h"
#include "foundation/memory/Memory.h"
#include "model/records/HeldRecords.h"
#include "model/records/RecordTables.h"
#include "model/records/character/XForm.h"
#include "resources/UIStringIds.h"

namespace testsupport {

namespace {

std::string utf8(const PascalWString& text) {
    return utf16ToUtf8String(text.view());
}

// The i-th field record a file's import engine holds: an instruction no other file's names.
XField scriptedField(const std::string& fileName, int i) {
    // Starts from zeroes because the export engine compares the record byte for byte, including
    // what follows the text. File "a.doc" and index 0 give HYPERLINK "a.doc#0".
    XField field{};
    std::snprintf(field.fldData, sizeof field.fldData, "HYPERLINK \"%s#%d\"", fileName.c_str(), i);
    return field;
}

// Answers the preference's own text rather than a copy, and null for a family without one.
const char* exportChoiceOf(Family family) {
    switch (family) {
    case Family::wordProcessing:
        return gPreferences.wordProcessing.convertTo;
    case Family::spreadsheet:
        return gPreferences.spreadsheet.convertTo;
    case Family::none:
        break;
    }
    return nullptr;
}

class ScriptedImportEngine : public ImportEngine {
public:
    // The setup is copied, but its pointers still lead to the caller's objects, which must live
    // until run has finished.
    ScriptedImportEngine(ScriptedEngines& owner, const ImportEngineSetup& setup) : owner(owner), setup(setup) {
        ++owner.live;
    }
    ~ScriptedImportEngine() override { --owner.live; }

    void run(ImportOutcome& outcome) override {
        const std::string name = utf8(setup.input->name);
        owner.imported.push_back(name);
        owner.preferredImporters.push_back(setup.importerIndex);
        owner.chosenSheets.push_back(setup.chosenSheet != nullptr ? setup.chosenSheet : "");
        // The index is stored before anything below can throw, so the caller's outcome has it for
        // a stopped or failed file too.
        if (setup.resultList != nullptr) {
            setup.resultList->addFileSpec(*setup.input);
            outcome.resultIndex = setup.resultList->indexOfFileSpec(*setup.input);
        }
        if (setup.progressWindow != nullptr) {
            const UniFormatValue values[] = {setup.input->name};
            setup.progressWindow->setPhase(uistring::kReadingPhase);
            setup.progressWindow->setFileLine(uistring::kFileNameLine, values);
            // Stop is polled before any record is held, so a stopped file adds none and leaves the
            // previous file's numbers in place.
            if (setup.progressWindow->poll() == 1) throwFail(result::kStopQuietly, __LINE__, "BEngineImp");
        }
        // Counting first keeps an unscripted name from being added to the map, as operator[] alone
        // would do.
        const FileScript script = owner.scripts.count(name) != 0 ? owner.scripts[name] : FileScript{};
        // Taken before this file holds its own records, so a number above zero shows records still
        // held from earlier.
        owner.heldBeforeImport.push_back(heldRecordCount(kXFieldTable));
        owner.heldNumbers.clear();
        for (int i = 0; i < script.heldFields; ++i) {
            const XField field = scriptedField(name, i);
            owner.heldNumbers.push_back(holdRecord(kXFieldTable, &field));
        }
        // Fails after holding, so a test can see what becomes of the records of a failed import;
        // this engine does not release them.
        if (script.importFailure != 0) throwFail(script.importFailure, __LINE__, "BEngineImp");
        appendCString(setup.storage->name, ".xml");
        outcome.kindCode = script.kindCode;
        outcome.exportChoice = exportChoiceOf(script.family);
        outcome.importerIndex = script.importerIndex;
    }

private:
    ScriptedEngines& owner;
    ImportEngineSetup setup;
};

class ScriptedExportEngine : public ExportEngine {
public:
    ScriptedExportEngine(ScriptedEngines& owner, const ExportEngineSetup& setup) : owner(owner), setup(setup) {
        ++owner.live;
    }
    ~ScriptedExportEngine() override { --owner.live; }

    FileSpec* run(const char**) override {
        std::string name = utf8(setup.storage->name);
        // Relies on the import engine having added the suffix: "a.doc.xml" becomes "a.doc", the
        // key of the script. A name under four bytes would make the size wrap around.
        name.resize(name.size() - 4);  // without ".xml"
        owner.exported.push_back(name);
        owner.quietFlags.push_back(setup.quiet);
        owner.destinations.push_back(setup.destination);
        const FileScript script = owner.scripts.count(name) != 0 ? owner.scripts[name] : FileScript{};
        for (int i = 0; i < script.heldFields; ++i) {
            const XField expected = scriptedField(name, i);
            // The i-th number goes with the i-th scripted field, as the import engine held them in
            // that order.
            const auto field = heldRecord<XField>(kXFieldTable, owner.heldNumbers[static_cast<std::size_t>(i)]);
            if (std::memcmp(&field, &expected, sizeof field) == 0) ++owner.heldFieldsReadBack;
        }
        if (script.exportFailure != 0) throwFail(script.exportFailure, __LINE__, "BEngineExp");
        assignCString(setup.output->name, (name + ".rtf").c_str());
        // The answer is a block of its own, left to the caller to free; its size is that of one
        // FileSpec, which is how a file list tells its length.
        auto* block = static_cast<FileSpec*>(allocMemory(sizeof(FileSpec)));
        throwIfNull(block, __LINE__, "BEngineExp");
        *block = *setup.output;
        return block;
    }

private:
    ScriptedEngines& owner;
    ExportEngineSetup setup;
};

}  // namespace

// Answers null when memory runs out instead of throwing.
ImportEngine* ScriptedEngines::makeImportEngine(const ImportEngineSetup& setup) {
    return new (std::nothrow) ScriptedImportEngine(*this, setup);
}

ExportEngine* ScriptedEngines::makeExportEngine(const ExportEngineSetup& setup) {
    return new (std::nothrow) ScriptedExportEngine(*this, setup);
}

std::int16_t RecordingOpener::findAssociatedApplication(const char*, PascalWString& applicationName,
                                                        PascalWString& applicationFolder) {
    // Without a viewer both name arguments are left untouched.
    if (!knowsXmlViewer) return 1155;
    assignCString(applicationName, "viewer");
    assignCString(applicationFolder, "/usr/bin/");
    return 0;
}

std::int16_t RecordingOpener::openFiles(const FileSpec* fileList) {
    // A file list carries no count: the block's size divided by the size of one entry gives it, so
    // three entries give 3. The files are recorded even when a failure is answered.
    const std::int32_t files = memorySize(fileList) / static_cast<std::int32_t>(sizeof(FileSpec));
    for (std::int32_t i = 0; i < files; ++i) opened.push_back("default " + utf8(fileList[i].name));
    return openFailure;
}

std::int16_t RecordingOpener::openFilesWithApplication(const PascalWString& applicationName, const PascalWString&,
                                                       const FileSpec* fileList) {
    const std::int32_t files = memorySize(fileList) / static_cast<std::int32_t>(sizeof(FileSpec));
    for (std::int32_t i = 0; i < files; ++i) opened.push_back(utf8(applicationName) + " " + utf8(fileList[i].name));
    return openFailure;
}

std::u16string RecordingOpener::applicationDisplayName(const PascalWString& applicationName, const PascalWString&) {
    return utf8(applicationName) == "viewer" ? u"Image Viewer" : std::u16string(applicationName.view());
}

}  // namespace testsupport
