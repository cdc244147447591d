// A run of several jobs hands a file that failed for lack of memory under a worker's share of the budget
// out again, once, with the run's whole budget in its record, and tells that try alone: converted, failed
// with the whole budget's words, or ended with its worker. A file that failed for another reason is
// never handed out again. The workers are scripts of the test's own that note every file they are
// handed, with its budget, and fail or convert it by its name.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "app/jobs/JobFiles.h"
#include "app/jobs/JobsRun.h"
#include "foundation/files/AppFolders.h"
#include "foundation/memory/MemoryBudget.h"
#include "platform/files/FileName.h"
#include "tests/app/conversion/LauncherTestFixture.h"
#include "tests/app/jobs/WorkerScriptFraming.h"
#include "tests/support/FileBytes.h"
#include "tests/support/ReplacedFolders.h"
#include "tests/support/TextOccurrences.h"

namespace {

// Notes each file handed out ("name budget", "share" for none) in $HANDED, then answers by its name: a
// file that is broken fails as such; small.docx converts; fits-the-whole.docx converts with a budget
// handed, dies-on-retry.docx is killed with one; every other fails for lack of memory, told with the
// budget it had.
constexpr const char* kWorker = R"SH(
errors=0
say() { printf '%s\n' "$1" >&2; errors=$((errors + ${#1} + 1)); }
account() {
  local text="output 0"$'\n'"errors $errors"$'\n'"status $1"$'\n' line; shift
  for line in "$@"; do text+="$line"$'\n'; done
  frame A "${text}end"$'\n'
}
take || exit 1
while take && [ "$KIND" = F ]; do
  name=${FIELDS[0]##*/} budget=${FIELDS[2]}
  echo "$name ${budget:-share}" >> "$HANDED"
  case "$name:$budget" in
    small.docx:* | fits-the-whole.docx:?*) account 0 "words 1" "converted $name" ;;
    dies-on-retry.docx:?*) kill -KILL $$ ;;
    broken.docx:*) line="Could not convert the file '$name': it is broken."; say "$line"
       account 1 "toldEach 1" "failure damaged"$'\t'"it is broken"$'\t\t'"$line" ;;
    *) reason="it would need more than ${budget:-a share of} MiB of memory"
       line="Could not convert the file '$name' because $reason."
       say "$line"; account 1 "toldEach 1" "lackOfMemory 1" "failure memory"$'\t'"$reason"$'\t\t'"$line" ;;
  esac
done
)SH";

class JobsRunRetryTest : public testsupport::LauncherTestFixture {
protected:
    void SetUp() override {
        LauncherTestFixture::SetUp();
        testsupport::replaceFolder(platform::Folder::TemporaryFiles, cache.path());
        setUpTemporaryFilesFolder();
        ::setenv("HANDED", temporary.file("handed").c_str(), 1);
    }
    void TearDown() override {
        ::unsetenv("HANDED");
        testsupport::replaceFolder(platform::Folder::TemporaryFiles, "");
        setUpTemporaryFilesFolder();
        LauncherTestFixture::TearDown();
    }

    // The run's status and what it told on standard error, its files named as typed.
    std::pair<int, std::string> runOver(const std::vector<std::string>& names, int jobs) {
        const std::string program = temporary.file("worker.sh");
        EXPECT_TRUE(testsupport::writeBytes(program, std::string(kWorkerScriptFraming) + kWorker));
        ::chmod(program.c_str(), 0700);
        JobFileList list;
        for (const std::string& name : names) {
            EXPECT_TRUE(testsupport::writeBytes(temporary.file(name), "content"));
            list.files.push_back({temporary.file(name), platform::fileNameFromBytes(name),
                                  platform::fileNameFromBytes(temporary.path()), 7, {}, {}});
        }
        ConversionLauncher launcher(services);
        JobsRunSetup setup;
        setup.launcher = &launcher;
        setup.jobs = jobs;
        setup.workerProgram = program;
        testing::internal::CaptureStderr();
        const int status = runJobs(setup, list);
        return {status, testing::internal::GetCapturedStderr()};
    }

    // The files handed out, with their budgets, in sorted order.
    std::vector<std::string> handedFiles() const {
        std::istringstream lines(testsupport::readBytes(temporary.file("handed")));
        std::vector<std::string> handed;
        for (std::string line; std::getline(lines, line);) handed.push_back(line);
        std::sort(handed.begin(), handed.end());
        return handed;
    }

    testsupport::TemporaryFolder cache;
};

TEST_F(JobsRunRetryTest, OnlyAFileThatLackedMemoryIsHandedOutAgainWithTheWholeBudget) {
    const auto [status, errors] =
        runOver({"broken.docx", "dies-on-retry.docx", "fits-the-whole.docx", "over-the-whole.docx", "small.docx"}, 2);
    const std::string whole = std::to_string(memoryBudget() >> 20);

    EXPECT_EQ(status, 1) << errors;
    EXPECT_EQ(handedFiles(), (std::vector<std::string>{"broken.docx share", "dies-on-retry.docx " + whole,
                                                       "dies-on-retry.docx share", "fits-the-whole.docx " + whole,
                                                       "fits-the-whole.docx share", "over-the-whole.docx " + whole,
                                                       "over-the-whole.docx share", "small.docx share"}));
    for (const std::string& told : std::vector<std::string>{
             "Could not convert the file 'broken.docx': it is broken.\n",
             "Could not convert the file 'dies-on-retry.docx': its job was ended by SIGKILL before it told how it went.\n",
             "Could not convert the file 'over-the-whole.docx' because it would need more than " + whole + " MiB of memory.\n",
         })
        EXPECT_EQ(testsupport::occurrences(errors, told), 1u) << told << errors;
    EXPECT_EQ(testsupport::occurrences(errors, "a share of"), 0u) << "a failed try under a share is never told: " << errors;
    EXPECT_EQ(testsupport::occurrences(errors, "fits-the-whole"), 0u) << errors;
}

// A run's only worker has had the whole budget: its file fails as it failed.
TEST_F(JobsRunRetryTest, AFileOfARunOfOneWorkerIsNotHandedOutAgain) {
    const auto [status, errors] = runOver({"over-the-whole.docx"}, 1);
    EXPECT_EQ(status, 1) << errors;
    EXPECT_EQ(handedFiles(), std::vector<std::string>{"over-the-whole.docx share"});
    EXPECT_EQ(testsupport::occurrences(errors, "a share of MiB"), 1u) << errors;
}

}  // namespace
