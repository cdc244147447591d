// Output names past the 255 bytes a file name may have, through the program: the name the program makes
// is shortened at a character and the file converts with a warning that names the output as written, on
// standard error, in the summary and in the report, alike with --outdir and with several jobs; two inputs
// whose long names agree as far as their outputs' names keep them are numbered apart, never written over
// one another. The name -o gives is the person's own: past the limit it is refused, not shortened.
#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "tests/app/ProgramRunSupport.h"
#include "tests/app/documents/AuthoredDocuments.h"
#include "tests/support/FileBytes.h"

namespace {

namespace fs = std::filesystem;
using apptest::RunResult;

std::string times(const std::string& character, std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i) text += character;
    return text;
}

const std::string kCjk = "\xE8\xA1\xA8";  // 3 bytes
// Names of 255 bytes whose outputs' (".rtf" for ".x") would take 257: both keep 83 characters.
const std::string kFirst = times(kCjk, 84) + "A.x";
const std::string kSecond = times(kCjk, 84) + "B.x";
const std::string kFirstOutput = times(kCjk, 83) + ".rtf";
const std::string kSecondOutput = times(kCjk, 83) + "1.rtf";

std::string shortenedWarning(const std::string& output) {
    return "its output's name would be longer than the 255 bytes a file's name may be, so it was written as '" +
           output + "'";
}

std::string shortenedLine(const std::string& input, const std::string& output) {
    return "The file '" + input + "' was converted, but " + shortenedWarning(output) + ".";
}

class LongOutputNamesRunTest : public apptest::ProgramRunTest {
protected:
    void SetUp() override {
        fs::create_directories(temporary.file("in"));
        for (const auto& [name, text] : std::map<std::string, std::string>{{kFirst, "First"}, {kSecond, "Second"}})
            ASSERT_TRUE(apptest::authored::writeDocx(temporary.file("in/" + name), apptest::authored::paragraph(text), ""));
    }
    // The report's lines, each without its time.
    std::string reportOf(const std::string& name) const {
        return std::regex_replace(testsupport::readBytes(temporary.file(name)), std::regex("\"seconds\":[0-9.]+"), "S");
    }
};

TEST_F(LongOutputNamesRunTest, ShortenedNamesAreToldWhereverTheOutputsGo) {
    struct Case {
        const char* title;
        std::vector<std::string> options;
        std::string outputs;  // the folder the outputs go to
    };
    const Case cases[] = {
        {"beside the inputs", {}, "in/"},
        {"into --outdir", {"--outdir", "converted"}, "converted/"},
        {"with two jobs", {"--jobs", "2", "--outdir", "jobs"}, "jobs/"},
        // Numbered apart before either is written, not as the second finds the first's output there.
        {"replacing what is there", {"--if-exists", "replace", "--outdir", "replaced"}, "replaced/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        std::vector<std::string> arguments = {"--summary", "--log", "--report", "report.jsonl"};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        arguments.push_back("in");
        const RunResult result = run(arguments);
        const std::pair<std::string, std::string> outputs[] = {{kFirst, kFirstOutput}, {kSecond, kSecondOutput}};
        EXPECT_EQ(result.status, 0) << result.errors;
        // Each document stands under its own shortened name: neither was written over the other.
        for (const auto& [input, output] : outputs) {
            const std::string text = input == kFirst ? "First" : "Second";
            EXPECT_NE(testsupport::readBytes(temporary.file(c.outputs + output)).find(text), std::string::npos) << output;
            EXPECT_NE(result.errors.find(shortenedLine("in/" + input, output)), std::string::npos) << result.errors;
            EXPECT_NE(reportOf("report.jsonl").find(shortenedLine("in/" + input, output)), std::string::npos)
                << reportOf("report.jsonl");
            EXPECT_NE(logText().find(input + "' was converted, but " + shortenedWarning(output)), std::string::npos) << logText();
        }
        EXPECT_NE(result.output.find("Converted with a warning (outputs written under a shortened name): 2."),
                  std::string::npos)
            << result.output;
        fs::remove(temporary.file("report.jsonl"));
        fs::remove_all(home() + "Documents/Vostrandimeko logs");
        // The next run walks "in" again: its documents alone.
        for (const auto& [input, output] : outputs) fs::remove(temporary.file("in/" + output));
    }
}

// The name -o gives is written as it is or not at all: one byte past the limit refuses the run before
// anything is read, naming it, and leaves nothing behind.
TEST_F(LongOutputNamesRunTest, AnOutputNamedByOptionPastTheLimitIsRefused) {
    const std::string named = std::string(252, 'o') + ".txt";
    const RunResult result = run({"-o", named, "in/" + kFirst});
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.errors.find("vostrandimeko: --output '" + named + "' names a file whose name is 256 bytes long, "
                                 "more than the 255 bytes a file's name may have in its folder"),
              std::string::npos)
        << result.errors;
    for (const auto& entry : fs::directory_iterator(temporary.path()))
        EXPECT_EQ(entry.path().filename().string().find("ooo"), std::string::npos) << "nothing is written";
}

}  // namespace
