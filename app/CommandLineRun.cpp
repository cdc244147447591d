#include "app/CommandLineRun.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>

#include "app/CommandLineInputKind.h"
#include "app/CommandLineReport.h"
#include "app/CrossedPaths.h"
#include "app/jobs/JobOutcome.h"
#include "app/jobs/UntakenEntries.h"
#include "engine/ProgramPreferences.h"
#include "engine/RunChoices.h"
#include "engine/export/output/OutputNaming.h"
#include "engine/translators/TranslatorDescriptors.h"
#include "foundation/encoding/Utf8Codec.h"
#include "foundation/files/AppFolders.h"
#include "foundation/files/FileFailureCause.h"
#include "foundation/text/ShownFileName.h"
#include "platform/files/FileName.h"
#include "platform/files/FileSystem.h"
#include "platform/files/ScriptOutputFiles.h"
#include "platform/files/WorkingFolder.h"
#include "platform/process/SystemError.h"

namespace {

constexpr const char* kStandardInputShown = "-";
constexpr const char* kStandardInputStem = "standard input";
constexpr int kLastOutputNumber = 1000000;

// One file of the run, as planned before any is converted.
struct PlannedFile {
    JobFile file;             // argument: the path the conversion opens
    std::string destination;  // the folder the conversion writes into (ending in '/'); empty: the preferences'
    bool finishedInWorkFolder = false;  // destination is a private folder the run puts the output from
    std::string placeFolder;  // where the output goes from the work folder, unless wanted names it
    std::string wanted;       // --output FILE as a whole path; "-" standard output; empty: none
    std::u16string shownOutput;  // with --output FILE: FILE as typed, which the output is told by
    bool skipped = false;
    std::string existing;     // with skipped: the output that is there
};

std::string withSeparator(std::string folder) {
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder;
}

std::string absolutePath(const std::string& typed, const std::string& workingFolder) {
    return !typed.empty() && typed[0] == '/' ? typed : workingFolder + typed;
}

std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string nameOf(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool exists(const std::string& path) {
    platform::ItemInfo info;
    return platform::queryItem(platform::NativePath::fromNarrow(path), info) == 0;
}

bool isFolder(const std::string& path) {
    platform::ItemInfo info;
    return platform::queryItem(platform::NativePath::fromNarrow(path), info) == 0 && info.isFolder;
}

std::string causeOf(int errnoValue) {
    return utf16ToUtf8String(fileFailureCause(platform::errorFromErrno(errnoValue), FileAccess::writing));
}

std::string shown(const std::string& pathBytes) {
    return utf16ToUtf8String(shownFileName(platform::fileNameFromBytes(pathBytes)));
}

// A path below the working folder as it would be typed there.
std::string shownFromWorkingFolder(const std::string& pathBytes, const std::string& workingFolder) {
    return shown(pathBytes.starts_with(workingFolder) ? pathBytes.substr(workingFolder.size()) : pathBytes);
}

// The exporter a family converts to in this run.
const TranslatorDescriptor* exporterOfFamily(const FamilyPreferences& family, const RunChoices& run) {
    const char* name = familyExporterForRun(gPreferences, family, &run);
    for (const TranslatorDescriptor& descriptor : exporterDescriptors)
        if (std::strcmp(descriptor.name, name) == 0) return &descriptor;
    return nullptr;
}

// The output a file of that name would take in the folder, where something stands at it; empty when
// nothing does. A kind known only to its reader looks for either family's output.
std::string outputThere(const std::string& inputName, const std::string& folder, InputFamily family, const RunChoices& run) {
    for (const FamilyPreferences* preferences : {&gPreferences.wordProcessing, &gPreferences.spreadsheet}) {
        const bool ofFamily = family == InputFamily::either ||
                              (family == InputFamily::documents) == (preferences == &gPreferences.wordProcessing);
        const TranslatorDescriptor* exporter = ofFamily ? exporterOfFamily(*preferences, run) : nullptr;
        if (exporter == nullptr) continue;
        PascalWString name = makePascal(platform::fileNameFromBytes(inputName));
        const PascalWString pascalFolder = makePascal(platform::fileNameFromBytes(folder));
        makeOutputName(*exporter, name, pascalFolder, false, gPreferences.dateNames == 1,
                       [](const PascalWString&, const PascalWString&) { return false; });
        const std::string candidate = folder + platform::fileNameToBytes(name.view());
        if (exists(candidate)) return candidate;
    }
    return {};
}

// The first path below the work folder of one of its outputs: the output itself, or a workbook's folder
// of sheets.
std::string topEntry(const std::string& workFolder, const std::string& output) {
    if (!output.starts_with(workFolder)) return nameOf(output);
    const std::string below = output.substr(workFolder.size());
    return below.substr(0, below.find('/'));
}

// The file's failure, told as a batch tells one: a line on standard error, and in its account.
void failOnTheWay(BatchOutcome& outcome, const std::string& line) {
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
    outcome.failures.push_back(utf8ToUtf16String(line));
    outcome.untoldFailures.push_back(outcome.failures.back());
    outcome.untoldFailureDetails.emplace_back();
    outcome.failuresToldEach = true;
    outcome.wordCount = 0;
    outcome.sheetCount = 0;
    outcome.outputs.clear();
}

class ScriptRun {
public:
    explicit ScriptRun(const ScriptRunSetup& setup)
        : setup(setup), request(*setup.request), script(setup.request->script), workingFolder(platform::workingFolder()) {}

    ~ScriptRun() {
        for (const PlannedFile& plan : plans)
            if (plan.finishedInWorkFolder) platform::removeFolderTree(plan.destination);
        if (!inputWorkFolder.empty()) platform::removeFolderTree(inputWorkFolder);
        platform::closeSpooledInput(spooledInput);
    }
    ScriptRun(const ScriptRun&) = delete;
    ScriptRun& operator=(const ScriptRun&) = delete;

    int run() {
        if (!pathsUncrossed()) return 2;
        if (!prepareOutputFolder() || !openReport()) return 1;
        for (std::size_t at = 0; at < request.files.size(); ++at) {
            if (static_cast<int>(at) == request.standardInputAt) {
                if (!planStandardInput()) return 1;
            } else {
                planItem(request.files[at]);
            }
        }
        if (!script.outputFile.empty() && plans.size() != 1) {
            std::fprintf(stderr, "vostrandimeko: --output names one output, and '%s' holds %zu files to convert\n",
                         shown(request.files.front()).c_str(), plans.size());
            return 2;
        }
        tellSkipped();
        reportSetAside();
        const int status = convertPlanned();
        if (!report.whole()) {
            std::fprintf(stderr, "vostrandimeko: the report '%s' could not be written whole: %s\n",
                         shown(script.reportFile).c_str(), causeOf(report.error()).c_str());
            return 1;
        }
        return status;
    }

private:
    // No option may name a file the run converts (app/CrossedPaths.h): refused before anything is read or
    // written, the report and --outdir included.
    bool pathsUncrossed() const {
        std::vector<std::string> items;
        for (std::size_t at = 0; at < request.files.size(); ++at)
            if (static_cast<int>(at) != request.standardInputAt) items.push_back(request.files[at]);
        const std::string problem = crossedPathsProblem(request, jobFilesOf(items, workingFolder, setup.importers).files);
        if (problem.empty()) return true;
        std::fprintf(stderr, "vostrandimeko: %s\n", problem.c_str());
        return false;
    }

    // --outdir is made when missing, and must take files, before anything is converted.
    bool prepareOutputFolder() {
        if (script.outputFolder.empty()) return true;
        outputFolder = withSeparator(absolutePath(script.outputFolder, workingFolder));
        int error = platform::makeFolders(outputFolder);
        const char* what = "made";
        if (error == 0) {
            error = platform::folderWritable(outputFolder);
            what = "written";
        }
        if (error == 0) return true;
        std::fprintf(stderr, "vostrandimeko: the output folder '%s' cannot be %s: %s\n", shown(script.outputFolder).c_str(),
                     what, causeOf(error).c_str());
        return false;
    }

    bool openReport() {
        if (script.reportFile.empty()) return true;
        int error = 0;
        if (report.open(script.reportFile == "-" ? "-" : absolutePath(script.reportFile, workingFolder), error)) return true;
        std::fprintf(stderr, "vostrandimeko: the report '%s' cannot be made: %s\n", shown(script.reportFile).c_str(),
                     causeOf(error).c_str());
        return false;
    }

    std::string temporaryFolder() const {
        return withSeparator(platform::fileNameToBytes(temporaryFilesFolder().view()));
    }

    // Standard input, read whole before any file converts, under a name of its kind in a private folder.
    bool planStandardInput() {
        const std::string temporary = temporaryFolder();
        static_cast<void>(platform::makeFolders(temporary));
        spooledInput = platform::spoolStandardInput(temporary);
        int error = spooledInput.error;
        std::string work;
        if (error == 0) work = platform::makePrivateWorkFolder(temporary, error);
        const auto read = [this](std::uint64_t offset, std::size_t count) {
            return platform::readSpooledBytes(spooledInput, offset, count);
        };
        const InputKind kind = error == 0 ? inputKindOfBytes(read, spooledInput.bytes) : InputKind{"", InputFamily::either};
        const std::string name = work + kStandardInputStem + kind.extension;
        if (error == 0) error = platform::makeSymbolicLink(spooledInput.path, name);
        if (error != 0) {
            if (!work.empty()) platform::removeFolderTree(work);
            std::fprintf(stderr, "vostrandimeko: standard input cannot be read into the temporary-files folder '%s': %s\n",
                         shown(temporary).c_str(), causeOf(error).c_str());
            return false;
        }
        inputWorkFolder = work;
        PlannedFile plan;
        plan.file.argument = name;
        plan.file.shown = utf8ToUtf16String(kStandardInputShown);
        plan.file.bytes = spooledInput.bytes;
        plan.wanted = script.outputFile.empty() ? std::string("-") : outputFilePath();
        if (script.ifExists == IfExists::skip && plan.wanted != "-" && exists(plan.wanted)) {
            plan.skipped = true;
            plan.existing = plan.wanted;
        } else {
            finishInWorkFolder(plan);
        }
        plans.push_back(std::move(plan));
        return true;
    }

    std::string outputFilePath() const {
        return script.outputFile == "-" ? script.outputFile : absolutePath(script.outputFile, workingFolder);
    }

    // The files of one item, each with where its output goes.
    void planItem(const std::string& argument) {
        const JobFileList walked = jobFilesOf({argument}, workingFolder, setup.importers);
        passedOver += walked.passedOver;
        setAside.insert(setAside.end(), walked.setAside.begin(), walked.setAside.end());
        std::string item = absolutePath(argument, workingFolder);
        while (item.size() > 1 && item.back() == '/') item.pop_back();
        for (const JobFile& file : walked.files) {
            PlannedFile plan;
            plan.file = file;
            const std::string inputFolder = platform::fileNameToBytes(file.folder);
            const std::string below = inputFolder.starts_with(item + "/") ? inputFolder.substr(item.size() + 1) : std::string();
            const std::string destination = outputFolder.empty() ? std::string() : outputFolder + below;
            plan.wanted = script.outputFile.empty() ? std::string() : outputFilePath();
            plan.placeFolder = destination.empty() ? inputFolder : destination;
            // Where it cannot be made, the conversion tells why the folder cannot take the file.
            if (!destination.empty()) static_cast<void>(platform::makeFolders(destination));
            plan.destination = destination;
            if (script.ifExists == IfExists::skip) noteOutputThere(plan, inputFolder);
            if (!plan.skipped && (!plan.wanted.empty() || !script.sheet.empty())) finishInWorkFolder(plan);
            plans.push_back(std::move(plan));
        }
    }

    void noteOutputThere(PlannedFile& plan, const std::string& inputFolder) {
        const std::string input = inputFolder + nameOf(platform::fileNameToBytes(plan.file.shown));
        if (plan.wanted == "-") return;
        if (!plan.wanted.empty()) {
            if (exists(plan.wanted)) plan.existing = plan.wanted;
        } else {
            plan.existing = outputThere(nameOf(input), plan.placeFolder, inputKindOfPath(input).family, request.runChoices);
        }
        plan.skipped = !plan.existing.empty();
    }

    // The output is made in a private folder beside where it goes, so that it is put in place in one step;
    // while it is written it is told by the name it will have (FILE as typed), not by that folder.
    void finishInWorkFolder(PlannedFile& plan) {
        if (!plan.wanted.empty() && plan.wanted != "-") plan.shownOutput = platform::fileNameFromBytes(script.outputFile);
        const std::string parent = plan.wanted == "-" ? temporaryFolder() : !plan.wanted.empty() ? folderOf(plan.wanted) : plan.placeFolder;
        int error = 0;
        const std::string work = platform::makePrivateWorkFolder(parent, error);
        // Where it cannot be made the file converts into the folder itself, which then tells why it
        // cannot take it.
        plan.destination = work.empty() ? parent : work;
        plan.finishedInWorkFolder = !work.empty();
    }

    void tellSkipped() {
        for (const PlannedFile& plan : plans) {
            if (!plan.skipped) continue;
            ++skipped;
            const std::string input = utf16ToUtf8String(shownFileName(plan.file.shown));
            if (!script.quiet)
                std::fprintf(stderr, "Skipped '%s': its output '%s' is there already.\n", input.c_str(),
                             shownFromWorkingFolder(plan.existing, workingFolder).c_str());
            FileFate fate;
            fate.input = plan.file.shown;
            fate.output = platform::fileNameFromBytes(plan.existing);
            fate.status = "skipped";
            fate.reason = u"its output is there already";
            report.add(fate);
        }
        std::fflush(stderr);
    }

    // Every entry the walks met has its line: after the skipped files, before the converted ones, in the
    // order the walks met them.
    void reportSetAside() {
        for (const SetAsideEntry& entry : setAside) report.add(setAsideFate(entry));
    }

    int convertPlanned() {
        JobFileList toConvert;
        for (std::size_t index = 0; index < plans.size(); ++index) {
            if (plans[index].skipped) continue;
            JobFile file = plans[index].file;
            converted.push_back(index);
            toConvert.files.push_back(std::move(file));
        }
        toConvert.passedOver = passedOver;
        toConvert.setAside = setAside;  // what the walks could not take is told by the jobs' run
        const auto fileEnded = [this](std::size_t at, BatchOutcome& outcome) { return finishFile(plans[converted[at]], outcome); };
        if (setup.convertOnJobs) {
            for (std::size_t at = 0; at < converted.size(); ++at) {
                toConvert.files[at].destination = plans[converted[at]].destination;
                toConvert.files[at].shownAs = plans[converted[at]].file.shown;
                toConvert.files[at].shownOutput = plans[converted[at]].shownOutput;
            }
            return setup.convertOnJobs(toConvert, skipped, fileEnded);
        }
        BatchOutcome account = tellUntakenEntries(setAside);
        account.originals = {true, true};
        bool failed = !account.failures.empty();
        std::string firstWordFolder;
        std::string firstSheetFolder;
        for (std::size_t at = 0; at < converted.size(); ++at) {
            const PlannedFile& plan = plans[converted[at]];
            BatchOutcome outcome = setup.convertOne(plan.file.argument, plan.file.shown, plan.destination, plan.shownOutput);
            // Whether each family's originals all came from one folder, as a run of several jobs tells it.
            const std::string folder = platform::resolvedPath(platform::fileNameToBytes(plan.file.folder));
            const auto note = [&folder](std::string& first, bool& inOne) {
                if (first.empty()) first = folder;
                else if (first != folder) inOne = false;
            };
            if (outcome.wordCount > 0) note(firstWordFolder, account.originals.wordsInOne);
            if (outcome.sheetCount > 0) note(firstSheetFolder, account.originals.sheetsInOne);
            if (outcome.wordCount + outcome.sheetCount == 0 || !outcome.failures.empty()) failed = true;
            if (fileEnded(at, outcome)) failed = true;
            outcome.passedOverCount = 0;
            addFileOutcome(account, outcome);
            if (outcome.stopped) break;
        }
        account.passedOverCount = passedOver;
        account.skippedCount = skipped;
        if (setup.tellAccount) setup.tellAccount(account);
        return failed || account.stopped ? 1 : 0;
    }

    // Puts the file's output where it is wanted and writes its report line; answers whether it failed
    // on the way.
    bool finishFile(const PlannedFile& plan, BatchOutcome& outcome) {
        const bool convertedWell = outcome.wordCount + outcome.sheetCount > 0 && outcome.failures.empty();
        bool failed = false;
        if (convertedWell && plan.finishedInWorkFolder) failed = !putInPlace(plan, outcome);
        FileFate fate;
        fate.input = plan.file.shown;
        fate.seconds = outcome.milliseconds / 1000.0;
        fate.warnings = outcome.warnings;
        if (!outcome.failures.empty()) {
            fate.status = "failed";
            fate.reason = outcome.failures.front();
        } else if (outcome.wordCount + outcome.sheetCount == 0) {
            fate.status = outcome.stopped ? "left" : "failed";
        }
        if (!outcome.outputs.empty()) fate.output = outcome.outputs.size() == 1 ? outcome.outputs.front() : commonFolder(outcome.outputs);
        report.add(fate);
        if (plan.finishedInWorkFolder) platform::removeFolderTree(plan.destination);
        return failed;
    }

    static std::u16string commonFolder(const std::vector<std::u16string>& outputs) {
        std::u16string folder = outputs.front().substr(0, outputs.front().rfind(u'/') + 1);
        if (folder.size() > 1) folder.pop_back();
        return folder;
    }

    // The output made in the work folder goes where it is wanted, by --if-exists.
    bool putInPlace(const PlannedFile& plan, BatchOutcome& outcome) {
        const std::string input = utf16ToUtf8String(shownFileName(plan.file.shown));
        std::vector<std::string> outputs;
        for (const std::u16string& output : outcome.outputs) outputs.push_back(platform::fileNameToBytes(output));
        const std::string top = topEntry(plan.destination, outputs.front());
        std::string made = plan.destination + top;
        if (!script.sheet.empty() && outcome.sheetCount > 0) {
            std::string problem;
            made = chosenSheet(isFolder(made) ? platform::filesInOrderPlaced(made) : std::vector<std::string>{made}, problem);
            if (made.empty()) {
                failOnTheWay(outcome, "Could not convert the file '" + input + "': " + problem + ".");
                return false;
            }
        }
        if (plan.wanted == "-") return copyToStandardOutput(made, input, outcome);
        const std::string target = !plan.wanted.empty() ? plan.wanted : plan.placeFolder + top;
        std::string placed;
        const int error = place(made, target, placed);
        if (error != 0) {
            failOnTheWay(outcome, "Could not put the converted file of '" + input + "' at '" + shown(target) + "': " + causeOf(error) + ".");
            return false;
        }
        outcome.outputs = {platform::fileNameFromBytes(placed)};
        return true;
    }

    bool copyToStandardOutput(const std::string& made, const std::string& input, BatchOutcome& outcome) {
        if (isFolder(made)) {
            failOnTheWay(outcome, "Could not convert the file '" + input +
                                      "' to standard output: the workbook has several sheets, and standard output takes "
                                      "one; choose it with --sheet NAME-OR-NUMBER.");
            return false;
        }
        if (const int error = platform::copyFileToStandardOutput(made); error != 0) {
            failOnTheWay(outcome, "Could not write the converted file of '" + input + "' to standard output: " + causeOf(error) + ".");
            return false;
        }
        outcome.outputs = {u"-"};
        return true;
    }

    // The sheet --sheet names: a number counts the sheets written (those that hold cells) in the
    // workbook's order; a name is the sheet's file name without its extension.
    std::string chosenSheet(const std::vector<std::string>& outputs, std::string& problem) const {
        const std::string& wanted = script.sheet;
        const bool number = wanted.find_first_not_of("0123456789") == std::string::npos;
        // A workbook of one sheet is written under the workbook's name, not the sheet's: it is the sheet
        // any name chooses.
        if (outputs.size() == 1 && (!number || wanted == "1")) return outputs.front();
        if (number) {
            const std::size_t at = wanted.size() < 7 ? std::stoul(wanted) : 0;
            if (at >= 1 && at <= outputs.size()) return outputs[at - 1];
        } else {
            for (const std::string& output : outputs) {
                const std::string name = nameOf(output);
                if (name.substr(0, name.rfind('.')) == wanted) return output;
            }
        }
        std::string names;
        for (const std::string& output : outputs) {
            const std::string name = nameOf(output);
            names += (names.empty() ? "" : ", ") + name.substr(0, name.rfind('.'));
        }
        problem = "the workbook has no sheet '" + wanted + "' (its " + std::to_string(outputs.size()) +
                  (outputs.size() == 1 ? " sheet: " : " sheets: ") + names + ")";
        return {};
    }

    int place(const std::string& made, const std::string& target, std::string& placed) const {
        placed = target;
        if (script.ifExists == IfExists::replace) return platform::renameReplacing(made, target);
        int error = platform::renameWithoutReplacing(made, target);
        const std::string folder = folderOf(target);
        const std::string name = nameOf(target);
        const std::size_t dot = name.rfind('.');
        const std::string stem = dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
        const std::string extension = stem.size() == name.size() ? std::string() : name.substr(dot);
        for (int number = 1; error == EEXIST && number <= kLastOutputNumber; ++number) {
            placed = folder + stem + std::to_string(number) + extension;
            error = platform::renameWithoutReplacing(made, placed);
        }
        return error;
    }

    const ScriptRunSetup& setup;
    const CommandLineRequest& request;
    const ScriptChoices& script;
    const std::string workingFolder;
    std::string outputFolder;  // --outdir as a whole path, ending in '/'
    RunReport report;
    platform::SpooledInput spooledInput;
    std::string inputWorkFolder;  // the private folder of the name that leads to standard input
    std::vector<PlannedFile> plans;
    std::vector<std::size_t> converted;  // the plans converted, in order
    std::int32_t passedOver = 0;
    std::vector<SetAsideEntry> setAside;  // the entries the walks passed over or could not take
    std::int32_t skipped = 0;
};

}  // namespace

int runScriptFiles(const ScriptRunSetup& setup) {
    ScriptRun run(setup);
    return run.run();
}
