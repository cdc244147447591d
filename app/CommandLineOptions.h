#pragma once
// The command line's options, one row each: its long name, its short letter, whether it takes a value,
// how the value is read and what it sets. app/CommandLine.cpp hands the table to getopt_long, so every
// option is read by the same rules (bundled letters, attached values, "--name=value", abbreviations);
// tests/app/ProgramDocumentationTest.cpp holds the usage, the manual page, the README and the bash
// completion to it, so a row added here names every text that still lacks it.
//
// "-" (standard input), "--" (the end of the options), "/install" and "/remove" are whole arguments,
// not options: CommandLine.cpp reads them itself.
#include <span>
#include <string>
#include <vector>

#include "app/ScriptChoices.h"

// What the options of one command line set, as they are read.
struct OptionValues {
    std::vector<std::string> formats;  // each "--to" in turn (app/CommandLineFormats.h shares them out)
    bool keepLog = false;
    bool noSummary = false;
    int jobs = 0;  // 0: not given (app/jobs/JobCount.h)
    ScriptChoices script;
    bool helpAsked = false;
    bool versionAsked = false;
};

// What an option given a second time means.
enum class OptionRepeat {
    sameValue,   // accepted with the value it had, refused with another: which one was meant is unknown
    eachCounts,  // each one adds to the others ("--to text --to csv" sets two families)
};

// Whom an option is for.
enum class OptionRole {
    run,     // it sets the run, and needs files or folders to convert
    alone,   // a command of its own ("--help"): refused beside any other argument
};

// One use of an option on the line.
struct OptionUse {
    std::string shown;  // as messages name it: "-t" when typed so, else the long name ("--to" for "--t")
    std::string value;  // empty for an option without a value
    bool valueAfterEquals = false;  // typed "--name=value"
};

struct CommandLineOption {
    const char* longName;  // typed "--outdir", or any start of it that no other long name shares
    char shortName;        // typed "-o"; 0 for none
    const char* valueName;  // "DIR" in the usage; null for an option that takes no value
    // What the value must be, as the line that says it is missing tells it ("a folder"); null for none.
    std::string (*wanted)();
    // An empty value names nothing, as an empty argument does: it is told missing. Otherwise the
    // option's own reading tells what is wrong with it.
    bool emptyValueIsMissing;
    OptionRepeat repeat;
    OptionRole role;
    // Reads the option and its value into `values`; answers what is wrong with the value, or "".
    std::string (*read)(OptionValues& values, const OptionUse& use);

    bool takesValue() const { return valueName != nullptr; }
};

// Every option, in the order the usage lists them.
std::span<const CommandLineOption> commandLineOptions();
