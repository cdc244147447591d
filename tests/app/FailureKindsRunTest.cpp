// A failure's kind and reason reach the report whole, as they were found, one job or several: three files
// that fail for three different reasons (a damaged package, a workbook with a password of its own, an
// output whose folder a file stands in) each have their kind's word and the reason alone, and the summary
// names each with the sentence standard error tells.
#include <filesystem>
#include <string>
#include <vector>

#include "tests/app/ProgramRunSupport.h"
#include "tests/app/ScriptRunDocuments.h"
#include "tests/support/FileBytes.h"

namespace {

namespace fs = std::filesystem;
using apptest::RunResult;
using testsupport::readBytes;
using testsupport::writeBytes;

const std::string kData = VDK_TEST_DATA_DIR;

struct KindCase {
    const char* input;
    const char* kind;
    const char* reasonStart;  // the reason alone starts so
    const char* toldStart;    // the summary's line, with the file's name, starts so
};

const KindCase kCases[] = {
    {"in/broken.docx", "damaged", "it is damaged", "Could not convert the file 'in/broken.docx' because it is damaged"},
    {"in/Locked.xlsx", "protected", "This workbook of Office 2007 is protected by a password of its own",
     "Could not convert the file 'in/Locked.xlsx'. This workbook of Office 2007 is protected"},
    {"in/sub/a.xml", "destination refused", "the converted file cannot be written in the folder",
     "Could not convert the file 'in/sub/a.xml' because the converted file cannot be written"},
};

class FailureKindsRunTest : public apptest::ProgramRunTest {
protected:
    void SetUp() override {
        apptest::ProgramRunTest::SetUp();
        fs::create_directories(temporary.file("in/sub"));
        fs::copy_file(kData + "/damaged/document-cut-short.docx", temporary.file("in/broken.docx"));
        fs::copy_file(kData + "/../import/encrypted/password-standard.xlsx", temporary.file("in/Locked.xlsx"));
        ASSERT_TRUE(writeBytes(temporary.file("in/sub/a.xml"), apptest::wordDocumentOf("Alpha")));
        // The folder a's output goes to cannot be made: a file stands in its place.
        fs::create_directories(temporary.file("conv"));
        ASSERT_TRUE(writeBytes(temporary.file("conv/sub"), "not a folder"));
    }

    // The report's line of the input.
    static std::string lineOf(const std::string& report, const std::string& input) {
        const std::size_t start = report.find("{\"input\":\"" + input + "\"");
        if (start == std::string::npos) return {};
        return report.substr(start, report.find('\n', start) - start);
    }
};

TEST_F(FailureKindsRunTest, EachFailureIsToldByItsKindAndItsReasonAloneWithOneJobOrSeveral) {
    for (const std::vector<std::string>& jobs : {std::vector<std::string>{}, std::vector<std::string>{"--jobs", "2"}}) {
        SCOPED_TRACE(jobs.empty() ? "one job" : "two jobs");
        std::vector<std::string> arguments = {"--outdir", "conv", "--summary", "--report", "r.jsonl"};
        arguments.insert(arguments.end(), jobs.begin(), jobs.end());
        arguments.push_back("in");
        const RunResult result = run(arguments);
        EXPECT_EQ(result.status, 1) << result.errors;
        const std::string report = readBytes(temporary.file("r.jsonl"));
        for (const KindCase& c : kCases) {
            const std::string line = lineOf(report, c.input);
            EXPECT_NE(line.find(std::string("\"status\":\"failed\",\"kind\":\"") + c.kind + "\",\"reason\":\"" + c.reasonStart),
                      std::string::npos)
                << line << "\n" << report;
            // The file's name is in "input" alone.
            EXPECT_EQ(line.find(c.input, 1), line.find(c.input)) << line;
            EXPECT_NE(result.output.find(c.toldStart), std::string::npos) << c.input << "\n" << result.output;
            EXPECT_NE(result.errors.find(c.toldStart), std::string::npos) << c.input << "\n" << result.errors;
        }
    }
}

}  // namespace
