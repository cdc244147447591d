#pragma once
// The program's one preferences record. The importers' export choices point into its families'
// "Convert to" texts, and the conversion task and the engines read it. It starts with the defaults of
// clearPreferences; the application replaces it with what its preferences file holds.
//
// A start may set some of it for its own run (the command line's output format, log and summary): the
// record then holds the run's choices, and the record kept in the file holds what the user chose.
#include <string>

#include "engine/Preferences.h"

extern Preferences gPreferences;

// The family whose "Convert to" text the importer's export choice points at; null for any other
// pointer, null included.
FamilyPreferences* familyOfExportChoice(const char* exportChoice);

// What one run sets over the preferences, never to be saved.
struct RunPreferenceOverride {
    std::string documentsExporter;  // the exporter's name ("RTF"); empty keeps the preference
    std::string workbooksExporter;
    bool keepLog = false;    // a log for this run, in the preferences' log folder or the default one
    bool noSummary = false;  // no summary after this run's batch

    bool setsAnything() const;
};

// Sets the run's choices in gPreferences and remembers what they replaced. Called once a start has read
// its preferences file; a later call replaces the earlier override.
void overridePreferencesForRun(const RunPreferenceOverride& runChoices);
// The record as the preferences file keeps it: each field the run's override set and that still holds
// the run's choice gets back what it held before. Without an override, the record as it is.
Preferences preferencesWithoutRunOverride(const Preferences& record);
// Forgets the override (a new run).
void forgetRunOverride();
