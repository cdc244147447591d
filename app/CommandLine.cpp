#include "app/CommandLine.h"

#include <getopt.h>

#include <algorithm>
#include <climits>
#include <map>
#include <span>
#include <string_view>

#include "app/CommandLineFormats.h"
#include "app/CommandLineOptions.h"
#include "app/FailureReport.h"
#include "app/UntakenPath.h"
#include "app/conversion/ConversionLauncher.h"
#include "foundation/FailureCode.h"
#include "foundation/SourceUnits.h"
#include "platform/files/FileName.h"
#include "platform/files/FileSystem.h"
#include "platform/files/HeldFolders.h"
#include "platform/files/ItemExistence.h"
#include "platform/files/TrailingSeparators.h"
#include "platform/process/SystemError.h"
#include "platform/files/WorkingFolder.h"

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

// The arguments as getopt_long takes them, as main is given them: mutable strings, the program's name
// first and a null after the last.
class ArgumentVector {
public:
    explicit ArgumentVector(const std::vector<std::string>& arguments) {
        strings_.reserve(arguments.size() + 1);
        strings_.emplace_back("vostrandimeko");
        strings_.insert(strings_.end(), arguments.begin(), arguments.end());
        for (std::string& argument : strings_) pointers_.push_back(argument.data());
        pointers_.push_back(nullptr);
    }
    int count() const { return static_cast<int>(strings_.size()); }
    char** values() { return pointers_.data(); }
    std::string at(int index) const { return pointers_[static_cast<std::size_t>(index)]; }

private:
    std::vector<std::string> strings_;
    std::vector<char*> pointers_;
};

// getopt_long answers a long option with this code plus its row's place in the table; a short one with
// its letter.
constexpr int kLongOptionCodes = 256;

// The table in the forms getopt_long reads.
struct GetoptTables {
    std::string shortOptions;
    std::vector<option> longOptions;  // a row of zeros last
};

GetoptTables getoptTables() {
    GetoptTables tables;
    // '-': an argument that is no option comes back in its place (code 1), so the files keep their order
    // and options may follow files whatever POSIXLY_CORRECT says (it would end the options at the first
    // file). ':': a missing value comes back as ':', told apart from an unknown option ('?').
    tables.shortOptions = "-:";
    const std::span<const CommandLineOption> rows = commandLineOptions();
    for (std::size_t index = 0; index < rows.size(); ++index) {
        const CommandLineOption& row = rows[index];
        if (row.shortName != 0) {
            tables.shortOptions += row.shortName;
            if (row.takesValue()) tables.shortOptions += ':';
        }
        const int hasValue = row.takesValue() ? required_argument : no_argument;
        tables.longOptions.push_back({row.longName, hasValue, nullptr, kLongOptionCodes + static_cast<int>(index)});
    }
    tables.longOptions.push_back({nullptr, 0, nullptr, 0});
    return tables;
}

// The row getopt_long's code names (a letter or a long option's code), or null.
const CommandLineOption* rowOfCode(int code) {
    const std::span<const CommandLineOption> rows = commandLineOptions();
    if (code >= kLongOptionCodes) {
        const std::size_t index = static_cast<std::size_t>(code - kLongOptionCodes);
        return index < rows.size() ? &rows[index] : nullptr;
    }
    for (const CommandLineOption& row : rows)
        if (row.shortName != 0 && row.shortName == code) return &row;
    return nullptr;
}

// An option as messages name it: its letter when it was typed so, else its whole long name.
std::string shownName(const CommandLineOption& row, const std::string& argument) {
    if (argument.starts_with("--") || row.shortName == 0) return "--" + std::string(row.longName);
    return std::string("-") + row.shortName;
}

// A long option getopt_long refused: a value given to an option that takes none, a start that several
// long names share, or a name that no option has.
std::string longOptionProblem(const std::string& argument, const CommandLineOption* row) {
    const std::size_t equals = argument.find('=');
    if (row != nullptr && equals != std::string::npos)
        return shownName(*row, argument) + " takes no value, not '" + argument.substr(equals + 1) + "'";
    const std::string typed = argument.substr(2, equals == std::string::npos ? std::string::npos : equals - 2);
    std::vector<std::string> candidates;
    for (const CommandLineOption& candidate : commandLineOptions())
        if (std::string_view(candidate.longName).starts_with(typed))
            candidates.push_back(std::string("--") + candidate.longName);
    // "--=x" names no option, rather than every one.
    if (typed.empty() || candidates.size() < 2) return "unknown option '" + argument + "'";
    std::string list;
    for (std::size_t i = 0; i < candidates.size(); ++i)
        list += (i == 0 ? "" : i + 1 == candidates.size() ? " or " : ", ") + candidates[i];
    return "option '--" + typed + "' is ambiguous: it may be " + list;
}

