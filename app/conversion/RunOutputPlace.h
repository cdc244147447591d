#pragma once
// Where a command-line run puts its outputs, when the run rather than the preferences' "Save files in"
// decides it, so that its summary names the place they really went: the folder of --outdir DIR; the
// folder of -o FILE (the output may take a numbered name there, never another folder); standard output
// for -o - and for standard input converted alone without -o. Any other run's outputs go where the
// preferences send them (one sheet of a workbook too), and the summary says so as it always does.
#include <string>

#include "foundation/text/PascalWString.h"

struct ScriptChoices;

struct RunOutputPlace {
    enum class Kind { asPreferred, folder, standardOutput };
    Kind kind = Kind::asPreferred;
    PascalWString folder{};  // with Kind::folder: its whole path, ending in '/'
};

// script: the run's options for scripts; standardInputAlone: standard input is the run's only file;
// workingFolder: what relative paths are joined to (ending in '/').
RunOutputPlace runOutputPlace(const ScriptChoices& script, bool standardInputAlone, const std::string& workingFolder);
