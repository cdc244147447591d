// A run of several jobs whose workers fail at every step the channel can show: a worker that ends before
// it reads, one killed in the middle of a file after it made a name, one that cuts a message short, sends
// one the run does not know, one longer than any, an account or outputs to put in place that are not
// ones, one that closes its channel and goes on, and a program that cannot start. Each ends its files with its reason, the run
// ends (it never waits for what cannot come), a name the dead worker made is removed, one that stood
// there before is kept, and the run's folder is gone. The workers are small scripts of the test's own,
// speaking the channel's framing byte by byte.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/jobs/JobFiles.h"
#include "app/jobs/JobsRun.h"
#include "foundation/files/AppFolders.h"
#include "platform/files/FileName.h"
#include "tests/app/conversion/LauncherTestFixture.h"
#include "tests/app/jobs/WorkerScriptFraming.h"
#include "tests/support/FileBytes.h"
#include "tests/support/ReplacedFolders.h"

namespace {

namespace fs = std::filesystem;

class JobsRunFailureTest : public testsupport::LauncherTestFixture {
protected:
    void SetUp() override {
        LauncherTestFixture::SetUp();
        testsupport::replaceFolder(platform::Folder::TemporaryFiles, cache.path());
        setUpTemporaryFilesFolder();
    }
    void TearDown() override {
        testsupport::replaceFolder(platform::Folder::TemporaryFiles, "");
        setUpTemporaryFilesFolder();
        LauncherTestFixture::TearDown();
    }

    std::string workerScript(const std::string& body) {
        const std::string path = temporary.file("worker.sh");
        EXPECT_TRUE(testsupport::writeBytes(path, std::string(kWorkerScriptFraming) + body + "\n"));
        ::chmod(path.c_str(), 0700);
        return path;
    }

    // Files named as typed: two, or four, when each of two workers is to hold some.
    JobFileList someFiles(bool four) {
        JobFileList list;
        std::vector<std::string> names = {"first.docx", "second.docx"};
        if (four) names.insert(names.end(), {"third.docx", "fourth.docx"});
        for (const std::string& name : names) {
            EXPECT_TRUE(testsupport::writeBytes(temporary.file(name), "content"));
            list.files.push_back({temporary.file(name), platform::fileNameFromBytes(name),
                                  platform::fileNameFromBytes(temporary.path()), 7, {}, {}});
        }
        return list;
    }

    // The run's status and what it told on standard error.
    std::pair<int, std::string> runWith(const std::string& program, int jobs, bool fourFiles = false) {
        ConversionLauncher launcher(services);
        JobsRunSetup setup;
        setup.launcher = &launcher;
        setup.jobs = jobs;
        setup.workerProgram = program;
        const JobFileList files = someFiles(fourFiles);
        testing::internal::CaptureStderr();
        const int status = runJobs(setup, files);
        return {status, testing::internal::GetCapturedStderr()};
    }

    bool runFoldersLeft() const {
        for (const auto& entry : fs::recursive_directory_iterator(cache.path())) {
            if (entry.path().filename().string().starts_with("jobs-")) return true;
        }
        return false;
    }

