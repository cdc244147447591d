#pragma once
// Preferences records in their file form compared and merged field by field (engine/Preferences.h's
// tables), so that two runs of the program that share one preferences file each keep what the other
// changed: a run writes only the fields it changed, over what the file holds now.
#include <cstdint>

#include "engine/Preferences.h"

using PreferenceBytes = std::uint8_t[kPreferencesBytes];

// Copies into `into` every field whose bytes differ between `changed` and `before`; answers how many.
// A family block is compared by its own fields.
int copyChangedPreferenceFields(const PreferenceBytes& before, const PreferenceBytes& changed, PreferenceBytes& into);
