// What a script's run accounts for beyond the files it converts: options that name one of its inputs
// are refused before anything is touched, every entry a folder's walk met has its report line (those of
// other kinds passed over, those whose names the program cannot take failed and told), and the summary
// names the folder the outputs really went to.
#include <filesystem>
#include <regex>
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

// A name of 255 bytes: one more than the program holds.
// The longest name a file system takes: an empty file so named fails as no package, like any other.
const std::string kLongestName = std::string(250, 'a') + ".docx";

class ScriptRunAccountTest : public apptest::ProgramRunTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(writeBytes(temporary.file("a.xml"), apptest::wordDocumentOf("Alpha")));
        fs::create_directories(temporary.file("in"));
        ASSERT_TRUE(writeBytes(temporary.file("in/b.xml"), apptest::wordDocumentOf("Beta")));
        ASSERT_TRUE(writeBytes(temporary.file("in/c.xml"), apptest::wordDocumentOf("Gamma")));
    }
};

TEST_F(ScriptRunAccountTest, AnOptionThatNamesAnInputIsRefusedBeforeAnythingIsTouched) {
    fs::create_hard_link(temporary.file("a.xml"), temporary.file("hard.xml"));
    const struct {
        const char* what;
        std::vector<std::string> arguments;
        const char* line;
    } cases[] = {
        {"the report is the input", {"--report", "a.xml", "a.xml"}, "--report 'a.xml' names 'a.xml', a file to convert"},
        {"-o is the input, spelled another way", {"-o", "./a.xml", "a.xml"}, "--output './a.xml' names 'a.xml'"},
        {"--outdir is the input file", {"--outdir", "a.xml", "a.xml"}, "--outdir 'a.xml' names 'a.xml'"},
        {"the report is a hard link to the input", {"--report", "hard.xml", "a.xml"}, "--report 'hard.xml' names 'a.xml'"},
        {"the report is a file the walk finds", {"--report", "in/b.xml", "in"}, "--report 'in/b.xml' names 'in/b.xml'"},
        {"the report is the -o output", {"--report", "out.rtf", "-o", "./out.rtf", "a.xml"},
         "--report 'out.rtf' names the output of --output './out.rtf'"},
    };
    const std::string alpha = readBytes(temporary.file("a.xml"));
    const std::string beta = readBytes(temporary.file("in/b.xml"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const RunResult result = run(c.arguments);
        EXPECT_EQ(result.status, 2);
        EXPECT_NE(result.errors.find(std::string("vostrandimeko: ") + c.line), std::string::npos) << result.errors;
        EXPECT_EQ(result.output, "");
        EXPECT_EQ(readBytes(temporary.file("a.xml")), alpha);
        EXPECT_EQ(readBytes(temporary.file("in/b.xml")), beta);
        for (const char* output : {"a.rtf", "out.rtf", "in/b.rtf", "in/c.rtf"})
            EXPECT_FALSE(fs::exists(temporary.file(output))) << output;
    }

    // Names that cross nothing: the run goes on.
    const RunResult apart = run({"--report", "r.jsonl", "-o", "out.rtf", "a.xml"});
    EXPECT_EQ(apart.status, 0) << apart.errors;
    EXPECT_NE(readBytes(temporary.file("out.rtf")).find("Alpha"), std::string::npos);
}

// The same lines, in the same order, whatever options carry the report and however many jobs convert.
TEST_F(ScriptRunAccountTest, EveryEntryOfAWalkedFolderHasItsReportLine) {
    ASSERT_TRUE(writeBytes(temporary.file("in/old.rtf"), "{\\rtf1 an earlier output}"));
    ASSERT_TRUE(writeBytes(temporary.file("in/scan.pdf"), "%PDF-1.4\n"));
    ASSERT_TRUE(writeBytes(temporary.file("in/" + kLongestName), ""));
    const std::string untaken = "Could not convert the file 'in/" + kLongestName + "' because ";
    const std::vector<std::vector<std::string>> optionSets = {
        {},
        {"--jobs", "2"},
        {"--outdir", "conv"},
        {"--outdir", "conv", "--jobs", "2"},
        {"--if-exists", "skip", "-q"},
        {"--if-exists", "skip", "-q", "--jobs", "2"},
    };
    std::string firstReport;
    for (const std::vector<std::string>& options : optionSets) {
        std::string shown;
        for (const std::string& option : options) shown += option + " ";
        SCOPED_TRACE(shown);
        fs::remove_all(temporary.file("conv"));
        for (const char* output : {"in/b.rtf", "in/c.rtf"}) fs::remove(temporary.file(output));
        std::vector<std::string> arguments = {"--report", "r.jsonl"};
        arguments.insert(arguments.end(), options.begin(), options.end());
        arguments.push_back("in");
        const RunResult result = run(arguments);
        EXPECT_EQ(result.status, 1) << result.errors;
        EXPECT_NE(result.errors.find(untaken), std::string::npos) << result.errors;

        const std::string report = readBytes(temporary.file("r.jsonl"));
        for (const char* passedOver : {"in/old.rtf", "in/scan.pdf"}) {
            EXPECT_NE(report.find(std::string("{\"input\":\"") + passedOver +
                                  "\",\"output\":null,\"status\":\"passed over\",\"kind\":\"passed over\","
                                  "\"reason\":\"it is a file of another kind\","
                                  "\"warnings\":[],\"seconds\":0.000}\n"),
                      std::string::npos)
                << report;
        }
        const std::size_t failed = report.find("{\"input\":\"in/" + kLongestName + "\",\"output\":null,\"status\":\"failed\","
                                               "\"kind\":\"");
        EXPECT_NE(failed, std::string::npos) << report;
        // Its reason is the reason alone: the file's name is in "input".
        const std::size_t lineEnd = report.find('\n', failed);
        EXPECT_EQ(report.substr(failed, lineEnd - failed).find("\"reason\":\"Could not"), std::string::npos) << report;
        // First by its name, told before the files after it convert.
        const std::size_t firstConverted = report.find("\"status\":\"converted\"");
        EXPECT_NE(firstConverted, std::string::npos) << report;
        EXPECT_LT(failed, firstConverted) << report;
        EXPECT_LT(report.find("passed over"), firstConverted) << report;

        std::string masked = std::regex_replace(report, std::regex("\"output\":\"[^\"]*/"), "\"output\":\"OUT/");
        masked = std::regex_replace(masked, std::regex("\"seconds\":[0-9.]+"), "\"seconds\":S");
        if (firstReport.empty()) firstReport = masked;
        EXPECT_EQ(masked, firstReport);
    }

    // Without a report the name is told and fails the run all the same, with several jobs too.
    for (const char* jobs : {"1", "2"}) {
        for (const char* output : {"in/b.rtf", "in/c.rtf"}) fs::remove(temporary.file(output));
        const RunResult plain = run({"--jobs", jobs, "in"});
        EXPECT_EQ(plain.status, 1) << jobs;
        EXPECT_NE(plain.errors.find(untaken), std::string::npos) << plain.errors;
    }
}

// The summary names where the outputs went, never a folder read from memory nobody wrote.
TEST_F(ScriptRunAccountTest, TheSummaryNamesWhereTheOutputsWent) {
    fs::create_directories(temporary.file("sub"));
    const std::string folder = platform::withoutTrailingSeparators(temporary.path());
    const struct {
        const char* what;
        std::vector<std::string> arguments;
        std::string sentence;
    } cases[] = {
        {"-o FILE in another folder", {"-o", "sub/out.rtf", "a.xml"}, "It was saved in the folder '" + folder + "/sub'."},
        {"-o FILE here", {"-o", "here.rtf", "a.xml"}, "It was saved in the folder '" + folder + "'."},
        {"--report beside the input", {"--report", "r.jsonl", "a.xml"}, "It was saved in the same folder as the original file."},
        {"--report and --outdir", {"--report", "r.jsonl", "--outdir", "conv", "a.xml"},
         "It was saved in the folder '" + folder + "/conv'."},
        {"-o -", {"-o", "-", "a.xml"}, "It was written to standard output."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> arguments = {"--summary"};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        const RunResult result = run(arguments);
        ASSERT_EQ(result.status, 0) << result.errors;
        // With standard output taken by the output, the summary goes to standard error.
        const std::string told = result.output + result.errors;
        EXPECT_NE(told.find("One Word Processing file was converted to RTF format.\n\n" + c.sentence), std::string::npos)
            << told;
    }
    EXPECT_TRUE(fs::exists(temporary.file("sub/out.rtf")));
    EXPECT_TRUE(fs::exists(temporary.file("a.rtf")));
    EXPECT_TRUE(fs::exists(temporary.file("conv/a.rtf")));
}

// A file named by a descriptor of the run ("/dev/fd/0", its standard input) is that run's file: a worker's
// descriptor of that number is another file, so such a run converts in one job, whatever --jobs asks.
TEST_F(ScriptRunAccountTest, AFileNamedByTheRunsDescriptorIsReadByTheRun) {
    ASSERT_TRUE(writeBytes(temporary.file("given.xml"), apptest::wordDocumentOf("Given on standard input")));
    ASSERT_TRUE(writeBytes(temporary.file("other.xml"), apptest::wordDocumentOf("Named")));
    apptest::Streams streams;
    streams.inputPath = temporary.file("given.xml");
    const RunResult result = run({"--jobs", "2", "--outdir", "conv", "/dev/fd/0", "other.xml"}, streams);
    EXPECT_EQ(result.status, 0) << result.errors;
    EXPECT_NE(readBytes(temporary.file("conv/0.rtf")).find("Given on standard input"), std::string::npos);
    EXPECT_NE(readBytes(temporary.file("conv/other.rtf")).find("Named"), std::string::npos);
}

}  // namespace
