// A run of several jobs shares its memory budget among its workers, so a file that one job converts may
// pass a worker's share: it is converted again with the run's whole budget once the other files are
// done, and the run tells and writes what a run of one job does. Of 80 MiB shared by four jobs (20 MiB
// each), 100,000 empty paragraphs (some 35 MiB) pass the share and fit the whole; 400,000 (some 140 MiB)
// pass the whole too and fail with the one job's words, once; a file that is no document fails as it
// does, its failure no lack of memory.
#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/app/ProgramRunSupport.h"
#include "tests/app/documents/AuthoredDocuments.h"
#include "tests/support/FileBytes.h"
#include "tests/support/RtfWithoutTimes.h"
#include "tests/support/TextOccurrences.h"

namespace {

namespace fs = std::filesystem;
using apptest::RunResult;

std::string emptyParagraphs(int count) {
    std::string body;
    for (int i = 0; i < count; ++i) body += "<w:p/>";
    return body;
}

std::string replaced(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

class JobsRunMemoryRetryTest : public apptest::ProgramRunTest {
protected:
    void writeDocuments(const std::string& folder) {
        fs::create_directories(temporary.file(folder));
        ASSERT_TRUE(apptest::authored::writeDocx(temporary.file(folder + "/over-a-share.docx"), emptyParagraphs(100000), ""));
        ASSERT_TRUE(apptest::authored::writeDocx(temporary.file(folder + "/over-the-whole.docx"), emptyParagraphs(400000), ""));
        ASSERT_TRUE(apptest::authored::writeDocx(temporary.file(folder + "/small.docx"),
                                                 apptest::authored::paragraph("small"), ""));
        ASSERT_TRUE(testsupport::writeBytes(temporary.file(folder + "/broken.docx"), "no package at all"));
    }

    // The names beside the documents, each with its bytes but the times an RTF file holds.
    std::vector<std::pair<std::string, std::string>> madeFiles(const std::string& folder) const {
        std::vector<std::pair<std::string, std::string>> made;
        for (const auto& entry : fs::directory_iterator(temporary.file(folder))) {
            if (entry.path().extension() == ".docx") continue;
            made.emplace_back(entry.path().filename().string(),
                              testsupport::rtfWithoutTimes(testsupport::readBytes(entry.path().string())));
        }
        std::sort(made.begin(), made.end());
        return made;
    }

    // The run's log lines but its start's time and the conversions' times; the log is removed.
    std::string takeLogLines() {
        std::istringstream log(logText());
        fs::remove_all(home() + "Documents/Vostrandimeko logs");
        std::string kept;
        std::string line;
        std::getline(log, line);
        while (std::getline(log, line)) {
            if (line.find("Execution required") == std::string::npos) kept += line + "\n";
        }
        return kept;
    }
};

TEST_F(JobsRunMemoryRetryTest, AFileOverAWorkersShareConvertsWithTheWholeBudgetAsInOneJob) {
    convertDocumentsTo("RTF", kLogInDefaultFolder, kNotifyShowSummary);
    environment.push_back("VOSTRANDIMEKO_MEMORY_BUDGET=80");
    writeDocuments("one");
    writeDocuments("four");
    const RunResult oneJob = run({"--jobs", "1", "one"});
    const std::string oneJobLog = takeLogLines();
    const RunResult fourJobs = run({"--jobs", "4", "four"});
    const std::string fourJobsLog = replaced(takeLogLines(), "four/", "one/");

    EXPECT_EQ(oneJob.status, 1) << oneJob.errors;
    EXPECT_EQ(fourJobs.status, 1) << fourJobs.errors;
    EXPECT_EQ(replaced(fourJobs.output, "four/", "one/"), oneJob.output);
    EXPECT_EQ(replaced(fourJobs.errors, "four/", "one/"), oneJob.errors);
    EXPECT_EQ(fourJobsLog, oneJobLog);
    // The retry took the name the failed try had claimed: nothing of that try is left, nor numbered.
    const std::vector<std::pair<std::string, std::string>> made = madeFiles("one");
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(made[0].first, "over-a-share.rtf");
    EXPECT_EQ(made[1].first, "small.rtf");
    EXPECT_EQ(madeFiles("four"), made);

    const std::string told = fourJobs.output + fourJobs.errors + fourJobsLog;
    EXPECT_EQ(testsupport::occurrences(fourJobs.errors, "Could not convert the file 'four/over-the-whole.docx' because it "
                                                        "would need more than 80 MiB of memory."),
              1u)
        << fourJobs.errors;
    EXPECT_EQ(testsupport::occurrences(told, "20 MiB"), 0u) << "a failed try under a share is never told: " << told;
    EXPECT_EQ(testsupport::occurrences(fourJobs.errors, "Could not convert the file 'four/broken.docx'"), 1u) << fourJobs.errors;
}

}  // namespace
