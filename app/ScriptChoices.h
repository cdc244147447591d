#pragma once
// The command line's options for scripts (app/CommandLine.h reads them, app/CommandLineOptions.h holds
// their rows).
#include <string>

#include "engine/export/output/OutputDestination.h"

// What a run does where an output's name is taken already (--if-exists): the engine's rule
// (OutputDestination.h): number, replace, skip or update.
using IfExists = ExistingOutput;

// The options for scripts: where outputs go, what to do with outputs already there, what is told and
// where. Every field empty or off when the option is not given.
struct ScriptChoices {
    std::string outputFolder;  // --outdir DIR, as typed
    std::string outputFile;    // -o FILE / --output FILE, as typed; "-" is standard output
    IfExists ifExists = IfExists::number;
    bool ifExistsGiven = false;  // --if-exists was given (-o FILE replaces unless it was)
    bool quiet = false;          // -q / --quiet
    bool summary = false;        // --summary
    std::string reportFile;      // --report FILE, as typed
    std::string sheet;           // --sheet NAME-OR-NUMBER
    bool open = false;           // --open
    // Whether the run needs each file's fate for itself: its destination, a skip, a report line.
    bool decidesEachFile() const;
};
