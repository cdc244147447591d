// The program run as a script runs it: an output folder that keeps the folders below a walked one,
// standard input and output, re-runs that number, replace or skip, a quiet run, the report, the same
// outputs and lines with several jobs, and the rule that a start typed in a terminal never hands its
// files over.
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "app/requests/DDEServer.h"
#include "tests/app/ProgramRunSupport.h"
#include "tests/app/ScriptRunDocuments.h"
#include "tests/app/documents/AuthoredDocuments.h"
#include "tests/support/FileBytes.h"
#include "tests/support/RtfWithoutTimes.h"
#include "tests/support/ScopedEnvironment.h"

namespace {

namespace fs = std::filesystem;
using apptest::RunResult;
using apptest::Streams;
using testsupport::readBytes;
using testsupport::writeBytes;

// Every file below the folder, by its path below it, with its bytes.
std::map<std::string, std::string> treeOf(const std::string& folder) {
    std::map<std::string, std::string> tree;
    if (!fs::exists(folder)) return tree;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const std::string below = fs::relative(entry.path(), folder).string();
        tree[below] = entry.is_directory() ? "<folder>" : readBytes(entry.path().string());
    }
    return tree;
}

// The tree of a folder of outputs, each without the minute it was written in: two runs compared may fall
// on either side of a minute.
std::map<std::string, std::string> outputsOf(const std::string& folder) {
    std::map<std::string, std::string> tree = treeOf(folder);
    for (auto& [path, bytes] : tree) bytes = testsupport::rtfWithoutTimes(bytes);
    return tree;
}

class ScriptRunTest : public apptest::ProgramRunTest {
protected:
    void SetUp() override {
        fs::create_directories(temporary.file("in/a"));
        fs::create_directories(temporary.file("in/c"));
        ASSERT_TRUE(writeBytes(temporary.file("in/a/b.xml"), apptest::wordDocumentOf("First b")));
        ASSERT_TRUE(writeBytes(temporary.file("in/c/b.xml"), apptest::wordDocumentOf("Second b")));
        namespace authored = apptest::authored;
        ASSERT_TRUE(authored::writePackage(
            temporary.file("in/c/book.xlsx"),
            authored::workbook({{"Q1", "worksheet", authored::worksheet(apptest::rowOfOneCell("Spring"))},
                                {"Q2", "worksheet", authored::worksheet(apptest::rowOfOneCell("Summer"))}})));
    }

    RunResult runWithInput(const std::vector<std::string>& arguments, const std::string& input) {
        EXPECT_TRUE(writeBytes(temporary.file("stdin"), input));
        Streams streams;
        streams.inputPath = temporary.file("stdin");
        return run(arguments, streams);
    }

    // The files the run left in the temporary-files folder (hidden work folders, spooled input).
    std::map<std::string, std::string> temporaryFiles() { return treeOf(home() + "cache/Vostrandimeko temporary files"); }
};

TEST_F(ScriptRunTest, OutputFolderKeepsTheFoldersBelowAWalkedFolder) {
    const RunResult result = run({"--outdir", "conv", "in"});
    ASSERT_EQ(result.status, 0) << result.errors;
    EXPECT_NE(readBytes(temporary.file("conv/a/b.rtf")).find("First b"), std::string::npos);
    EXPECT_NE(readBytes(temporary.file("conv/c/b.rtf")).find("Second b"), std::string::npos);
    EXPECT_TRUE(fs::is_directory(temporary.file("conv/c/book.csv")));
    EXPECT_FALSE(fs::exists(temporary.file("in/a/b.rtf"))) << "nothing beside the inputs";

    // A folder that cannot be made fails the run with its reason before anything converts.
    ASSERT_TRUE(writeBytes(temporary.file("blocked"), "a file in the folder's place"));
    const RunResult blocked = run({"--outdir", "blocked/out", "in"});
    EXPECT_EQ(blocked.status, 1);
    EXPECT_NE(blocked.errors.find("the output folder 'blocked/out' cannot be made"), std::string::npos) << blocked.errors;
    EXPECT_EQ(blocked.errors.find("in/a/b.xml"), std::string::npos) << "nothing was converted: " << blocked.errors;
}

