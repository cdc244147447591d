// What the program run as a process says of a file it could not convert, on standard error: each
// failure's line, and where the failure was raised ("error N at UNIT:LINE") only when VOSTRANDIMEKO_DEBUG
// asks for it; the log gives that place on each failed file's line whatever the variable says.
#include <algorithm>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/app/ProgramRunSupport.h"
#include "tests/app/documents/AuthoredDocuments.h"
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

const std::regex& detailLine() {
    static const std::regex detail("error (-?[0-9]+) at ([A-Za-z0-9_()]+):([0-9]+)");
    return detail;
}

// The lines that tell a failed file, each with whether the detail line follows it, and the log's line
// that tells the same: the sentence, its full stop giving way to the failure's code and place.
struct FailureLine {
    std::string text;
    bool detailFollows;
    std::string logged;
};

std::vector<FailureLine> failureLinesOf(const std::string& errors) {
    const std::vector<std::string> lines = linesOf(errors);
    std::vector<FailureLine> failures;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (!lines[i].starts_with("Could not convert the file ") && !lines[i].starts_with("Could not take ")) continue;
        std::smatch place;
        const bool follows = i + 1 < lines.size() && std::regex_match(lines[i + 1], place, detailLine());
        const std::string logged = follows ? "# " + lines[i].substr(0, lines[i].size() - 1) + " (" + place[1].str() +
                                                 " " + place[3].str() + "@" + place[2].str() + ")"
                                           : std::string();
        failures.push_back({lines[i], follows, logged});
    }
    return failures;
}

// Whether the log tells the failed file's line with the failure's code and place where its full stop was:
// "# Could not convert the file 'a.docx' because ... (32003 95@BEngineImp)".
bool loggedWithPlace(const std::string& log, const std::string& line) {
    static const std::regex place("-?[0-9]+ [0-9]+@[A-Za-z0-9_()]+\\)\r\n");
    const std::string start = "# " + line.substr(0, line.size() - 1) + " (";
    const std::size_t at = log.find(start);
    if (at == std::string::npos) return false;
    const std::string rest = log.substr(at + start.size(), log.find('\n', at) + 1 - at - start.size());
    return std::regex_match(rest, place);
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

// Where a failure was raised is for a bug report: standard error tells each failed file by its line
// alone, unless VOSTRANDIMEKO_DEBUG=1 asks for the detail line, which then follows the file's line and
// gives the code and place the log gives; the log gives them either way, alone as in a batch.
TEST_F(FailedFileLinesRunTest, EveryFailedFileIsToldByItsLineAndWhereItWasRaisedOnlyWhenAsked) {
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
        for (const bool debug : {false, true}) {
            SCOPED_TRACE(std::string(item.what) + (debug ? ", VOSTRANDIMEKO_DEBUG=1" : ""));
            environment = debug ? std::vector<std::string>{"VOSTRANDIMEKO_DEBUG=1"} : std::vector<std::string>{};
            std::filesystem::remove_all(home());
            logInDefaultFolder();
            const RunResult result = run(item.arguments);
            EXPECT_EQ(result.status, 1);
            const std::vector<FailureLine> failures = failureLinesOf(result.errors);
            EXPECT_EQ(failures.size(), item.arguments.size()) << result.errors;
            EXPECT_EQ(std::regex_search(result.errors, detailLine()), debug) << result.errors;
            const std::string log = logText();
            for (const FailureLine& failure : failures) {
                EXPECT_EQ(failure.detailFollows, debug) << failure.text << "\n" << result.errors;
                EXPECT_TRUE(loggedWithPlace(log, failure.text)) << failure.text << "\n" << log;
                // Asked for, the detail line is the log's code and place.
                if (debug) {
                    EXPECT_NE(log.find(failure.logged), std::string::npos) << failure.logged << "\n" << log;
                }
            }
        }
    }
}

