#include "engine/ProgramPreferences.h"

#include <cstring>

namespace {

Preferences defaultPreferences() {
    Preferences preferences;
    clearPreferences(preferences);
    return preferences;
}

// One "Convert to" text the run replaced: what it held and what the run set.
struct ReplacedConvertTo {
    bool replaced = false;
    char before[kConvertToBytes] = {};
    char runChoice[kConvertToBytes] = {};
};

// What the run's override replaced, to be put back before the record is saved.
struct RunOverrideMemory {
    ReplacedConvertTo documents;
    ReplacedConvertTo workbooks;
    bool logReplaced = false;
    std::int16_t logModeBefore = kNoLogFiles;
    bool summaryReplaced = false;
};

RunOverrideMemory& runOverrideMemory() {
    static RunOverrideMemory memory;
    return memory;
}

void writeConvertTo(char (&convertTo)[kConvertToBytes], const char* exporterName) {
    std::memset(convertTo, 0, sizeof convertTo);
    std::strncpy(convertTo, exporterName, sizeof convertTo - 1);
}

void replaceConvertTo(FamilyPreferences& family, const std::string& exporterName, ReplacedConvertTo& memory) {
    if (exporterName.empty()) return;
    memory.replaced = true;
    std::memcpy(memory.before, family.convertTo, sizeof memory.before);
    writeConvertTo(memory.runChoice, exporterName.c_str());
    writeConvertTo(family.convertTo, exporterName.c_str());
}

void restoreConvertTo(FamilyPreferences& family, const ReplacedConvertTo& memory) {
    if (memory.replaced && std::strncmp(family.convertTo, memory.runChoice, sizeof family.convertTo) == 0)
        std::memcpy(family.convertTo, memory.before, sizeof family.convertTo);
}

bool logModeKeepsLog(std::int16_t logMode) {
    return logMode == kLogInDefaultFolder || logMode == kLogInSpecificFolder;
}

}  // namespace

Preferences gPreferences = defaultPreferences();

FamilyPreferences* familyOfExportChoice(const char* exportChoice) {
    if (exportChoice == nullptr) return nullptr;
    if (exportChoice == gPreferences.wordProcessing.convertTo) return &gPreferences.wordProcessing;
    if (exportChoice == gPreferences.spreadsheet.convertTo) return &gPreferences.spreadsheet;
    return nullptr;
}

bool RunPreferenceOverride::setsAnything() const {
    return !documentsExporter.empty() || !workbooksExporter.empty() || keepLog || noSummary;
}

void overridePreferencesForRun(const RunPreferenceOverride& runChoices) {
    RunOverrideMemory& memory = runOverrideMemory();
    memory = {};
    replaceConvertTo(gPreferences.wordProcessing, runChoices.documentsExporter, memory.documents);
    replaceConvertTo(gPreferences.spreadsheet, runChoices.workbooksExporter, memory.workbooks);
    // A log the preferences keep already stays in its folder.
    if (runChoices.keepLog && !logModeKeepsLog(gPreferences.logMode)) {
        memory.logReplaced = true;
        memory.logModeBefore = gPreferences.logMode;
        gPreferences.logMode = kLogInDefaultFolder;
    }
    if (runChoices.noSummary && (gPreferences.notifyFlags & kNotifyShowSummary) != 0) {
        memory.summaryReplaced = true;
        gPreferences.notifyFlags = static_cast<std::uint16_t>(gPreferences.notifyFlags & ~kNotifyShowSummary);
    }
}

Preferences preferencesWithoutRunOverride(const Preferences& record) {
    const RunOverrideMemory& memory = runOverrideMemory();
    Preferences kept;
    copyPreferences(kept, record);
    restoreConvertTo(kept.wordProcessing, memory.documents);
    restoreConvertTo(kept.spreadsheet, memory.workbooks);
    if (memory.logReplaced && kept.logMode == kLogInDefaultFolder) kept.logMode = memory.logModeBefore;
    if (memory.summaryReplaced && (kept.notifyFlags & kNotifyShowSummary) == 0)
        kept.notifyFlags = static_cast<std::uint16_t>(kept.notifyFlags | kNotifyShowSummary);
    return kept;
}

void forgetRunOverride() {
    runOverrideMemory() = {};
}