TEST_F(ScriptRunTest, ReRunsNumberReplaceOrSkip) {
    ASSERT_EQ(run({"--outdir", "conv", "in/a"}).status, 0);
    // number, the default: the next free name.
    ASSERT_EQ(run({"--outdir", "conv", "--if-exists", "number", "in/a"}).status, 0);
    EXPECT_TRUE(fs::exists(temporary.file("conv/b1.rtf")));

    // replace: the same name, the new content, nothing else left.
    ASSERT_TRUE(writeBytes(temporary.file("in/a/b.xml"), apptest::wordDocumentOf("Changed b")));
    const RunResult replaced = run({"--outdir", "conv", "--if-exists", "replace", "in/a"});
    ASSERT_EQ(replaced.status, 0) << replaced.errors;
    EXPECT_NE(readBytes(temporary.file("conv/b.rtf")).find("Changed b"), std::string::npos);
    EXPECT_FALSE(fs::exists(temporary.file("conv/b2.rtf")));
    const auto before = treeOf(temporary.file("conv"));

    // skip: the nightly run again converts nothing and says so, with status 0.
    const RunResult skipped = run({"--outdir", "conv", "--if-exists", "skip", "--summary", "in/a"});
    EXPECT_EQ(skipped.status, 0) << skipped.errors;
    EXPECT_NE(skipped.errors.find("Skipped 'in/a/b.xml': its output 'conv/b.rtf' is there already."), std::string::npos)
        << skipped.errors;
    EXPECT_NE(skipped.output.find("One file was skipped: its output is there already."), std::string::npos)
        << skipped.output;
    EXPECT_EQ(treeOf(temporary.file("conv")), before);

    // A new file among them is the only one converted.
    ASSERT_TRUE(writeBytes(temporary.file("in/a/new.xml"), apptest::wordDocumentOf("New")));
    const RunResult again = run({"--outdir", "conv", "--if-exists", "skip", "-q", "in/a"});
    EXPECT_EQ(again.status, 0);
    EXPECT_EQ(again.errors, "") << "quiet";
    EXPECT_TRUE(fs::exists(temporary.file("conv/new.rtf")));
    EXPECT_FALSE(fs::exists(temporary.file("conv/b2.rtf")));
}

TEST_F(ScriptRunTest, StandardInputAndOutputCarryTheDocumentsOwnConversion) {
    const std::string document = apptest::wordDocumentOf("From a pipe");
    ASSERT_TRUE(writeBytes(temporary.file("own.xml"), document));
    ASSERT_EQ(run({"--to", "text", "own.xml"}).status, 0);
    const std::string own = readBytes(temporary.file("own.txt"));
    ASSERT_NE(own.find("From a pipe"), std::string::npos);

    const RunResult piped = runWithInput({"--to", "text", "-"}, document);
    EXPECT_EQ(piped.status, 0) << piped.errors;
    EXPECT_EQ(piped.output, own);
    EXPECT_EQ(temporaryFiles().size(), 0u) << "the spooled input and its folder are gone";

    const RunResult toStandardOutput = run({"--to", "text", "-o", "-", "own.xml"});
    EXPECT_EQ(toStandardOutput.status, 0) << toStandardOutput.errors;
    EXPECT_EQ(toStandardOutput.output, own);

    // -o FILE takes the name it is given.
    const RunResult named = runWithInput({"--to", "text", "-o", "named.out", "-"}, document);
    EXPECT_EQ(named.status, 0) << named.errors;
    EXPECT_EQ(readBytes(temporary.file("named.out")), own);

    // After "--" a file named "-" is a file.
    ASSERT_TRUE(writeBytes(temporary.file("-"), document));
    const RunResult file = run({"--to", "text", "--", "-"});
    EXPECT_EQ(file.status, 0) << file.errors;
    EXPECT_EQ(readBytes(temporary.file("-.txt")), own);
}

