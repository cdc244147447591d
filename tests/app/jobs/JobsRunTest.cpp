// The command line converting several files at once ("--jobs N"): a run of three jobs tells and writes
// what a run of one job does (the converted files byte for byte, standard output and error, the log's
// lines in the files' order, the status), a failing file among them, an output to standard output; a bad
// count is a usage error; and a run told to end while its workers write ends every worker, leaves no
// half-written file and names the files left.
#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/app/ProgramRunSupport.h"
#include "tests/app/documents/AuthoredDocuments.h"
#include "tests/support/FileBytes.h"
#include "tests/support/RtfWithoutTimes.h"

namespace {

namespace fs = std::filesystem;
using apptest::RunResult;

constexpr const char* kWordXmlDocument = "<?xml version=\"1.0\"?>\n"
                                         "<w:wordDocument xmlns:w=\"http://schemas.microsoft.com/office/word/2003/wordml\">"
                                         "<w:body><w:p><w:r><w:t>Text</w:t></w:r></w:p></w:body></w:wordDocument>";

class JobsRunTest : public apptest::ProgramRunTest {
protected:
    // A folder of documents (one in a folder below, one that is no document, one of another kind that
    // the walk passes over) under the name given.
    void writeDocuments(const std::string& folder, int paragraphs = 3) {
        fs::create_directories(temporary.file(folder + "/below"));
        for (const std::string name : {"alpha", "Bravo", "charlie", "delta", "echo", "below/foxtrot"}) {
            std::string body;
            for (int i = 0; i < paragraphs; ++i) body += apptest::authored::paragraph(name + " paragraph " + std::to_string(i));
            ASSERT_TRUE(apptest::authored::writeDocx(temporary.file(folder + "/" + name + ".docx"), body, ""));
        }
        ASSERT_TRUE(testsupport::writeBytes(temporary.file(folder + "/broken.docx"), "no package at all"));
        // Of one stem with "echo.docx": the two claim "echo.rtf", the later one taking "echo1.rtf".
        ASSERT_TRUE(testsupport::writeBytes(temporary.file(folder + "/echo.xml"), kWordXmlDocument));
        ASSERT_TRUE(testsupport::writeBytes(temporary.file(folder + "/notes.txt"), "passed over"));
    }

    // The converted files of the folder, by their paths below it, with their bytes but the times they hold.
    std::vector<std::pair<std::string, std::string>> convertedFiles(const std::string& folder) const {
        std::vector<std::pair<std::string, std::string>> found;
        for (const auto& entry : fs::recursive_directory_iterator(temporary.file(folder))) {
            if (entry.path().extension() != ".rtf") continue;
            found.emplace_back(fs::relative(entry.path(), temporary.file(folder)).string(),
                               testsupport::rtfWithoutTimes(testsupport::readBytes(entry.path().string())));
        }
        std::sort(found.begin(), found.end());
        return found;
    }

    // The lines of the run's log without the time it started and the times conversions took, which
    // differ from run to run; the log is removed, for the next run's.
    std::string takeLogLines() {
        std::istringstream log(logText());
        fs::remove_all(home() + "Documents/Vostrandimeko logs");
        std::string kept;
        std::string line;
        std::getline(log, line);  // the start's time
        while (std::getline(log, line)) {
            if (line.find("Execution required") == std::string::npos) kept += line + "\n";
        }
        return kept;
    }

    static std::size_t occurrences(const std::string& text, const std::string& part) {
        std::size_t count = 0;
        for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
        return count;
    }

