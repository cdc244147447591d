#include "app/CommandLineRun.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <map>
#include <set>
#include <utility>

#include "app/CommandLineReport.h"
#include "app/CrossedPaths.h"
#include "app/OutputNameLength.h"
#include "app/jobs/JobOutcome.h"
#include "app/jobs/UntakenEntries.h"
#include "engine/export/output/OutputNaming.h"
#include "foundation/encoding/Utf8Codec.h"
#include "foundation/files/AppFolders.h"
#include "foundation/files/FileFailureCause.h"
#include "foundation/text/ShownFileName.h"
#include "platform/files/FileName.h"
#include "platform/files/FileSystem.h"
#include "platform/files/FolderOpening.h"
#include "platform/files/FolderTree.h"
#include "platform/files/ItemExistence.h"
#include "platform/files/ScriptOutputFiles.h"
#include "platform/files/TrailingSeparators.h"
#include "platform/files/WorkingFolder.h"
#include "platform/process/Interrupt.h"
#include "platform/process/SystemError.h"

namespace {

constexpr const char* kStandardInputShown = "-";
constexpr const char* kStandardInputStem = "standard input";

std::string causeOf(int errnoValue) {
    return utf16ToUtf8String(fileFailureCause(platform::errorFromErrno(errnoValue), FileAccess::writing));
}

// A path below the working folder as it would be typed there.
std::string shownFromWorkingFolder(const std::string& pathBytes, const std::string& workingFolder) {
    return shownPathBytes(pathBytes.starts_with(workingFolder) ? pathBytes.substr(workingFolder.size()) : pathBytes);
}

class ScriptRun {
public:
    explicit ScriptRun(const ScriptRunSetup& setup)
        : setup(setup), request(*setup.request), script(setup.request->script), workingFolder(platform::workingFolder()) {}

    ~ScriptRun() {
        if (!inputWorkFolder.empty()) platform::removeFolderTree(inputWorkFolder);
        platform::closeSpooledInput(spooledInput);
    }
    ScriptRun(const ScriptRun&) = delete;
    ScriptRun& operator=(const ScriptRun&) = delete;

    int run() {
        if (const int refused = refuseOutputFile(); refused != 0) return refused;
        if (!outputNameFits()) return 1;
        // Walked once, before anything is made or read: an option that names an input refuses the run.
        walkItems();
        if (!pathsUncrossed()) return 2;
        if (!prepareOutputFolder() || !openReport()) return 1;
        for (std::size_t at = 0; at < request.files.size(); ++at) {
            if (static_cast<int>(at) == request.standardInputAt) {
                if (!planStandardInput()) return 1;
            } else {
                planItem(request.files[at], walkedItems[at]);
            }
        }
        rankSharedNames();
        if (!script.outputFile.empty() && files.size() != 1) {
            std::fprintf(stderr, "vostrandimeko: --output names one output, and '%s' holds %zu files to convert\n",
                         shownPathBytes(request.files.front()).c_str(), files.size());
            return 2;
        }
        reportSetAside();
        const int status = convertPlanned();
        if (!report.whole()) {
            std::fprintf(stderr, "vostrandimeko: the report '%s' could not be written whole: %s\n",
                         shownPathBytes(script.reportFile).c_str(), causeOf(report.error()).c_str());
            return 1;
        }
        return status;
    }

private:
    // -o names the output file: a folder is no file, and is refused before anything is read.
    int refuseOutputFile() const {
        if (script.outputFile.empty() || script.outputFile == "-") return 0;
        if (!platform::folderExists(platform::NativePath::fromNarrow(outputFilePath()))) return 0;
        std::fprintf(stderr, "vostrandimeko: --output names the file to write, and '%s' is a folder; --outdir writes into a folder\n",
                     shownPathBytes(script.outputFile).c_str());
        return 2;
    }

    // -o's name is written as typed or not at all (OutputNameLength.h).
    bool outputNameFits() const {
        if (script.outputFile.empty() || script.outputFile == "-") return true;
        const std::string problem = longOutputNameProblem(script.outputFile, outputFilePath());
        if (problem.empty()) return true;
        std::fprintf(stderr, "vostrandimeko: %s\n", problem.c_str());
        return false;
    }