// A letter no option has. Inside a bundle it is named with the argument that holds it, which may have
// been meant as a file ("-dash.xml"); a byte that is no printable letter is not shown alone.
std::string unknownLetterProblem(const std::string& argument, int letter) {
    const bool printable = letter > ' ' && letter < 0x7f;
    if (argument.size() == 2 || !printable) return "unknown option '" + argument + "'";
    return "unknown option '-" + std::string(1, static_cast<char>(letter)) + "' in '" + argument + "'";
}

// What getopt_long refused (`code` '?' or ':') in `argument`, the argument it was reading, as this
// program tells it; `optionCode` is the option's code getopt_long kept, 0 for none.
std::string refusedOptionProblem(int code, const std::string& argument, int optionCode) {
    const CommandLineOption* row = optionCode != 0 ? rowOfCode(optionCode) : nullptr;
    if (code == ':' && row != nullptr && row->wanted != nullptr)
        return shownName(*row, argument) + " needs " + row->wanted();
    if (argument.starts_with("--")) return longOptionProblem(argument, row);
    return unknownLetterProblem(argument, optionCode);
}

// What the arguments ask for, as they are read from the left, and the first thing wrong with them.
struct LineRead {
    std::size_t argumentCount = 0;
    OptionValues values;
    std::vector<std::string> files;
    int standardInputAt = -1;
    RegistrationSwitch registration = RegistrationSwitch::none;
    std::string firstRunOption;  // as shown, for the line that says the options need files
    std::map<const CommandLineOption*, std::string> firstValues;  // each option's value when first given
    std::string problem;
};

// An option given again with another value: which one was meant is unknown.
std::string secondValueProblem(LineRead& line, const CommandLineOption& row, const OptionUse& use) {
    if (row.repeat == OptionRepeat::eachCounts) return {};
    const auto [first, isFirst] = line.firstValues.try_emplace(&row, use.value);
    if (isFirst || first->second == use.value) return {};
    return "--" + std::string(row.longName) + " is given twice, as '" + first->second + "' and as '" + use.value +
           "': give it once";
}

void readOption(LineRead& line, const CommandLineOption& row, const OptionUse& use) {
    if (row.role == OptionRole::alone && line.argumentCount > 1) {
        line.problem = use.shown + " is a command of its own: it takes no other argument";
        return;
    }
    if (row.role == OptionRole::run && line.firstRunOption.empty()) line.firstRunOption = use.shown;
    if (row.takesValue() && row.emptyValueIsMissing && use.value.empty()) {
        line.problem = use.shown + " needs " + row.wanted();
        return;
    }
    line.problem = secondValueProblem(line, row, use);
    if (line.problem.empty()) line.problem = row.read(line.values, use);
}

// An argument that is no option: a file or folder, standard input, or a registration switch.
void readOtherArgument(LineRead& line, const std::string& argument, bool afterOptions) {
    if (argument.empty()) {
        line.problem = "an empty argument names no file or folder";
        return;
    }
    // After "--" (or as "./-") a file named "-" is a file.
    if (!afterOptions && argument == "-") {
        if (line.standardInputAt >= 0) {
            line.problem = "- names standard input once only";
            return;
        }
        line.standardInputAt = static_cast<int>(line.files.size());
    } else if (const RegistrationSwitch which = afterOptions ? RegistrationSwitch::none : switchNamed(argument);
               which != RegistrationSwitch::none) {
        if (line.argumentCount > 1) line.problem = argument + " is a command of its own: it takes no other argument";
        line.registration = which;
        return;
    }
    line.files.push_back(argument);
}

// Reads the arguments with getopt_long, up to the first thing wrong.
LineRead readArguments(const std::vector<std::string>& arguments) {
    LineRead line;
    line.argumentCount = arguments.size();
    ArgumentVector argv(arguments);
    const GetoptTables tables = getoptTables();
    // 0 starts getopt_long afresh: an earlier reading may have stopped half-way through its arguments.
    optind = 0;
    opterr = 0;  // the messages are this program's own
    while (line.problem.empty()) {
        // The argument getopt_long reads: it moves optind past it once it has read all of it (a bundle of
        // letters takes a call for each).
        const int reading = std::max(optind, 1);
        const int code =
            getopt_long(argv.count(), argv.values(), tables.shortOptions.c_str(), tables.longOptions.data(), nullptr);
        if (code == -1) break;
        if (code == 1) {
            readOtherArgument(line, optarg, false);
        } else if (code == '?' || code == ':') {
            line.problem = refusedOptionProblem(code, argv.at(reading), optopt);
        } else if (const CommandLineOption* row = rowOfCode(code)) {
            const std::string argument = argv.at(reading);
            const bool afterEquals = argument.starts_with("--") && argument.find('=') != std::string::npos;
            readOption(line, *row, {shownName(*row, argument), optarg != nullptr ? optarg : "", afterEquals});
        }
    }
    // After "--", every argument is a file.
    for (int at = optind; line.problem.empty() && at < argv.count(); ++at) readOtherArgument(line, argv.at(at), true);
    return line;
}

