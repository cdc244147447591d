// A run of several jobs whose workers fail at every step the channel can show: a worker that ends before
// it reads, one killed in the middle of a file, one that cuts a message short, sends one the run does not
// know, one longer than any, an account that is not one, outputs to put in place (which go in its notes),
// one killed after notes that are not ones, one that closes its channel and goes on, and a program that
// cannot start. Each ends its files with its reason, the run ends
// (it never waits for what cannot come), and the run's folder is gone. The workers are small scripts of
// the test's own, speaking the channel's framing byte by byte.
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

    // Two files, named as typed.
    JobFileList someFiles() {
        JobFileList list;
        for (const std::string name : {"first.docx", "second.docx"}) {
            EXPECT_TRUE(testsupport::writeBytes(temporary.file(name), "content"));
            list.files.push_back({temporary.file(name), platform::fileNameFromBytes(name),
                                  platform::fileNameFromBytes(temporary.path()), 7, {}, {}});
        }
        return list;
    }

    // The run's status and what it told on standard error.
    std::pair<int, std::string> runWith(const std::string& program, int jobs) {
        ConversionLauncher launcher(services);
        JobsRunSetup setup;
        setup.launcher = &launcher;
        setup.jobs = jobs;
        setup.workerProgram = program;
        const JobFileList files = someFiles();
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
        {"killed in the middle of a file", "kill -KILL $$", "its job was ended by SIGKILL before it told how it went"},
        {"cuts a message short", "printf 'A\\x64\\x00\\x00\\x00out' >&0; exit 0", "its job ended in the middle of a message"},
        {"sends a message of a kind the run does not know", "printf 'Z\\x00\\x00\\x00\\x00' >&0; exec sleep 600",
         "its job sent a message of an unknown kind (byte 90)"},
        {"sends a message longer than any", "printf 'L\\xff\\xff\\xff\\xff' >&0; exec sleep 600",
         "its job sent a message of 4294967295 bytes, more than any it sends"},
        {"sends an account that is not one", "frame A 'status nonsense'; exec sleep 600",
         "its job sent an account of its file that is not one"},
        {"sends what only the run sends", "frame F 'a'; exec sleep 600", "its job sent a message the run did not ask for"},
        {"sends outputs to put in place, which are only noted", "frame P 'document'; exec sleep 600",
         "its job sent a message the run did not ask for"},
        {"is killed after a note that is not one", "printf 'P\\x08\\x00\\x00\\x00document' >&3; kill -KILL $$",
         "its job was ended by SIGKILL before it told how it went"},
        {"is killed after a note cut short", "printf 'P\\x40\\x00\\x00\\x001\\x00document\\x00' >&3; kill -KILL $$",
         "its job was ended by SIGKILL before it told how it went"},
        {"closes its channel and goes on", "exec 0<&-; exec sleep 600", "its job closed its channel before it told how it went"},
        {"cannot start", "", "its job could not be started: No such file or directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string program = c.body.empty() ? temporary.file("no such program") : workerScript(c.body);
        // One job: the worker holds both files, and the second goes back with no one to take it.
        const auto [status, errors] = runWith(program, 1);
        EXPECT_EQ(status, 1);
        for (const char* name : {"first.docx", "second.docx"}) {
            const std::string line = std::string("Could not convert the file '") + name + "': " + c.reason + ".\n";
            EXPECT_NE(errors.find(line), std::string::npos) << line << errors;
        }
        EXPECT_FALSE(runFoldersLeft());
    }
}

}  // namespace