    // No option may name a file the run converts (app/CrossedPaths.h): refused before anything is read or
    // written, the report and --outdir included.
    bool pathsUncrossed() const {
        std::vector<JobFile> inputs;
        for (const JobFileList& walked : walkedItems) inputs.insert(inputs.end(), walked.files.begin(), walked.files.end());
        const std::string problem = crossedPathsProblem(request, inputs);
        if (problem.empty()) return true;
        std::fprintf(stderr, "vostrandimeko: %s\n", problem.c_str());
        return false;
    }

    // --outdir is made when missing, and must take files, before anything is converted.
    bool prepareOutputFolder() {
        if (script.outputFolder.empty()) return true;
        outputFolder = platform::withTrailingSeparator(platform::absolutePath(script.outputFolder, workingFolder));
        int error = platform::makeFolders(outputFolder);
        const char* what = "made";
        if (error == 0) {
            error = platform::folderWritable(outputFolder);
            what = "written";
        }
        if (error == 0) {
            // Held from here on: the folders below it are made through it, whatever is put at its path.
            static_cast<void>(platform::openFolder(platform::NativePath::fromNarrow(outputFolder), outputFolderHandle));
            return true;
        }
        std::fprintf(stderr, "vostrandimeko: the output folder '%s' cannot be %s: %s\n", shownPathBytes(script.outputFolder).c_str(),
                     what, causeOf(error).c_str());
        return false;
    }

    bool openReport() {
        if (script.reportFile.empty()) return true;
        int error = 0;
        if (report.open(script.reportFile == "-" ? "-" : platform::absolutePath(script.reportFile, workingFolder), error)) return true;
        // Ended while a FIFO's reader was awaited: the batch stops as its first step, with no report.
        if (error == EINTR && platform::interruptRequested()) return true;
        std::fprintf(stderr, "vostrandimeko: the report '%s' cannot be made: %s\n", shownPathBytes(script.reportFile).c_str(),
                     causeOf(error).c_str());
        return false;
    }

    std::string temporaryFolder() const {
        return platform::withTrailingSeparator(platform::fileNameToBytes(temporaryFilesFolder().view()));
    }

    // Standard input, read whole before any file converts, under a name of its own in a private folder.
    bool planStandardInput() {
        const std::string temporary = temporaryFolder();
        static_cast<void>(platform::makeFolders(temporary));
        spooledInput = platform::spoolStandardInput(temporary);
        int error = spooledInput.error;
        // A request to end the run while the input was awaited: the batch stops as its first step, and
        // standard input is among the files it leaves.
        if (error == EINTR && platform::interruptRequested()) {
            planStandardInputAs(temporary + kStandardInputStem);
            return true;
        }
        std::string work;
        if (error == 0) work = platform::makePrivateWorkFolder(temporary, error);
        // The engine knows a document from its bytes, whatever its name.
        const std::string name = work + kStandardInputStem;
        if (error == 0) error = platform::makeSymbolicLink(spooledInput.path, name);
        if (error != 0) {
            if (!work.empty()) platform::removeFolderTree(work);
            if (spooledInput.unreadable && error == EISDIR)
                std::fputs("vostrandimeko: standard input is a folder, and only a file can be converted from it\n", stderr);
            else if (spooledInput.unreadable)
                std::fprintf(stderr, "vostrandimeko: standard input cannot be read: %s\n", causeOf(error).c_str());
            else
                std::fprintf(stderr, "vostrandimeko: standard input cannot be read into the temporary-files folder '%s': %s\n",
                             shownPathBytes(temporary).c_str(), causeOf(error).c_str());
            return false;
        }
        inputWorkFolder = work;
        planStandardInputAs(name);
        return true;
    }

