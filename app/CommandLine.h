#pragma once
// The command line: every argument names a file or folder to convert, except the options and the two
// registration switches, which are recognised only as whole arguments (a path that contains "/install"
// is a path) and only alone.
#include <string>
#include <vector>

#include "app/ScriptChoices.h"
#include "engine/RunChoices.h"
#include "engine/export/output/OutputDestination.h"
#include "platform/files/FolderHandle.h"

class ConversionLauncher;

enum class RegistrationSwitch { none, install, remove };

// What the command line asks for. The options (app/CommandLineOptions.h) are read as GNU programs read
// theirs, by getopt_long: short ones bundle ("-qj2" is "-q -j 2") and take their value attached or as
// the next argument ("-o-", "-o -"); long ones take it after "=" or as the next argument, and may be
// shortened to any start that no other long name shares ("--outd=x"). Options may come before or after
// the files. Every other argument is a file or folder to convert, in the order given; "-" alone is
// standard input. An argument that begins with "-" is an option wherever it stands before "--", whatever
// is on disk: a file named like an option is reached as "./-x" or after "--", after which every argument
// is a file. An option given twice with two values is refused, since which one was meant is unknown;
// alike, it is taken once. "--to" may be given several times: each one takes its share of the families
// (app/CommandLineFormats.h).
//
// "--help" and "--version" ask for the usage and the version, and "/install" and "/remove" (whole
// arguments) for the registration switch: each only alone on the line, beside anything else a usage
// error. An empty argument names nothing (an unset variable in a script's `vostrandimeko "$f"`): it is a
// usage error, never the working folder. The options that set the run ("--to", "--jobs", the options for
// scripts) need files to convert.
struct CommandLineRequest {
    enum class Kind { files, help, version, registration, usageError };
    Kind kind = Kind::files;
    std::vector<std::string> files;  // the arguments to convert, "--" left out
    RegistrationSwitch registration = RegistrationSwitch::none;
    // For a usage error: what is wrong, as the line before the usage says it; the first thing wrong,
    // from the left, when the options are read, else what the options cannot ask for together.
    std::string problem;
    RunChoices runChoices;  // what the options set for this run
    // "--jobs N" ("-j N", "--jobs=N"): how many files convert at once (app/jobs/JobCount.h); 0 when the
    // option is not given and the run chooses.
    int jobs = 0;
    ScriptChoices script;
    // The argument "-" (before "--"): standard input is one of the files, at this place of `files`; -1
    // for none.
    int standardInputAt = -1;
    // Any option of the command line was given ("--" alone is none): such a start is a script's.
    bool anyOption = false;
};

// arguments: the command line after the program's name. Nothing on disk changes how they are read.
CommandLineRequest readCommandLine(const std::vector<std::string>& arguments);

// Converts the files and folders the arguments name (relative paths from the working folder) in one
// batch. Answers the number of arguments that could not be taken as a path (too long to name a file);
// they are reported on the way and count as failed.
// shownNames: optional, for each argument the name it is shown by when not the argument itself (standard
// input, spooled under a name of the program's), an empty one for the argument's own. destination: where
// the batch's outputs go (OutputDestination.h); by default beside each input, or where the preferences
// put it. heldFolder: for one argument a walk found, the folder the walk found it in, held (JobFiles.h): the
// file is reached through that folder, never through its path again.
int convertCommandLineFiles(const std::vector<std::string>& arguments, ConversionLauncher& launcher,
                            const std::vector<std::u16string>* shownNames = nullptr,
                            const OutputDestination& destination = {},
                            const platform::FolderHandle* heldFolder = nullptr);