// With -o FILE the output is finished in a private folder, but the progress lines (on a terminal) and the
// log name it by FILE as typed, as the person will find it: with one job or several, from a file or
// standard input.
TEST_F(ScriptRunTest, AnOutputNamedByOptionIsToldByThatName) {
    logInDefaultFolder();
    const struct {
        const char* what;
        std::vector<std::string> arguments;
        const char* shownOutput;
    } cases[] = {
        {"a document", {"--to", "text", "-o", "dest/report.txt", "in/a/b.xml"}, "dest/report.txt"},
        {"several jobs", {"--jobs", "2", "--to", "text", "-o", "dest/jobs.txt", "in/a/b.xml"}, "dest/jobs.txt"},
        {"standard input", {"--to", "rtf", "-o", "dest/piped.rtf", "-"}, "dest/piped.rtf"},
        {"one sheet of a workbook", {"--sheet", "Q2", "-o", "dest/summer.csv", "in/c/book.xlsx"}, "dest/summer.csv"},
    };
    fs::create_directories(temporary.file("dest"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(home() + "Documents/Vostrandimeko logs");
        ASSERT_TRUE(writeBytes(temporary.file("stdin"), apptest::wordDocumentOf("Piped")));
        Streams streams;
        streams.inputPath = temporary.file("stdin");
        const RunResult result = runOnTerminal(c.arguments, 400, streams);
        ASSERT_EQ(result.status, 0) << result.errors;
        EXPECT_TRUE(fs::exists(temporary.file(c.shownOutput)));
        // The updating line of one job ("Writing: dest/report.txt"), or a worker's line for the file.
        EXPECT_NE(result.errors.find(c.shownOutput), std::string::npos) << result.errors;
        EXPECT_EQ(result.errors.find("Vostrandimeko work"), std::string::npos) << result.errors;
        const std::string log = logText();
        EXPECT_NE(log.find(c.shownOutput), std::string::npos) << log;
        EXPECT_EQ(log.find("Vostrandimeko work"), std::string::npos) << log;
    }
}

// Standard input that is a folder (`vostrandimeko - < dir`) is told as such, not as a fault of the
// temporary-files folder it would have been read into.
TEST_F(ScriptRunTest, StandardInputThatIsAFolderIsToldSo) {
    Streams streams;
    streams.inputPath = temporary.file("in");
    const RunResult result = run({"-"}, streams);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.errors, "vostrandimeko: standard input is a folder, and only a file can be converted from it\n");
}

TEST_F(ScriptRunTest, AWorkbookOfSeveralSheetsToStandardOutputNeedsItsSheet) {
    const std::string workbook = readBytes(temporary.file("in/c/book.xlsx"));
    const RunResult refused = runWithInput({"-"}, workbook);
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.output, "");
    EXPECT_NE(refused.errors.find("choose it with --sheet NAME-OR-NUMBER"), std::string::npos) << refused.errors;

    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"--sheet", "2", "-"}, std::vector<std::string>{"--sheet", "Q2", "-"}}) {
        const RunResult chosen = runWithInput(arguments, workbook);
        EXPECT_EQ(chosen.status, 0) << chosen.errors;
        EXPECT_NE(chosen.output.find("Summer"), std::string::npos) << chosen.output;
        EXPECT_EQ(chosen.output.find("Spring"), std::string::npos) << chosen.output;
    }
    const RunResult missing = runWithInput({"--sheet", "Q9", "-"}, workbook);
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.errors.find("the workbook has no sheet 'Q9' (its 2 sheets: Q1, Q2)"), std::string::npos)
        << missing.errors;

    // With a file, the sheet is written under the workbook's name.
    const RunResult toFolder = run({"--sheet", "Q1", "--outdir", "conv", "in/c/book.xlsx"});
    EXPECT_EQ(toFolder.status, 0) << toFolder.errors;
    EXPECT_NE(readBytes(temporary.file("conv/book.csv")).find("Spring"), std::string::npos);
}

TEST_F(ScriptRunTest, TheReportHasALineForEveryFileAndKeepsNamesThatAreNotUtf8) {
    ASSERT_TRUE(writeBytes(temporary.file("in/a/caf\xE9.xml"), apptest::wordDocumentOf("Latin-1 name")));
    ASSERT_TRUE(writeBytes(temporary.file("in/a/broken.docx"), "not a package"));
    ASSERT_EQ(run({"--outdir", "conv/c", "in/c/b.xml"}).status, 0);
    const RunResult result = run({"--outdir", "conv", "--if-exists", "skip", "--report", "report.jsonl", "-q", "in"});
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.errors.find("broken.docx"), std::string::npos) << "failures are told when quiet: " << result.errors;
    const std::string report = readBytes(temporary.file("report.jsonl"));
    const std::string out = temporary.file("conv/");
    EXPECT_NE(report.find("{\"input\":\"in/c/b.xml\",\"output\":\"" + out + "c/b.rtf\",\"status\":\"skipped\""),
              std::string::npos) << report;
    EXPECT_NE(report.find("{\"input\":\"in/a/b.xml\",\"output\":\"" + out + "a/b.rtf\",\"status\":\"converted\",\"reason\":null"),
              std::string::npos) << report;
    EXPECT_NE(report.find("{\"input\":\"in/a/caf\\udce9.xml\",\"output\":\"" + out + "a/caf\\udce9.rtf\",\"status\":\"converted\""),
              std::string::npos) << report;
    EXPECT_TRUE(std::regex_search(report, std::regex("\\{\"input\":\"in/a/broken.docx\",\"output\":null,\"status\":\"failed\","
                                                     "\"kind\":\"unknown format\",\"reason\":\"it is a plain text file[^\"]*\","
                                                     "\"warnings\":\\[\\],\"seconds\":[0-9]+\\.[0-9]{3}\\}\n")))
        << report;
    std::size_t lines = 0;
    for (const char c : report) lines += c == '\n' ? 1 : 0;
    EXPECT_EQ(lines, 5u) << report;
}

