#pragma once
// What one run chooses for itself over the user's preferences: the command line's output formats, log
// and summary. The choices travel with the run (the launcher's services, the batch's request) to where
// formats, logs and summaries are chosen; the preferences record holds only what the user saved, so a
// run's choices are never saved and there is nothing to take back before a save.
#include <string>

#include "engine/Preferences.h"

struct RunChoices {
    std::string documentsExporter;  // the exporter's name ("RTF"); empty keeps the preference
    std::string workbooksExporter;
    bool keepLog = false;    // a log for this run, in the preferences' log folder or the default one
    bool noSummary = false;  // no summary after this run's batch
    bool showSummary = false;  // the summary after this run's batch, whatever the preferences say

    bool setsAnything() const;
};

// The name of the exporter a family of the record converts to in this run: the run's choice for it, else
// its "Convert to" text. run may be null.
const char* familyExporterForRun(const Preferences& record, const FamilyPreferences& family, const RunChoices* run);

// The name of the exporter a file converts to in this run: the run's choice for the family whose
// "Convert to" text exportChoice is (engine/ProgramPreferences.h), else that text itself. run may be null;
// exportChoice may be null (answered as it is).
const char* exporterNameForRun(const char* exportChoice, const RunChoices* run);

// The preferences as the run sees them: a copy of the record with the run's choices over it. run may be
// null (the record as it is).
void preferencesForRun(Preferences& view, const Preferences& record, const RunChoices* run);