    testsupport::TemporaryFolder cache;
};

TEST_F(JobsRunFailureTest, EachFailureOfAWorkerEndsItsFilesWithItsReason) {
    const struct Case {
        const char* what;
        std::string body;  // the worker's script; empty: a program that does not exist
        std::string reason;
    } cases[] = {
        {"ends before it reads anything", "exit 3", "its job ended with status 3 before it told how it went"},
        {"killed in the middle of a file", "claim \"$MADE\"; : > \"$MADE\"; kill -KILL $$",
         "its job was ended by SIGKILL before it told how it went"},
        {"cuts a message short", "printf 'A\\x64\\x00\\x00\\x00out' >&0; exit 0", "its job ended in the middle of a message"},
        {"sends a message of a kind the run does not know", "printf 'Z\\x00\\x00\\x00\\x00' >&0; exec sleep 600",
         "its job sent a message of an unknown kind (byte 90)"},
        {"sends a message longer than any", "printf 'L\\xff\\xff\\xff\\xff' >&0; exec sleep 600",
         "its job sent a message of 4294967295 bytes, more than any it sends"},
        {"sends an account that is not one", "frame A 'status nonsense'; exec sleep 600",
         "its job sent an account of its file that is not one"},
        {"sends what only the run sends", "frame F 'a'; exec sleep 600", "its job sent a message the run did not ask for"},
        {"sends outputs to put in place that are not ones", "frame P 'document'; exec sleep 600",
         "its job sent outputs to put in place that are not ones"},
        {"closes its channel and goes on", "exec 0<&-; exec sleep 600", "its job closed its channel before it told how it went"},
        {"cannot start", "", "its job could not be started: No such file or directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string made = temporary.file(".made by the worker");
        ::setenv("MADE", made.c_str(), 1);
        const std::string program = c.body.empty() ? temporary.file("no such program") : workerScript(c.body);
        // One job: the worker holds both files, and the second goes back with no one to take it.
        const auto [status, errors] = runWith(program, 1);
        EXPECT_EQ(status, 1);
        for (const char* name : {"first.docx", "second.docx"}) {
            const std::string line = std::string("Could not convert the file '") + name + "': " + c.reason + ".\n";
            EXPECT_NE(errors.find(line), std::string::npos) << line << errors;
        }
        EXPECT_FALSE(fs::exists(made)) << "the name the dead worker made is removed";
        EXPECT_FALSE(runFoldersLeft());
    }
    ::unsetenv("MADE");
}

// A name the worker claimed but found taken (it stood there before the claim) is not the worker's: the
// run keeps it.
TEST_F(JobsRunFailureTest, ANameThatStoodThereBeforeTheClaimIsKept) {
    const std::string standing = temporary.file("standing.rtf");
    ASSERT_TRUE(testsupport::writeBytes(standing, "an earlier output"));
    ::setenv("STANDING", standing.c_str(), 1);
    // Stamped a second after now, as a claim made after the file stood there is.
    const auto [status, errors] = runWith(workerScript("claim \"$STANDING\" 1000000000; kill -KILL $$"), 2);
    ::unsetenv("STANDING");
    EXPECT_EQ(status, 1) << errors;
    EXPECT_EQ(testsupport::readBytes(standing), "an earlier output");
}

// A worker made two names and renamed one of them away, as it renames its output's temporary name into
// place; a file of that name was made again since, as another worker makes its own temporary file of the
// name once it is free. When the worker dies, the file it made that is still there goes, and the file
// made since under the name it renamed away stays: it is not the dead worker's.
TEST_F(JobsRunFailureTest, OnlyTheFileTheDeadWorkerMadeUnderANameGoes) {
    const std::string renamed = temporary.file(".Vostrandimeko temporary file 1");
    const std::string kept = temporary.file(".Vostrandimeko temporary file 2");
    ::setenv("RENAMED", renamed.c_str(), 1);
    ::setenv("KEPT", kept.c_str(), 1);
    const std::string script = R"script(
claim "$RENAMED"; : > "$RENAMED"; made "$RENAMED"
claim "$KEPT"; : > "$KEPT"; made "$KEPT"
mv "$RENAMED" "$RENAMED.placed"; echo another > "$RENAMED"
kill -KILL $$)script";
    const auto [status, errors] = runWith(workerScript(script), 1);
    ::unsetenv("RENAMED");
    ::unsetenv("KEPT");
    EXPECT_EQ(status, 1) << errors;
    EXPECT_EQ(testsupport::readBytes(renamed), "another\n") << "the file made since under the name stays";
    EXPECT_FALSE(fs::exists(kept)) << "the dead worker's own file goes";
    EXPECT_FALSE(runFoldersLeft());
}

// Two workers try one name in one folder (each worker's first temporary name beside the inputs is the
// same): the first makes it and dies with it; the other claimed it too and could not make it. Whether the
// other says so before the first dies or after, the dead worker's file is removed: a claim that came to
// nothing keeps nothing.
TEST_F(JobsRunFailureTest, ANameTheDeadWorkerMadeGoesThoughAnotherTriedItToo) {
    const std::string script = R"script(
if mkdir "$ROLES/first" 2>/dev/null; then
  claim "$NAME"; : > "$NAME"; echo $$ > "$ROLES/pid"; touch "$ROLES/made"
  while [ ! -e "$ROLES/$DIE_AFTER" ]; do sleep 0.01; done
  kill -KILL $$
fi
while [ ! -e "$ROLES/made" ]; do sleep 0.01; done
sleep 0.2  # the file is plainly older than this claim: it is the first worker's, not this one's
claim "$NAME"; touch "$ROLES/claimed"
if [ "$DIE_AFTER" = claimed ]; then while kill -0 "$(cat "$ROLES/pid")" 2>/dev/null; do sleep 0.01; done; fi
frame N "$NAME"; touch "$ROLES/withdrawn"
sleep 0.5  # alive while the run hears of the first one's death
exit 3)script";
    for (const char* dieAfter : {"withdrawn", "claimed"}) {
        SCOPED_TRACE(std::string("the first dies once the other has ") + dieAfter + " the name");
        const std::string roles = temporary.file(std::string("roles ") + dieAfter);
        fs::create_directories(roles);
        const std::string name = temporary.file(".Vostrandimeko temporary file 1");
        ::setenv("ROLES", roles.c_str(), 1);
        ::setenv("NAME", name.c_str(), 1);
        ::setenv("DIE_AFTER", dieAfter, 1);
        const auto [status, errors] = runWith(workerScript(script), 2, true);
        EXPECT_EQ(status, 1) << errors;
        EXPECT_TRUE(fs::exists(roles + "/withdrawn")) << errors;
        EXPECT_FALSE(fs::exists(name)) << "the dead worker's file is removed\n" << errors;
        EXPECT_FALSE(runFoldersLeft());
    }
    ::unsetenv("DIE_AFTER");
    ::unsetenv("ROLES");
    ::unsetenv("NAME");
}

}  // namespace
