// Each file's destination, as the run decides it and hands it over with the file: every output goes where
// its own file's destination says, with one job or several, and the summary and the report name where the
// outputs went. A file that fails leaves nothing of its destination to the file after it.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/files/TrailingSeparators.h"
#include "tests/app/ProgramRunSupport.h"
#include "tests/app/ScriptRunDocuments.h"
#include "tests/support/FileBytes.h"

namespace {

namespace fs = std::filesystem;
using apptest::RunResult;
using testsupport::readBytes;
using testsupport::writeBytes;

// One input's output: the input as the report names it, its output below the working folder ("-" for
// standard output), and a word of the input's text that the output holds.
struct ExpectedOutput {
    std::string input;
    std::string output;
    std::string text;
};

class OutputDestinationRunTest : public apptest::ProgramRunTest {
protected:
    void SetUp() override {
        fs::create_directories(temporary.file("in/sub"));
        fs::create_directories(temporary.file("sub"));
        ASSERT_TRUE(writeBytes(temporary.file("a.xml"), apptest::wordDocumentOf("Alpha")));
        ASSERT_TRUE(writeBytes(temporary.file("c.xml"), apptest::wordDocumentOf("Gamma")));
        ASSERT_TRUE(writeBytes(temporary.file("in/b.xml"), apptest::wordDocumentOf("Beta")));
        ASSERT_TRUE(writeBytes(temporary.file("in/sub/d.xml"), apptest::wordDocumentOf("Delta")));
        ASSERT_TRUE(writeBytes(temporary.file("given.xml"), apptest::wordDocumentOf("Given")));
        // Cut short: its reading fails.
        ASSERT_TRUE(writeBytes(temporary.file("bad.xml"), apptest::wordDocumentOf("Broken").substr(0, 90)));
    }

    // The program run in the temporary folder, given.xml on its standard input, once for each number of jobs.
    std::vector<std::pair<std::string, RunResult>> runWithJobs(const std::vector<std::string>& arguments,
                                                               const std::string& input = "given.xml") {
        std::vector<std::pair<std::string, RunResult>> results;
        for (const char* jobs : {"1", "2"}) {
            for (const char* made : {"a.rtf", "c.rtf", "in/b.rtf", "in/sub/d.rtf", "sub/out.rtf", "out.rtf", "conv", "r.jsonl"})
                fs::remove_all(temporary.file(made));
            std::vector<std::string> withJobs = {"--jobs", jobs};
            withJobs.insert(withJobs.end(), arguments.begin(), arguments.end());
            apptest::Streams streams;
            streams.inputPath = temporary.file(input);
            results.emplace_back(std::string("--jobs ") + jobs, run(withJobs, streams));
        }
        return results;
    }

