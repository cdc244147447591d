// What the program run as a process says of a file it could not convert, on standard error: each
// failure's line and the detail line of the failure that ended it.
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/app/ProgramRunSupport.h"
#include "tests/support/FileBytes.h"

namespace {

using apptest::ProgramRunTest;
using apptest::RunResult;
using testsupport::writeBytes;

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) lines.push_back(line);
    return lines;
}

// The lines that tell a failed file, each with whether the detail line follows it.
struct FailureLine {
    std::string text;
    bool detailFollows;
};

std::vector<FailureLine> failureLinesOf(const std::string& errors) {
    static const std::regex detail("error -?[0-9]+ at [A-Za-z_()]+:[0-9]+");
    const std::vector<std::string> lines = linesOf(errors);
    std::vector<FailureLine> failures;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (!lines[i].starts_with("Could not convert the file ")) continue;
        failures.push_back({lines[i], i + 1 < lines.size() && std::regex_match(lines[i + 1], detail)});
    }
    return failures;
}

class FailedFileLinesRunTest : public ProgramRunTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(writeBytes(temporary.file("cut.docx"), "PK\x03\x04 cut short"));
        ASSERT_TRUE(writeBytes(temporary.file("plain.docx"), "not a package at all"));
        ASSERT_TRUE(writeBytes(temporary.file("notes.txt"), "plain text\n"));
        ASSERT_TRUE(writeBytes(temporary.file("empty.docx"), ""));
    }
};

TEST_F(FailedFileLinesRunTest, EveryFailedFileIsFollowedByItsErrorLineAloneAndInABatch) {
    const struct {
        const char* what;
        std::vector<std::string> arguments;
    } cases[] = {
        {"a damaged file alone", {"cut.docx"}},
        {"a missing file alone", {"gone.docx"}},
        {"a file of no known format alone", {"notes.txt"}},
        {"an empty file alone", {"empty.docx"}},
        {"two damaged files", {"cut.docx", "plain.docx"}},
        {"a missing file beside damaged ones", {"gone.docx", "cut.docx", "notes.txt", "empty.docx"}},
    };
    for (const auto& item : cases) {
        const RunResult result = run(item.arguments);
        EXPECT_EQ(result.status, 1) << item.what;
        const std::vector<FailureLine> failures = failureLinesOf(result.errors);
        EXPECT_EQ(failures.size(), item.arguments.size()) << item.what << ":\n" << result.errors;
        for (const FailureLine& failure : failures)
            EXPECT_TRUE(failure.detailFollows) << item.what << ": " << failure.text << "\n" << result.errors;
    }
}

}  // namespace