// Every option with and without several jobs: the same outputs, the same lines, the same report.
TEST_F(ScriptRunTest, SeveralJobsGiveTheSameOutputsLinesAndReport) {
    ASSERT_TRUE(writeBytes(temporary.file("in/a/d.xml"), apptest::wordDocumentOf("Fourth")));
    ASSERT_TRUE(writeBytes(temporary.file("in/a/e.xml"), "not a document"));
    ASSERT_EQ(run({"--outdir", "first", "in/a/d.xml"}).status, 0);
    ASSERT_EQ(run({"--outdir", "second", "in/a/d.xml"}).status, 0);
    const auto masked = [](std::string text, const std::string& folder) {
        text = std::regex_replace(text, std::regex("\"seconds\":[0-9.]+"), "\"seconds\":S");
        // The private folder an output is finished in has a name of its own each time.
        text = std::regex_replace(text, std::regex("\\.Vostrandimeko work [A-Za-z0-9]{6}"), "WORK");
        for (std::size_t at = text.find(folder); at != std::string::npos; at = text.find(folder, at)) text.replace(at, folder.size(), "OUT");
        return text;
    };
    for (const std::vector<std::string>& options :
         {std::vector<std::string>{"--if-exists", "skip", "--summary"}, std::vector<std::string>{"-q", "--to", "text"},
          std::vector<std::string>{"--if-exists", "replace", "--sheet", "Q2"}}) {
        std::string shown;
        for (const std::string& option : options) shown += option + " ";
        std::vector<RunResult> results;
        std::vector<std::string> reports;
        for (const std::string folder : {"first", "second"}) {
            std::vector<std::string> arguments = {"--outdir", folder, "--report", folder + ".jsonl"};
            if (folder == "second") arguments.insert(arguments.begin(), {"--jobs", "2"});
            arguments.insert(arguments.end(), options.begin(), options.end());
            arguments.push_back("in");
            results.push_back(run(arguments));
            reports.push_back(masked(readBytes(temporary.file(folder + ".jsonl")), temporary.file(folder)));
            results.back().output = masked(results.back().output, temporary.file(folder));
            results.back().errors = masked(results.back().errors, temporary.file(folder));
        }
        EXPECT_EQ(results[0].status, results[1].status) << shown;
        EXPECT_EQ(results[0].output, results[1].output) << shown;
        EXPECT_EQ(results[0].errors, results[1].errors) << shown;
        EXPECT_EQ(reports[0], reports[1]) << shown;
        EXPECT_EQ(outputsOf(temporary.file("first")), outputsOf(temporary.file("second"))) << shown;
    }
}

// A start typed in a terminal converts its files itself, even beside a running program; the same start
// without a terminal hands them over (ShellIntegrationRunTest), and so does the desktop's.
TEST_F(ScriptRunTest, AStartTypedInATerminalNeverHandsItsFilesOver) {
    const int terminal = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(terminal, 0);
    ASSERT_EQ(::grantpt(terminal), 0);
    ASSERT_EQ(::unlockpt(terminal), 0);
    const std::string terminalPath = ::ptsname(terminal);
    const std::string runtime = temporary.path() + "runtime";
    fs::create_directories(runtime);
    fs::permissions(runtime, fs::perms::owner_all);
    testsupport::ScopedEnvironment runtimeVariable("XDG_RUNTIME_DIR", runtime.c_str());
    environment = {"XDG_RUNTIME_DIR=" + runtime};
    CDDEServer running(nullptr);
    ASSERT_TRUE(running.start());

    Streams streams;
    streams.errorsPath = terminalPath;
    const RunResult typed = run({"in/a/b.xml"}, streams);
    EXPECT_EQ(typed.status, 0);
    EXPECT_EQ(typed.output.find("already running"), std::string::npos) << typed.output;
    EXPECT_TRUE(fs::exists(temporary.file("in/a/b.rtf")));
    EXPECT_TRUE(running.takeOpenBatches().empty());
    running.stop();
    ::close(terminal);
}

}  // namespace