    void planStandardInputAs(const std::string& name) {
        JobFile file;
        file.argument = name;
        file.shown = utf8ToUtf16String(kStandardInputShown);
        file.shownAs = file.shown;
        file.bytes = spooledInput.bytes;
        // Without -o its output goes to standard output.
        file.destination = destinationOf(std::string());
        if (script.outputFile.empty()) {
            file.destination.place = OutputDestination::Place::standardOutput;
            file.destination.shownOutput = u"-";
        }
        files.push_back(std::move(file));
    }

    std::string outputFilePath() const {
        return script.outputFile == "-" ? script.outputFile : platform::absolutePath(script.outputFile, workingFolder);
    }

    // Where a file's output goes: to standard output or the file -o names, into --outdir (with the folders
    // below a walked folder), else beside its input; with the run's rule for a name that is taken.
    OutputDestination destinationOf(const std::string& below) {
        OutputDestination destination;
        destination.ifExists = script.ifExists;
        destination.sheet = script.sheet;
        if (script.outputFile == "-") {
            destination.place = OutputDestination::Place::standardOutput;
            destination.shownOutput = u"-";
        } else if (!script.outputFile.empty()) {
            destination.place = OutputDestination::Place::namedFile;
            destination.path = outputFilePath();
            destination.shownOutput = platform::fileNameFromBytes(script.outputFile);
            // Naming a file is asking for it, as cp and pandoc take it: it is replaced unless the
            // command line asked otherwise.
            if (!script.ifExistsGiven) destination.ifExists = ExistingOutput::replace;
        } else if (!outputFolder.empty()) {
            destination.place = OutputDestination::Place::intoFolder;
            destination.path = outputFolder + below;
            const HeldOutputFolder& made = outputFolderBelow(below);
            destination.folder = made.folder;
            destination.folderProblem = made.problem;
        }
        return destination;
    }

    // A folder below --outdir, made once however many files go into it: each name made and opened inside
    // the one before it, through the handle of --outdir, so that a link standing where a folder would be
    // made is refused rather than followed. Where a folder cannot be made otherwise, the conversion tells
    // why it cannot take the file, by its path, as it always did.
    struct HeldOutputFolder {
        platform::FolderHandle folder;
        std::int16_t problem = 0;
    };
    const HeldOutputFolder& outputFolderBelow(const std::string& below) {
        const auto [found, added] = madeFolders.try_emplace(below);
        if (!added) return found->second;
        HeldOutputFolder& made = found->second;
        platform::FolderHandle reached = outputFolderHandle;
        std::size_t at = 0;
        while (reached.isOpen() && at < below.size()) {
            const std::size_t end = std::min(below.find('/', at), below.size());
            platform::FolderHandle next;
            const std::int16_t code = platform::makeFolderBelow(reached, below.substr(at, end - at), next);
            // A link is refused; anything else that stands in the way (a file) is told as it always was.
            if (code == platform::error::kKindChanged && platform::systemErrorBehind(code) == ELOOP) made.problem = code;
            reached = next;
            at = end + 1;
        }
        if (reached.isOpen()) made.folder = reached;
        else if (made.problem == 0) static_cast<void>(platform::makeFolders(outputFolder + below));
        return made;
    }

    // Each item walked as a batch walks it; standard input has no files until it is read.
    void walkItems() {
        for (std::size_t at = 0; at < request.files.size(); ++at) {
            const bool standardInput = static_cast<int>(at) == request.standardInputAt;
            walkedItems.push_back(standardInput ? JobFileList{} : jobFilesOf({request.files[at]}, workingFolder, setup.importers));
        }
    }

    // The files of one item, each with where its output goes.
    void planItem(const std::string& argument, const JobFileList& walked) {
        passedOver += walked.passedOver;
        setAside.insert(setAside.end(), walked.setAside.begin(), walked.setAside.end());
        const std::string item = platform::withoutTrailingSeparators(platform::absolutePath(argument, workingFolder));
        for (JobFile file : walked.files) {
            const std::string inputFolder = platform::fileNameToBytes(file.folder);
            const std::string below = inputFolder.starts_with(item + "/") ? inputFolder.substr(item.size() + 1) : std::string();
            file.destination = destinationOf(below);
            files.push_back(std::move(file));
        }
    }