    static std::string replaced(std::string text, const std::string& from, const std::string& to) {
        for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
            text.replace(at, from.size(), to);
        return text;
    }
};

TEST_F(JobsRunTest, ThreeJobsTellAndWriteWhatOneJobDoes) {
    convertDocumentsTo("RTF", kLogInDefaultFolder, kNotifyShowSummary);
    writeDocuments("one");
    writeDocuments("many");
    const RunResult oneJob = run({"--jobs", "1", "one"});
    const std::string oneJobLog = takeLogLines();
    const RunResult threeJobs = run({"--jobs", "3", "many"});
    const std::string threeJobsLog = replaced(takeLogLines(), "many/", "one/");

    EXPECT_EQ(oneJob.status, 1) << "a file failed: " << oneJob.errors;
    EXPECT_EQ(threeJobs.status, oneJob.status) << threeJobs.errors;
    EXPECT_NE(oneJob.output.find("broken.docx"), std::string::npos) << "the summary names the failed file: " << oneJob.output;
    EXPECT_EQ(replaced(threeJobs.output, "many/", "one/"), oneJob.output);
    EXPECT_EQ(replaced(threeJobs.errors, "many/", "one/"), oneJob.errors);
    EXPECT_NE(oneJobLog.find("below/foxtrot.rtf"), std::string::npos) << oneJobLog;
    EXPECT_NE(oneJob.output.find("echo1.rtf (from one/echo.xml)"), std::string::npos) << oneJob.output;
    EXPECT_EQ(threeJobsLog, oneJobLog);
    const auto converted = convertedFiles("one");
    EXPECT_EQ(converted.size(), 7u);
    EXPECT_EQ(convertedFiles("many"), converted);
}

// An output written straight to standard output is not put in place, so a worker has none to tell: with
// several jobs, as with one, the file converts into the stream.
TEST_F(JobsRunTest, AnOutputToStandardOutputConvertsAsWithOneJob) {
    ASSERT_TRUE(testsupport::writeBytes(temporary.file("doc.xml"), kWordXmlDocument));
    apptest::Streams fromTheDocument;
    fromTheDocument.inputPath = temporary.file("doc.xml");
    const struct {
        const char* what;
        std::vector<std::string> arguments;
    } cases[] = {
        {"standard input", {"-"}},
        {"a file with -o -", {"-o", "-", "doc.xml"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<RunResult> results;
        for (const char* jobs : {"1", "2"}) {
            std::vector<std::string> arguments = {"--jobs", jobs};
            arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
            results.push_back(run(arguments, fromTheDocument));
            EXPECT_EQ(results.back().status, 0) << jobs << " jobs: " << results.back().errors;
        }
        EXPECT_NE(results[1].output.find("Text"), std::string::npos) << results[1].output;
        EXPECT_EQ(testsupport::rtfWithoutTimes(results[1].output), testsupport::rtfWithoutTimes(results[0].output));
        EXPECT_EQ(results[1].errors, results[0].errors);
    }
}

// A log that cannot be made (a file stands where its folder goes) is told with its reason, whatever the
// number of jobs: the workers' own logs lie in the run's folders and cannot tell it.
TEST_F(JobsRunTest, ALogThatCannotBeMadeIsToldAsOneJobTellsIt) {
    convertDocumentsTo("RTF", kLogInDefaultFolder, kNotifyShowSummary);
    writeDocuments("files");
    fs::create_directories(home() + "Documents");
    ASSERT_TRUE(testsupport::writeBytes(home() + "Documents/Vostrandimeko logs", "not a folder"));
    const std::string told = "for the logs cannot be made: a file stands in its place.";
    for (const char* jobs : {"1", "3"}) {
        SCOPED_TRACE(jobs);
        const RunResult result = run({"--jobs", jobs, "files"});
        EXPECT_EQ(result.status, 1) << result.errors;
        EXPECT_EQ(occurrences(result.output + result.errors, told), 1u) << result.output << result.errors;
    }
}

TEST_F(JobsRunTest, ABadJobCountIsAUsageErrorAndConvertsNothing) {
    writeDocuments("docs");
    const struct {
        std::vector<std::string> arguments;
        const char* told;
    } cases[] = {
        {{"--jobs", "0", "docs"}, "vostrandimeko: --jobs takes a whole number of jobs from 1 to 256 or \"all\", not '0'\n"},
        {{"-j", "many", "docs"}, "vostrandimeko: -j takes a whole number of jobs from 1 to 256 or \"all\", not 'many'\n"},
        {{"--jobs=9999", "docs"}, "vostrandimeko: --jobs=9999 is not a whole number of jobs from 1 to 256 or \"all\"\n"},
        {{"docs", "--jobs"}, "vostrandimeko: --jobs needs a whole number of jobs from 1 to 256 or \"all\"\n"},
    };
    for (const auto& test : cases) {
        const RunResult result = run(test.arguments);
        EXPECT_EQ(result.status, 2) << test.told;
        EXPECT_EQ(result.errors.find(test.told), 0u) << result.errors;
        EXPECT_NE(result.errors.find("--jobs N"), std::string::npos) << "the usage follows: " << result.errors;
        EXPECT_EQ(result.output, "");
        EXPECT_TRUE(convertedFiles("docs").empty()) << test.told;
    }
}

// Each worker holds five of the run's descriptors: a run asked for more jobs than its open-file limit
// leaves room for starts as many as fit, and tells and writes what one job does, never a worker that
// could not start or a log the run could not open.
TEST_F(JobsRunTest, MoreJobsThanTheOpenFileLimitAllowsTellAndWriteWhatOneJobDoes) {
    convertDocumentsTo("RTF", kLogInDefaultFolder, kNotifyShowSummary);
    for (const std::string folder : {"one", "many"}) {
        fs::create_directories(temporary.file(folder));
        for (int number = 10; number < 34; ++number) {
            const std::string name = "file" + std::to_string(number);
            ASSERT_TRUE(apptest::authored::writeDocx(temporary.file(folder + "/" + name + ".docx"),
                                                     apptest::authored::paragraph(name), ""));
        }
    }
    const RunResult oneJob = run({"--jobs", "1", "one"});
    const std::string oneJobLog = takeLogLines();
    // Room for 24 workers would take more than a hundred descriptors; the hard limit is the soft one here.
    const std::string limitedProgram = program;
    program = "/bin/sh";
    const RunResult manyJobs = run({"-c", "ulimit -n 80 && exec \"$0\" \"$@\"", limitedProgram, "--jobs", "24", "many"});
    const std::string manyJobsLog = replaced(takeLogLines(), "many/", "one/");

    EXPECT_EQ(oneJob.status, 0) << oneJob.errors;
    EXPECT_EQ(manyJobs.status, 0) << manyJobs.errors;
    EXPECT_EQ(replaced(manyJobs.output, "many/", "one/"), oneJob.output);
    EXPECT_EQ(replaced(manyJobs.errors, "many/", "one/"), oneJob.errors);
    EXPECT_EQ(manyJobsLog, oneJobLog);
    EXPECT_EQ(convertedFiles("many").size(), 24u);
    EXPECT_EQ(convertedFiles("many"), convertedFiles("one"));
}

// The workers the run has started, by the children the system lists for it.
std::vector<pid_t> childrenOf(pid_t parent) {
    std::vector<pid_t> children;
    for (const auto& task : fs::directory_iterator("/proc/" + std::to_string(parent) + "/task")) {
        std::ifstream list(task.path() / "children");
        pid_t child = 0;
        while (list >> child) children.push_back(child);
    }
    return children;
}

// How many of the processes are writing an output in the folder: a file without a name there, which the
// system shows among a process's open files as "FOLDER/#inode (deleted)", or under a hidden name of the
// program's. A process that writes one holds it open twice while it writes (its own descriptor and the
// writer's), so each process counts once.
int outputsBeingWritten(const std::vector<pid_t>& processes, const std::string& folder) {
    int count = 0;
    for (const pid_t process : processes) {
        std::error_code ignored;
        for (const auto& entry : fs::directory_iterator("/proc/" + std::to_string(process) + "/fd", ignored)) {
            const std::string target = fs::read_symlink(entry.path(), ignored).string();
            const bool inFolder = target.rfind(folder, 0) == 0 && target.find('/', folder.size()) == std::string::npos;
            if (inFolder && (target.ends_with(" (deleted)") || target.find("/.Vostrandimeko", folder.size() - 1) != std::string::npos)) {
                ++count;
                break;
            }
        }
    }
    return count;
}

// Each worker is held up while it writes (the test build blocks the step without a poll, as a library
// call that never returns would): only its last resort can end it, and it must.
TEST_F(JobsRunTest, SigtermWhileWorkersWriteEndsEveryWorkerAndNamesTheFilesLeft) {
    convertDocumentsTo("RTF", kLogInDefaultFolder);
    writeDocuments("docs");
    program = VDK_TEST_PROGRAM;
    const pid_t run = start({"--jobs", "2", "docs"}, {"VOSTRANDIMEKO_BLOCK_STEP=writing"});
    ASSERT_GT(run, 0);
    // Two files are held up while written (the largest go first, whatever their names).
    std::vector<pid_t> workers;
    const auto beingWritten = [this, &workers] {
        return outputsBeingWritten(workers, temporary.file("docs/")) + outputsBeingWritten(workers, temporary.file("docs/below/"));
    };
    const bool bothWriting = apptest::eventually([&] {
        workers = childrenOf(run);
        return beingWritten() == 2 && workers.size() == 2;
    });
    if (!bothWriting) ::kill(run, SIGKILL);
    ASSERT_TRUE(bothWriting) << testsupport::readBytes(temporary.file("err"));
    ASSERT_EQ(::kill(run, SIGTERM), 0);
    const int status = finish(run);
    const std::string errors = testsupport::readBytes(temporary.file("err"));

    EXPECT_EQ(status, 1) << errors;
    for (const pid_t worker : workers) {
        EXPECT_TRUE(::kill(worker, 0) == -1 && errno == ESRCH) << "worker " << worker << " still runs";
    }
    EXPECT_EQ(beingWritten(), 0);
    for (const char* folder : {"docs", "docs/below"})
        for (const auto& entry : fs::directory_iterator(temporary.file(folder)))
            EXPECT_NE(entry.path().filename().string().rfind(".Vostrandimeko", 0), 0u) << entry.path();
    EXPECT_TRUE(convertedFiles("docs").empty());
    // Each file in hand is told as a batch of one job tells it, and every file left is named.
    EXPECT_EQ(occurrences(errors, "' was not written: the batch was ended by SIGTERM.\n"), 2u) << errors;
    EXPECT_NE(errors.find("The batch was stopped. Files converted: 0. Files left unconverted: 8."), std::string::npos)
        << errors;
    for (const char* left : {"docs/alpha.docx", "docs/Bravo.docx", "docs/broken.docx", "docs/charlie.docx",
                             "docs/delta.docx", "docs/echo.docx", "docs/echo.xml", "docs/below/foxtrot.docx"})
        EXPECT_EQ(occurrences(errors, std::string("\u2022 ") + left + "\n"), 1u) << left << "\n" << errors;
    const std::string log = logText();
    EXPECT_NE(log.find("# The batch was stopped by SIGTERM.\r\n"), std::string::npos) << log;
    EXPECT_NE(log.find("# The file 'docs/echo.docx' was not converted: the batch was stopped."), std::string::npos) << log;
}

}  // namespace

namespace {

// A stop leaves the files no worker had begun as well as those in hand: with a report, each of them has its
// line, as a run of one job gives it.
TEST_F(JobsRunTest, AStoppedRunReportsEveryFileLeftBegunOrNot) {
    writeDocuments("docs");
    program = VDK_TEST_PROGRAM;
    const pid_t run = start({"--jobs", "2", "--report", "r.jsonl", "docs"}, {"VOSTRANDIMEKO_BLOCK_STEP=writing"});
    ASSERT_GT(run, 0);
    std::vector<pid_t> workers;
    const bool bothWriting = apptest::eventually([&] {
        workers = childrenOf(run);
        return workers.size() == 2 && outputsBeingWritten(workers, temporary.file("docs/")) +
                                              outputsBeingWritten(workers, temporary.file("docs/below/")) == 2;
    });
    if (!bothWriting) ::kill(run, SIGKILL);
    ASSERT_TRUE(bothWriting) << testsupport::readBytes(temporary.file("err"));
    ASSERT_EQ(::kill(run, SIGTERM), 0);
    EXPECT_EQ(finish(run), 1);
    const std::string report = testsupport::readBytes(temporary.file("r.jsonl"));
    for (const char* left : {"docs/alpha.docx", "docs/Bravo.docx", "docs/broken.docx", "docs/charlie.docx",
                             "docs/delta.docx", "docs/echo.docx", "docs/echo.xml", "docs/below/foxtrot.docx"})
        EXPECT_EQ(occurrences(report, std::string("{\"input\":\"") + left + "\",\"output\":null,\"status\":\"left\""), 1u)
            << left << "\n" << report;
}

}  // namespace
