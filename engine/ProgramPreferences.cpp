/*
 * Holds the program's one preferences record, filled with the defaults during static
 * initialization, and maps an export choice back to its family.
 */
#include "engine/ProgramPreferences.h"

namespace {

Preferences defaultPreferences() {
    Preferences preferences;
    clearPreferences(preferences);
    return preferences;
}

}  // namespace

Preferences gPreferences = defaultPreferences();

FamilyPreferences* familyOfExportChoice(const char* exportChoice) {
    if (exportChoice == nullptr) return nullptr;
    // Compares addresses, not characters: another string that also reads "RTF" matches neither
    // family.
    if (exportChoice == gPreferences.wordProcessing.convertTo) return &gPreferences.wordProcessing;
    if (exportChoice == gPreferences.spreadsheet.convertTo) return &gPreferences.spreadsheet;
    return nullptr;
}