    // Inputs whose outputs would share a name (of one stem, going to one folder: minutes.docx and
    // minutes.xml; or of long stems that agree as far as an output's name keeps them) take their names in
    // the order of their paths, whichever converts first, so that a re-run of the same inputs under skip
    // or update finds each one's own output, and replace never puts one over the other.
    void rankSharedNames() {
        std::map<std::pair<std::string, std::u16string>, std::vector<std::size_t>> sharing;
        for (std::size_t at = 0; at < files.size(); ++at) {
            const OutputDestination& destination = files[at].destination;
            if (destination.place == OutputDestination::Place::intoFolder) {
                sharing[{destination.path, keptOutputNameBase(nameOf(files[at]))}].push_back(at);
            } else if (destination.place == OutputDestination::Place::besideInput) {
                sharing[{platform::fileNameToBytes(files[at].folder), keptOutputNameBase(nameOf(files[at]))}].push_back(at);
            }
        }
        for (auto& [outputName, inputs] : sharing) {
            std::sort(inputs.begin(), inputs.end(), [this](std::size_t first, std::size_t second) {
                return pathOf(files[first]) < pathOf(files[second]);
            });
            for (std::size_t rank = 0; rank < inputs.size(); ++rank)
                files[inputs[rank]].destination.nameRank = static_cast<std::int32_t>(std::min<std::size_t>(rank, INT32_MAX));
        }
    }

    static std::u16string nameOf(const JobFile& file) {
        const std::u16string path = platform::fileNameFromBytes(file.argument);
        return path.substr(path.rfind(u'/') + 1);
    }

    static std::string pathOf(const JobFile& file) {
        return platform::fileNameToBytes(file.folder) + platform::fileNameToBytes(nameOf(file));
    }

    // Every entry the walks met has its line: after the skipped files, before the converted ones, in the
    // order the walks met them.
    void reportSetAside() {
        for (const SetAsideEntry& entry : setAside) report.add(setAsideFate(entry));
    }

    int convertPlanned() {
        JobFileList toConvert;
        toConvert.files = files;
        toConvert.passedOver = passedOver;
        toConvert.setAside = setAside;  // what the walks could not take is told by the jobs' run
        const auto fileEnded = [this](std::size_t at, BatchOutcome& outcome) { return finishFile(files[at], outcome); };
        const bool oneJobOnly = std::any_of(walkedItems.begin(), walkedItems.end(),
                                            [](const JobFileList& walked) { return walked.oneJobOnly; });
        if (setup.convertOnJobs && !oneJobOnly) return setup.convertOnJobs(toConvert, 0, fileEnded);
        BatchOutcome account = tellUntakenEntries(setAside);
        account.originals = {true, true};
        bool failed = !account.failures.empty();
        std::string firstWordFolder;
        std::string firstSheetFolder;
        for (std::size_t at = 0; at < files.size(); ++at) {
            const JobFile& file = files[at];
            BatchOutcome outcome = setup.convertOne(file);
            // Whether each family's originals all came from one folder, as a run of several jobs tells it.
            const std::string folder = platform::resolvedPath(platform::fileNameToBytes(file.folder));
            const auto note = [&folder](std::string& first, bool& inOne) {
                if (first.empty()) first = folder;
                else if (first != folder) inOne = false;
            };
            if (outcome.wordCount > 0) note(firstWordFolder, account.originals.wordsInOne);
            if (outcome.sheetCount > 0) note(firstSheetFolder, account.originals.sheetsInOne);
            if (fileFailed(outcome)) failed = true;
            if (fileEnded(at, outcome)) failed = true;
            outcome.passedOverCount = 0;
            addFileOutcome(account, outcome);
            if (outcome.stopped) {
                noteLeftByStop(at, outcome, account);
                break;
            }
        }
        account.passedOverCount = passedOver;
        if (setup.tellAccount) setup.tellAccount(account);
        return failed || account.stopped ? 1 : 0;
    }

