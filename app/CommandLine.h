#pragma once
// The command line: every argument names a file or folder to convert, except the options and the two
// registration switches, which are recognised only as whole arguments (a path that contains "/install"
// is a path) and only alone.
#include <string>
#include <vector>

#include "engine/RunChoices.h"
#include "engine/export/output/OutputDestination.h"

class ConversionLauncher;

enum class RegistrationSwitch { none, install, remove };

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

// What the command line asks for. Options begin with "-" (the options for scripts, ScriptChoices, follow
// the same rules): "--help" and "-h" ask for the usage; "--to
// FORMAT" (or "-t FORMAT", or "--to=FORMAT"), "--log" and "--no-summary" set the output format, the log
// and the summary for this run, over the preferences, and "--jobs N" (or "-j N", or "--jobs=N") how many
// files convert at once (app/CommandLineFormats.h shares the formats out
// among the families); they need files to convert. These are options wherever they come before "--",
// whatever is on disk. Any other argument that begins with "-" is a file when such a file exists, and
// otherwise an unknown option. After "--" every argument is a file. "/install" and "/remove" are commands of their own: alone
// they are the registration switch, beside any other argument a usage error. An empty argument names
// nothing (an unset variable in a script's `vostrandimeko "$f"`): it is a usage error, never the working
// folder.
struct CommandLineRequest {
    enum class Kind { files, help, unknownOption, registration, usageError };
    Kind kind = Kind::files;
    std::vector<std::string> files;  // the arguments to convert, "--" left out
    std::string unknownOption;
    RegistrationSwitch registration = RegistrationSwitch::none;
    std::string problem;  // for a usage error: what is wrong, as the line before the usage says it
    RunChoices runChoices;  // what the options set for this run
    // "--jobs N" ("-j N", "--jobs=N"): how many files convert at once (app/jobs/JobCount.h); 0 when the
    // option is not given and the run chooses.
    int jobs = 0;
    // The options that set the run's output, log and summary, as typed. The workers of a run of several
    // jobs do not read them: they take the choices parsed here (app/jobs/JobChoices.h).
    std::vector<std::string> runOptionArguments;
    ScriptChoices script;
    // The argument "-" (before "--"): standard input is one of the files, at this place of `files`; -1
    // for none.
    int standardInputAt = -1;
    // Any option of the command line was given ("--" alone is none): such a start is a script's.
    bool anyOption = false;
};

// workingFolder: against which relative paths are looked up (ending in the separator).
CommandLineRequest readCommandLine(const std::vector<std::string>& arguments, const std::string& workingFolder);

// Converts the files and folders the arguments name (relative paths from the working folder) in one
// batch. Answers the number of arguments that could not be taken as a path (too long to name a file);
// they are reported on the way and count as failed.
// shownNames: optional, for each argument the name it is shown by when not the argument itself (standard
// input, spooled under a name of the program's), an empty one for the argument's own.
int convertCommandLineFiles(const std::vector<std::string>& arguments, ConversionLauncher& launcher,
                            const std::vector<std::u16string>* shownNames = nullptr);