// What the script options cannot ask for together, or with these files.
std::string scriptOptionsProblem(const CommandLineRequest& request, const OptionValues& values) {
    const ScriptChoices& script = values.script;
    if (script.summary && values.noSummary) return "--summary and --no-summary contradict each other";
    if (!script.outputFolder.empty() && !script.outputFile.empty())
        return "--outdir and --output both choose where outputs go: give one";
    const bool toStandardOutput = script.outputFile == "-";
    if (!script.outputFile.empty() && request.files.size() > 1)
        return "--output names one output: it takes one file to convert, not " + std::to_string(request.files.size());
    if (script.reportFile == "-" && (toStandardOutput || (request.standardInputAt >= 0 && script.outputFile.empty())))
        return "--report - and a converted file cannot share standard output";
    return {};
}

// The run's choices, or the usage error the options make.
CommandLineRequest withRunOptions(CommandLineRequest request, const LineRead& line) {
    const OptionValues& values = line.values;
    if (const std::string problem = scriptOptionsProblem(request, values); !problem.empty()) return usageError(problem);
    request.script = values.script;
    const OutputFormatChoice formats = chooseOutputFormats(values.formats, request.runChoices);
    if (!formats.problem.empty()) return usageError(formats.problem);
    request.runChoices.keepLog = values.keepLog;
    request.runChoices.noSummary = values.noSummary;
    request.runChoices.showSummary = values.script.summary;
    request.jobs = values.jobs;
    // They are the run's: without files there is no run for them to set.
    if (request.files.empty()) return usageError(line.firstRunOption + " needs a file or folder to convert");
    return request;
}

}  // namespace

CommandLineRequest readCommandLine(const std::vector<std::string>& arguments) {
    // getopt_long counts the arguments, the program's name among them, in an int.
    if (arguments.size() >= static_cast<std::size_t>(INT_MAX)) return usageError("too many arguments");
    const LineRead line = readArguments(arguments);
    if (!line.problem.empty()) return usageError(line.problem);
    CommandLineRequest request;
    if (line.values.helpAsked || line.values.versionAsked) {
        request.kind = line.values.helpAsked ? CommandLineRequest::Kind::help : CommandLineRequest::Kind::version;
        return request;
    }
    if (line.registration != RegistrationSwitch::none) {
        request.kind = CommandLineRequest::Kind::registration;
        request.registration = line.registration;
        return request;
    }
    request.files = line.files;
    request.standardInputAt = line.standardInputAt;
    request.anyOption = !line.firstRunOption.empty();
    if (!request.anyOption) return request;
    return withRunOptions(std::move(request), line);
}

int convertCommandLineFiles(const std::vector<std::string>& arguments, ConversionLauncher& launcher,
                            const std::vector<std::u16string>* shownNames, const OutputDestination& destination,
                            const platform::FolderHandle* heldFolder) {
    if (arguments.empty()) return 0;
    // Folders too deep for the file record are held by descriptor until the batch has told its end.
    const platform::HeldFolderScope heldFolders;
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
        const std::string typedPath = platform::absolutePath(argument, workingFolder);
        if (platform::namesNonFolderAsFolder(typedPath)) {
            untaken.push_back({notAFolderText(argument), notAFolderFailure(__LINE__)});
            continue;
        }
        // "report/" as tab completion types it names the folder "report": the package folder it may be is
        // converted beside itself, as "report" is, and never into a file of its own with an empty name.
        const std::string path = platform::withoutTrailingSeparators(typedPath);
        FileSpec item;
        std::int16_t code = makeFileSpecFromPath(item, platform::fileNameFromBytes(path).c_str());
        if (code == result::kSuccess && heldFolder != nullptr && heldFolder->isOpen())
            makeFileSpecBelow(item, item.name, item.folder, *heldFolder);
        if (code == result::kSuccess) code = failureCode([&] { items.addFileSpec(item); });
        if (code == result::kSuccess) givenNames[fileSpecPath(item)] = shown;
        // A failed file of the batch, told with the others (on the way, in the log and the summary).
        if (code != result::kSuccess) untaken.push_back({untakenPathText(argument, path, code), untakenPathFailure(path, code, __LINE__)});
    }
    launcher.convertJob(&items, &wordResults, &sheetResults, &givenNames, &untaken, {}, destination);
    return static_cast<int>(untaken.size());
}