    // A stop leaves the file it ended (when its batch had not taken it yet, a stop before the run began)
    // and every file after it: each is counted and named as left, with its report line.
    void noteLeftByStop(std::size_t stoppedAt, const BatchOutcome& stopped, BatchOutcome& account) {
        const bool ended = stopped.wordCount + stopped.sheetCount + stopped.skippedCount + stopped.leftCount > 0 ||
                           !stopped.failures.empty();
        if (!ended) addFileOutcome(account, leftFileOutcome(files[stoppedAt].shown));
        for (std::size_t at = stoppedAt + 1; at < files.size(); ++at) {
            FileFate fate;
            fate.input = files[at].shown;
            fate.status = "left";
            fate.kind = FailureKind::stopped;
            report.add(fate);
            addFileOutcome(account, leftFileOutcome(files[at].shown));
        }
    }

    static bool fileFailed(const BatchOutcome& outcome) {
        return (outcome.wordCount + outcome.sheetCount + outcome.skippedCount == 0) || !outcome.failures.empty();
    }

    // Tells a file the engine skipped and writes the file's report line; answers whether it failed.
    bool finishFile(const JobFile& file, BatchOutcome& outcome) {
        FileFate fate;
        fate.input = file.shown;
        fate.seconds = outcome.milliseconds / 1000.0;
        fate.warnings = outcome.warnings;
        if (!outcome.failures.empty()) {
            fate.status = "failed";
            fate.kind = outcome.failures.front().kind;
            fate.reason = outcome.failures.front().reason;
        } else if (outcome.skippedCount > 0) {
            tellSkipped(file, outcome, fate);
        } else if (outcome.wordCount + outcome.sheetCount == 0) {
            fate.status = outcome.stopped ? "left" : "failed";
            if (outcome.stopped) fate.kind = FailureKind::stopped;
        }
        // Where the engine wrote it: its whole path, or "-" for standard output.
        if (fate.output.empty() && !outcome.outputs.empty())
            fate.output = outcome.outputs.size() == 1 ? outcome.outputs.front() : commonFolder(outcome.outputs);
        report.add(fate);
        return fileFailed(outcome);
    }

    void tellSkipped(const JobFile& file, const BatchOutcome& outcome, FileFate& fate) {
        const std::u16string existing = outcome.files.skippedOutputs.empty() ? std::u16string() : outcome.files.skippedOutputs.front();
        const std::string there = shownFromWorkingFolder(platform::fileNameToBytes(existing), workingFolder);
        const bool update = file.destination.ifExists == ExistingOutput::update;
        if (!script.quiet) {
            std::fprintf(stderr, "Skipped '%s': its output '%s' is %s.\n", utf16ToUtf8String(shownFileName(file.shown)).c_str(),
                         there.c_str(), update ? "up to date" : "there already");
            std::fflush(stderr);
        }
        fate.output = existing;
        fate.status = "skipped";
        fate.reason = update ? u"its output is up to date" : u"its output is there already";
    }

    static std::u16string commonFolder(const std::vector<std::u16string>& outputs) {
        std::u16string folder = outputs.front().substr(0, outputs.front().rfind(u'/') + 1);
        if (folder.size() > 1) folder.pop_back();
        return folder;
    }

    const ScriptRunSetup& setup;
    const CommandLineRequest& request;
    const ScriptChoices& script;
    const std::string workingFolder;
    std::string outputFolder;  // --outdir as a whole path, ending in '/'
    RunReport report;
    platform::SpooledInput spooledInput;
    std::string inputWorkFolder;  // the private folder of the name that leads to standard input
    std::vector<JobFileList> walkedItems;  // each argument's files, by its place among the arguments
    std::vector<JobFile> files;            // the files to convert, each with where its output goes
    platform::FolderHandle outputFolderHandle;  // --outdir as the run made or found it
    std::map<std::string, HeldOutputFolder> madeFolders;  // the folders below --outdir made so far
    std::int32_t passedOver = 0;
    std::vector<SetAsideEntry> setAside;  // the entries the walks passed over or could not take
};

}  // namespace

int runScriptFiles(const ScriptRunSetup& setup) {
    ScriptRun run(setup);
    return run.run();
}