// An argument too long to take is a failed file of the batch: named on standard error, in the log with
// where it was raised, in the summary on standard output, and in the status, alone or beside others.
TEST_F(FailedFileLinesRunTest, AnArgumentTooLongToTakeIsAFailedFileWhereverFailuresAreTold) {
    const std::string tooLong = std::string(300, 'x') + ".docx";
    ASSERT_TRUE(apptest::authored::writeDocx(temporary.file("fine.docx"), apptest::authored::paragraph("Fine"), ""));
    const std::string told = "Could not take '" + tooLong + "' as a file to convert: its name is 305 characters long, "
                             "more than the 255 characters Vostrandimeko holds.";
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{tooLong}, std::vector<std::string>{tooLong, "fine.docx"}}) {
        const std::string what = std::to_string(arguments.size()) + " argument(s)";
        std::filesystem::remove_all(home());
        logInDefaultFolder(kNotifyShowSummary);
        const RunResult result = run(arguments);
        EXPECT_EQ(result.status, 1) << what;
        const std::vector<FailureLine> failures = failureLinesOf(result.errors);
        ASSERT_EQ(failures.size(), 1u) << what << ":\n" << result.errors;
        EXPECT_EQ(failures[0].text, told) << what;
        EXPECT_EQ(result.errors, told + "\n") << what;
        EXPECT_TRUE(loggedWithPlace(logText(), told)) << what << ":\n" << logText();
        EXPECT_NE(result.output.find("One file could not be converted:\n• " + told), std::string::npos)
            << what << ":\n" << result.output;
    }
}

// Same-named files of two folders, a file typed with its folder, and a folder whose name is long and
// not in any 8-bit code page: each failed file is named by the path the user gave, or that path joined
// with its path below the folder given, on standard error and in the log, which gives the same reason.
TEST_F(FailedFileLinesRunTest, AFailedFileIsNamedByThePathTheUserGaveEverywhere) {
    const std::string longFolder = [] {
        std::string name;
        for (int i = 0; i < 24; ++i) name += "Отчёт";  // 240 bytes of UTF-8, past 255 with its folders
        return name;
    }();
    for (const char* folder : {"docs/2023", "docs/2024", "other"})
        std::filesystem::create_directories(temporary.file(folder));
    std::filesystem::create_directories(temporary.file("docs/" + longFolder));
    for (const std::string& file : {std::string("docs/2023/report.docx"), std::string("docs/2024/report.docx"),
                                    "docs/" + longFolder + "/report.docx", std::string("other/cut.docx")})
        ASSERT_TRUE(writeBytes(temporary.file(file), "not a package"));
    const struct {
        const char* what;
        std::vector<std::string> arguments;
        std::vector<std::string> named;
    } cases[] = {
        {"a walked folder",
         {"docs"},
         {"docs/2023/report.docx", "docs/2024/report.docx", "docs/" + longFolder + "/report.docx"}},
        {"a folder typed with its separator, and a file with its folder",
         {"docs/", "./other/cut.docx"},
         {"docs/2023/report.docx", "docs/2024/report.docx", "docs/" + longFolder + "/report.docx",
          "./other/cut.docx"}},
        {"a file alone, typed with its folder", {"docs/2024/report.docx"}, {"docs/2024/report.docx"}},
        {"a folder by its full path",
         {temporary.file("docs/2023")},
         {temporary.file("docs/2023/report.docx")}},
    };
    for (const auto& item : cases) {
        std::filesystem::remove_all(home());
        logInDefaultFolder();
        const RunResult result = run(item.arguments);
        EXPECT_EQ(result.status, 1) << item.what;
        const std::vector<FailureLine> failures = failureLinesOf(result.errors);
        EXPECT_EQ(failures.size(), item.named.size()) << item.what << ":\n" << result.errors;
        const std::string log = logText();
        for (const std::string& name : item.named) {
            const std::string told = "Could not convert the file '" + name + "' because it is ";
            const auto line = std::find_if(failures.begin(), failures.end(),
                                           [&](const FailureLine& f) { return f.text.starts_with(told); });
            ASSERT_NE(line, failures.end()) << item.what << ": " << name << "\n" << result.errors;
            // The log's line is standard error's, with the place of the failure in place of the full stop.
            const std::string logged = "# " + line->text.substr(0, line->text.size() - 1) + " (";
            EXPECT_NE(log.find(logged), std::string::npos) << item.what << ": " << logged << "\n" << log;
        }
    }
}

}  // namespace
