/*
 * Lays one run's choices over the user's preferences without changing the saved record. A caller
 * asks for a single exporter name, by family or by export choice, or takes a whole adjusted copy;
 * without a run, or with an empty choice, the preference stands.
 */
#include "engine/RunChoices.h"

#include <cstring>

#include "engine/ProgramPreferences.h"

namespace {

void writeConvertTo(char (&convertTo)[kConvertToBytes], const std::string& exporterName) {
    if (exporterName.empty()) return;
    std::memset(convertTo, 0, sizeof convertTo);
    std::strncpy(convertTo, exporterName.c_str(), sizeof convertTo - 1);
}

bool logModeKeepsLog(std::int16_t logMode) {
    return logMode == kLogInDefaultFolder || logMode == kLogInSpecificFolder;
}

}  // namespace

bool RunChoices::setsAnything() const {
    return !documentsExporter.empty() || !workbooksExporter.empty() || keepLog || noSummary || showSummary;
}

const char* familyExporterForRun(const Preferences& record, const FamilyPreferences& family, const RunChoices* run) {
    if (run != nullptr) {
        // The family is recognised by its address inside record, so a copy of a family matches
        // neither test below and answers its own convertTo.
        const std::string& chosen = &family == &record.spreadsheet ? run->workbooksExporter : run->documentsExporter;
        if (!chosen.empty() && (&family == &record.wordProcessing || &family == &record.spreadsheet)) return chosen.c_str();
    }
    return family.convertTo;
}

const char* exporterNameForRun(const char* exportChoice, const RunChoices* run) {
    const FamilyPreferences* family = familyOfExportChoice(exportChoice);
    // A choice that points at neither family's text passes through unchanged, even when the run
    // names exporters.
    return family != nullptr ? familyExporterForRun(gPreferences, *family, run) : exportChoice;
}

void preferencesForRun(Preferences& view, const Preferences& record, const RunChoices* run) {
    copyPreferences(view, record);
    if (run == nullptr) return;
    writeConvertTo(view.wordProcessing.convertTo, run->documentsExporter);
    writeConvertTo(view.spreadsheet.convertTo, run->workbooksExporter);
    // A log the preferences keep already stays in its folder.
    if (run->keepLog && !logModeKeepsLog(view.logMode)) view.logMode = kLogInDefaultFolder;
    if (run->showSummary) view.notifyFlags = static_cast<std::uint16_t>(view.notifyFlags | kNotifyShowSummary);
    // Applied last, so noSummary wins when both are set; the mask leaves the other flags alone.
    if (run->noSummary) view.notifyFlags = static_cast<std::uint16_t>(view.notifyFlags & ~kNotifyShowSummary);
}
