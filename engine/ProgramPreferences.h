#pragma once
// The program's one preferences record. The importers' export choices point into its families'
// "Convert to" texts, and the conversion task and the engines read it. It starts with the defaults of
// clearPreferences; the application replaces it with what its preferences file holds.
// It holds only what the user chose: a run's own choices travel with the run (engine/RunChoices.h).
#include "engine/Preferences.h"

extern Preferences gPreferences;

// The family whose "Convert to" text the importer's export choice points at; null for any other
// pointer, null included.
FamilyPreferences* familyOfExportChoice(const char* exportChoice);