    std::string workingFolder() { return platform::withoutTrailingSeparators(temporary.path()); }
};

TEST_F(OutputDestinationRunTest, EachOutputGoesWhereItsFileWasSentAndIsToldSo) {
    const std::string here = workingFolder();
    const struct {
        const char* what;
        std::vector<std::string> arguments;
        std::vector<ExpectedOutput> outputs;
        std::string summary;  // the summary's sentence of where the files went; empty: not checked
    } cases[] = {
        {"beside the inputs", {"a.xml", "c.xml"}, {{"a.xml", "a.rtf", "Alpha"}, {"c.xml", "c.rtf", "Gamma"}},
         "They were saved in the same folder as the original files"},
        {"--outdir, a walked folder keeping the folders below it",
         {"--outdir", "conv", "a.xml", "in"},
         {{"a.xml", "conv/a.rtf", "Alpha"}, {"in/b.xml", "conv/b.rtf", "Beta"}, {"in/sub/d.xml", "conv/sub/d.rtf", "Delta"}},
         "They were saved in the folder '" + here + "/conv'"},
        {"-o FILE", {"-o", "sub/out.rtf", "a.xml"}, {{"a.xml", "sub/out.rtf", "Alpha"}},
         "It was saved in the folder '" + here + "/sub'"},
        {"-o -", {"-o", "-", "a.xml"}, {{"a.xml", "-", "Alpha"}}, "It was written to standard output"},
        {"standard input", {"-"}, {{"-", "-", "Given"}}, "It was written to standard output"},
        {"standard input to -o FILE", {"-o", "out.rtf", "-"}, {{"-", "out.rtf", "Given"}},
         "It was saved in the folder '" + here + "'"},
        // Partly where the preferences put outputs: the summary tells the preferences' place.
        {"standard input beside a file", {"-", "c.xml"}, {{"-", "-", "Given"}, {"c.xml", "c.rtf", "Gamma"}}, ""},
    };
    for (const auto& c : cases) {
        std::vector<std::string> arguments = {"--summary", "--report", "r.jsonl"};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        for (const auto& [jobs, result] : runWithJobs(arguments)) {
            SCOPED_TRACE(std::string(c.what) + ", " + jobs);
            ASSERT_EQ(result.status, 0) << result.errors;
            const std::string report = readBytes(temporary.file("r.jsonl"));
            bool anyToStandardOutput = false;
            for (const ExpectedOutput& expected : c.outputs) {
                const bool toStandardOutput = expected.output == "-";
                anyToStandardOutput = anyToStandardOutput || toStandardOutput;
                const std::string where = toStandardOutput ? result.output : readBytes(temporary.file(expected.output));
                EXPECT_NE(where.find(expected.text), std::string::npos) << expected.output;
                const std::string reported = toStandardOutput ? "-" : here + "/" + expected.output;
                EXPECT_NE(report.find("{\"input\":\"" + expected.input + "\",\"output\":\"" + reported + "\",\"status\":\"converted\""),
                          std::string::npos)
                    << report;
            }
            // Nothing else is written to standard output than the output sent there; the summary then
            // goes to standard error.
            if (!anyToStandardOutput) {
                EXPECT_EQ(result.output.find("{\\rtf"), std::string::npos);
            }
            const std::string told = result.output + result.errors;
            if (!c.summary.empty()) {
                EXPECT_NE(told.find("format.\n\n" + c.summary + "."), std::string::npos) << told;
            }
        }
    }
}

// A failure in one file (its reading raises it) ends that file alone: the file after it goes where its
// own destination says, not where the failed one's would have gone.
TEST_F(OutputDestinationRunTest, AFailedFileLeavesItsDestinationToNoOtherFile) {
    const struct {
        const char* what;
        std::vector<std::string> arguments;
        std::string standardInput;
        const char* besideOutput;       // the output written beside its input; null: none
        const char* onStandardOutput;   // the text standard output holds; null: nothing converted there
    } cases[] = {
        {"standard input fails, a file beside converts", {"-", "c.xml"}, "bad.xml", "c.rtf", nullptr},
        {"a file beside fails, standard input converts", {"bad.xml", "-"}, "given.xml", nullptr, "Given"},
    };
    for (const auto& c : cases) {
        for (const auto& [jobs, result] : runWithJobs(c.arguments, c.standardInput)) {
            SCOPED_TRACE(std::string(c.what) + ", " + jobs);
            EXPECT_EQ(result.status, 1) << result.errors;
            EXPECT_NE(result.errors.find("Could not convert the file '"), std::string::npos) << result.errors;
            if (c.besideOutput != nullptr) {
                EXPECT_NE(readBytes(temporary.file(c.besideOutput)).find("Gamma"), std::string::npos);
            }
            EXPECT_FALSE(fs::exists(temporary.file("bad.rtf")));
            if (c.onStandardOutput != nullptr) {
                EXPECT_NE(result.output.find(c.onStandardOutput), std::string::npos) << result.output;
            } else {
                EXPECT_EQ(result.output.find("{\\rtf"), std::string::npos) << result.output;
            }
        }
    }
}

}  // namespace
