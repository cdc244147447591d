#include "app/CommandLine.h"

#include <map>

#include "app/CommandLineFormats.h"
#include "app/FailureReport.h"
#include "app/UntakenPath.h"
#include "app/jobs/JobCount.h"
#include "app/conversion/ConversionLauncher.h"
#include "foundation/FailureCode.h"
#include "foundation/SourceUnits.h"
#include "platform/files/FileName.h"
#include "platform/files/FileSystem.h"
#include "platform/process/SystemError.h"
#include "platform/files/WorkingFolder.h"

namespace {

std::string fullPath(const std::string& argument, const std::string& workingFolder) {
    return !argument.empty() && argument[0] == '/' ? argument : workingFolder + argument;
}

bool itemExists(const std::string& path) {
    platform::ItemInfo info;
    return platform::queryItem(platform::NativePath::fromNarrow(path), info) == 0;
}

// "report/" as tab completion types it names the folder "report": the package folder it may be is
// converted beside itself, as "report" is, and never into a file of its own with an empty name.
std::string withoutTrailingSeparators(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

// A '/' after the name of something that is there but is no folder ("book.docx/"): the system refuses
// the path, and the file is told so rather than missing.
bool namesFileAsFolder(const std::string& path) {
    if (path.size() < 2 || path.back() != '/') return false;
    platform::ItemInfo info;
    const std::string item = withoutTrailingSeparators(path);
    return item != "/" && platform::queryItem(platform::NativePath::fromNarrow(item), info) == 0 && !info.isFolder;
}
}  // namespace

namespace {

RegistrationSwitch switchNamed(const std::string& argument) {
    if (argument == "/install") return RegistrationSwitch::install;
    if (argument == "/remove") return RegistrationSwitch::remove;
    return RegistrationSwitch::none;
}

CommandLineRequest usageError(std::string problem) {
    CommandLineRequest request;
    request.kind = CommandLineRequest::Kind::usageError;
    request.problem = std::move(problem);
    return request;
}

// What the run's options ask for, gathered while the arguments are read.
struct RunOptionsSeen {
    std::vector<std::string> formats;  // each "--to" in turn
    bool keepLog = false;
    bool noSummary = false;
    int jobs = 0;
    ScriptChoices script;
    bool outputFolderGiven = false;
    bool outputFileGiven = false;
    bool sheetGiven = false;
    bool reportGiven = false;
    std::vector<std::string> typed;  // the options that set the run's output, log and summary, as typed
    std::string firstOption;  // as typed, for the line that says it needs files
    std::string problem;      // the first thing wrong with them
};

// Reads "--jobs" at `at`, with its value; answers how many arguments it took, 0 when the argument is
// no such option.
std::size_t readJobsOption(const std::vector<std::string>& arguments, std::size_t at, RunOptionsSeen& seen) {
    const std::string& argument = arguments[at];
    std::string value;
    std::size_t taken = 1;
    if (argument.starts_with("--jobs=")) {
        value = argument.substr(7);
    } else if (argument == "--jobs" || argument == "-j") {
        if (at + 1 >= arguments.size()) {
            if (seen.problem.empty()) seen.problem = jobCountProblem(argument, nullptr);
            return 1;
        }
        value = arguments[at + 1];
        taken = 2;
    } else {
        return 0;
    }
    const JobCountSetting jobs = jobCountFromText(value);
    if (jobs.valid()) {
        seen.jobs = jobs.count;
    } else if (seen.problem.empty()) {
        seen.problem = jobCountProblem(argument, &value);
    }
    return taken;
}

// An option that takes a value: "--name VALUE", "--name=VALUE", or its short form "-x VALUE".
struct ValueOption {
    const char* name;
    const char* shortName;  // null for none
    const char* needs;      // what the usage error says it needs
    void (*take)(RunOptionsSeen&, const std::string&);
};

bool readIfExists(const std::string& value, IfExists& mode) {
    if (value == "number") mode = IfExists::number;
    else if (value == "replace") mode = IfExists::replace;
    else if (value == "skip") mode = IfExists::skip;
    else if (value == "update") mode = IfExists::update;
    else return false;
    return true;
}

const ValueOption kValueOptions[] = {
    {"--outdir", nullptr, "a folder", [](RunOptionsSeen& seen, const std::string& value) {
         seen.script.outputFolder = value;
         seen.outputFolderGiven = true;
     }},
    {"--output", "-o", "a file, or - for standard output", [](RunOptionsSeen& seen, const std::string& value) {
         seen.script.outputFile = value;
         seen.outputFileGiven = true;
     }},
    {"--if-exists", nullptr, "number, replace, skip or update", [](RunOptionsSeen& seen, const std::string& value) {
         seen.script.ifExistsGiven = true;
         if (!readIfExists(value, seen.script.ifExists) && seen.problem.empty())
             seen.problem = "unknown choice '" + value + "' for --if-exists: it takes number, replace, skip or update";
     }},
    {"--report", nullptr, "a file", [](RunOptionsSeen& seen, const std::string& value) {
         seen.script.reportFile = value;
         seen.reportGiven = true;
     }},
    {"--sheet", nullptr, "a sheet's name or number", [](RunOptionsSeen& seen, const std::string& value) {
         seen.script.sheet = value;
         seen.sheetGiven = true;
     }},
};

// Reads an option with a value at `at`; answers how many arguments it took, 0 when the argument is none.
std::size_t readValueOption(const std::vector<std::string>& arguments, std::size_t at, RunOptionsSeen& seen) {
    const std::string& argument = arguments[at];
    for (const ValueOption& option : kValueOptions) {
        const std::string withEquals = std::string(option.name) + "=";
        if (argument.starts_with(withEquals)) {
            option.take(seen, argument.substr(withEquals.size()));
            return 1;
        }
        if (argument != option.name && (option.shortName == nullptr || argument != option.shortName)) continue;
        // An empty value names nothing, as an empty argument does.
        if (at + 1 >= arguments.size() || arguments[at + 1].empty()) {
            if (seen.problem.empty()) seen.problem = argument + " needs " + option.needs;
            return at + 1 < arguments.size() ? 2 : 1;
        }
        option.take(seen, arguments[at + 1]);
        return 2;
    }
    return 0;
}

// Reads a script option without a value; false when the argument is none.
bool readScriptSwitch(const std::string& argument, RunOptionsSeen& seen) {
    if (argument == "-q" || argument == "--quiet") seen.script.quiet = true;
    else if (argument == "--summary") seen.script.summary = true;
    else if (argument == "--open") seen.script.open = true;
    else return false;
    return true;
}

// Reads the run option at `at`, with its value; answers how many arguments it took, 0 when the argument
// is no run option.
std::size_t readRunOption(const std::vector<std::string>& arguments, std::size_t at, RunOptionsSeen& seen) {
    const std::string& argument = arguments[at];
    std::size_t taken = readJobsOption(arguments, at, seen);
    if (taken > 0) {
        if (seen.firstOption.empty()) seen.firstOption = argument;
        return taken;
    }
    taken = readValueOption(arguments, at, seen);
    const bool scriptSwitch = taken == 0 && readScriptSwitch(argument, seen);
    if (taken > 0 || scriptSwitch) {
        if (seen.firstOption.empty()) seen.firstOption = argument;
        if (taken == 0) taken = 1;
        // The workers of a run of several jobs convert quietly, replace and open as the run does; they are
        // handed each file's destination with the file, and the run keeps the report and the summary.
        const bool forWorkers = scriptSwitch ? argument != "--summary" : argument.starts_with("--if-exists");
        if (forWorkers)
            seen.typed.insert(seen.typed.end(), arguments.begin() + static_cast<std::ptrdiff_t>(at),
                              arguments.begin() + static_cast<std::ptrdiff_t>(at + taken));
        return taken;
    }
    taken = 1;
    if (argument == "--log") {
        seen.keepLog = true;
    } else if (argument == "--no-summary") {
        seen.noSummary = true;
    } else if (argument.starts_with("--to=")) {
        seen.formats.push_back(argument.substr(5));
    } else if (argument == "--to" || argument == "-t") {
        if (at + 1 < arguments.size()) {
            seen.formats.push_back(arguments[at + 1]);
            taken = 2;
        } else if (seen.problem.empty()) {
            seen.problem = argument + " needs a format: " + outputFormatList();
        }
    } else {
        return 0;
    }
    if (seen.firstOption.empty()) seen.firstOption = argument;
    seen.typed.insert(seen.typed.end(), arguments.begin() + static_cast<std::ptrdiff_t>(at),
                      arguments.begin() + static_cast<std::ptrdiff_t>(at + taken));
    return taken;
}

// What the script options cannot ask for together, or with these files.
std::string scriptOptionsProblem(const CommandLineRequest& request, const RunOptionsSeen& seen) {
    if (seen.script.summary && seen.noSummary) return "--summary and --no-summary contradict each other";
    if (seen.outputFolderGiven && seen.outputFileGiven) return "--outdir and --output both choose where outputs go: give one";
    const bool toStandardOutput = seen.outputFileGiven && seen.script.outputFile == "-";
    if (seen.outputFileGiven && request.files.size() > 1)
        return "--output names one output: it takes one file to convert, not " + std::to_string(request.files.size());
    if (seen.reportGiven && seen.script.reportFile == "-" && (toStandardOutput || (request.standardInputAt >= 0 && !seen.outputFileGiven)))
        return "--report - and a converted file cannot share standard output";
    return {};
}

// The run's choices, or the usage error the options make.
CommandLineRequest withRunOptions(CommandLineRequest request, const RunOptionsSeen& seen) {
    if (!seen.problem.empty()) return usageError(seen.problem);
    if (const std::string problem = scriptOptionsProblem(request, seen); !problem.empty()) return usageError(problem);
    request.script = seen.script;
    const OutputFormatChoice formats = chooseOutputFormats(seen.formats, request.runChoices);
    if (!formats.problem.empty()) return usageError(formats.problem);
    request.runChoices.keepLog = seen.keepLog;
    request.runChoices.noSummary = seen.noSummary;
    request.runChoices.showSummary = seen.script.summary;
    request.jobs = seen.jobs;
    request.runOptionArguments = seen.typed;
    // They are the run's: without files there is no run for them to set.
    if (request.files.empty()) return usageError(seen.firstOption + " needs a file or folder to convert");
    return request;
}

}  // namespace

bool ScriptChoices::decidesEachFile() const {
    return !outputFolder.empty() || !outputFile.empty() || ifExistsGiven || !reportFile.empty() ||
           !sheet.empty();
}

CommandLineRequest readCommandLine(const std::vector<std::string>& arguments, const std::string& workingFolder) {
    CommandLineRequest request;
    RunOptionsSeen runOptions;
    bool optionsEnded = false;
    bool emptyArgument = false;
    for (std::size_t at = 0; at < arguments.size(); ++at) {
        const std::string& argument = arguments[at];
        if (!optionsEnded && argument == "--") {
            optionsEnded = true;
            continue;
        }
        if (!optionsEnded && (argument == "--help" || argument == "-h")) {
            CommandLineRequest help;
            help.kind = CommandLineRequest::Kind::help;
            return help;
        }
        if (!optionsEnded) {
            if (const std::size_t taken = readRunOption(arguments, at, runOptions); taken > 0) {
                at += taken - 1;
                continue;
            }
        }
        if (argument.empty()) emptyArgument = true;
        // "-" is standard input, once; after "--" (or as "./-") a file named "-" is a file.
        if (!optionsEnded && argument == "-") {
            if (request.standardInputAt >= 0) return usageError("- names standard input once only");
            request.standardInputAt = static_cast<int>(request.files.size());
            request.files.push_back(argument);
            continue;
        }
        if (const RegistrationSwitch which = switchNamed(argument); !optionsEnded && which != RegistrationSwitch::none) {
            if (arguments.size() > 1) return usageError(argument + " is a command of its own: it takes no other argument");
            request.kind = CommandLineRequest::Kind::registration;
            request.registration = which;
            continue;
        }
        // A file whose name looks like an option is still a file; only a name that is nothing on disk
        // is taken for a mistyped option rather than reported as a missing file.
        if (!optionsEnded && argument.starts_with('-') && request.kind == CommandLineRequest::Kind::files &&
            !itemExists(fullPath(argument, workingFolder))) {
            request.kind = CommandLineRequest::Kind::unknownOption;
            request.unknownOption = argument;
        }
        request.files.push_back(argument);
    }
    if (emptyArgument && request.kind == CommandLineRequest::Kind::files)
        return usageError("an empty argument names no file or folder");
    if (request.kind != CommandLineRequest::Kind::files) {
        request.files.clear();
        return request;
    }
    request.anyOption = !runOptions.firstOption.empty();
    if (runOptions.firstOption.empty()) return request;
    return withRunOptions(std::move(request), runOptions);
}

int convertCommandLineFiles(const std::vector<std::string>& arguments, ConversionLauncher& launcher,
                            const std::vector<std::u16string>* shownNames) {
    if (arguments.empty()) return 0;
    const std::string workingFolder = platform::workingFolder();
    std::vector<UntakenItem> untaken;
    CTypeArray items;
    CTypeArray wordResults;
    CTypeArray sheetResults;
    // Each file is named as the user typed it, so that messages and the log name it so too.
    std::map<std::u16string, std::u16string> givenNames;
    for (std::size_t at = 0; at < arguments.size(); ++at) {
        const std::string& argument = arguments[at];
        const bool shownOtherwise = shownNames != nullptr && at < shownNames->size() && !(*shownNames)[at].empty();
        const std::u16string shown = shownOtherwise ? (*shownNames)[at] : platform::fileNameFromBytes(argument);
        const std::string typedPath = fullPath(argument, workingFolder);
        if (namesFileAsFolder(typedPath)) {
            untaken.push_back({notAFolderText(argument), CFail(platform::error::kPathNotFound, __LINE__, unit::kTirma)});
            continue;
        }
        const std::string path = withoutTrailingSeparators(typedPath);
        FileSpec item;
        std::int16_t code = makeFileSpecFromPath(item, platform::fileNameFromBytes(path).c_str());
        if (code == result::kSuccess) code = failureCode([&] { items.addFileSpec(item); });
        if (code == result::kSuccess) givenNames[fileSpecPath(item)] = shown;
        // A failed file of the batch, told with the others (on the way, in the log and the summary).
        if (code != result::kSuccess) untaken.push_back({untakenPathText(argument, path, code), CFail(code, __LINE__, unit::kTirma)});
    }
    launcher.convertJob(&items, &wordResults, &sheetResults, &givenNames, &untaken);
    return static_cast<int>(untaken.size());
}
