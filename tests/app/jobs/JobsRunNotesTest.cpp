// A worker notes the outputs it is about to put in place, numbered by the file it took, and the run reads
// its notes only once it has died: a worker killed after it put its file's output in place converted that
// file, whose output stays; one killed in its next file left that file unconverted, though the earlier
// file's note names an output that is in place. The workers are scripts of the test's own that write
// their notes byte by byte on descriptor 3, as the program does.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>
#include <utility>

#include "app/jobs/JobFiles.h"
#include "app/jobs/JobsRun.h"
#include "foundation/files/AppFolders.h"
#include "platform/files/FileName.h"
#include "tests/app/conversion/LauncherTestFixture.h"
#include "tests/app/jobs/WorkerScriptFraming.h"
#include "tests/support/FileBytes.h"
#include "tests/support/ReplacedFolders.h"

namespace {

// `convert` writes the file in hand's output in $OUTPUTS (a folder's path, ending in /) and notes it as
// the file-th file the worker took; `account` tells the file converted.
constexpr const char* kNoting = R"SH(
taken=0
convert() {
  taken=$((taken + 1))
  local output="$OUTPUTS${FIELDS[0]##*/}.rtf" identity
  printf 'new output' > "$output"
  identity=$(stat -c '%d %i' "$output")
  { printf 'P'; le $((${#taken} + ${#identity} + ${#output} + 12)) 4
    printf '%s\0document\0%s\0%s\0' "$taken" "$identity" "$output"; } >&3
}
account() { frame A "output 0"$'\n'"errors 0"$'\n'"status 0"$'\n'"words 1"$'\n'"converted ${FIELDS[0]##*/}"$'\n'"end"$'\n'; }
take || exit 1
)SH";

class JobsRunNotesTest : public testsupport::LauncherTestFixture {
protected:
    void SetUp() override {
        LauncherTestFixture::SetUp();
        testsupport::replaceFolder(platform::Folder::TemporaryFiles, cache.path());
        setUpTemporaryFilesFolder();
        ::setenv("OUTPUTS", outputs.path().c_str(), 1);
    }
    void TearDown() override {
        ::unsetenv("OUTPUTS");
        testsupport::replaceFolder(platform::Folder::TemporaryFiles, "");
        setUpTemporaryFilesFolder();
        LauncherTestFixture::TearDown();
    }

    // One job over first.docx and second.docx, its worker the script; the run's status and what it told
    // on standard error.
    std::pair<int, std::string> runWith(const std::string& body) {
        const std::string program = temporary.file("worker.sh");
        EXPECT_TRUE(testsupport::writeBytes(program, std::string(kWorkerScriptFraming) + kNoting + body + "\n"));
        ::chmod(program.c_str(), 0700);
        JobFileList list;
        for (const std::string name : {"first.docx", "second.docx"}) {
            EXPECT_TRUE(testsupport::writeBytes(temporary.file(name), "content"));
            list.files.push_back({temporary.file(name), platform::fileNameFromBytes(name),
                                  platform::fileNameFromBytes(temporary.path()), 7, {}, {}});
        }
        ConversionLauncher launcher(services);
        JobsRunSetup setup;
        setup.launcher = &launcher;
        setup.jobs = 1;
        setup.workerProgram = program;
        testing::internal::CaptureStderr();
        const int status = runJobs(setup, list);
        return {status, testing::internal::GetCapturedStderr()};
    }

    testsupport::TemporaryFolder cache;
    testsupport::TemporaryFolder outputs;
};

TEST_F(JobsRunNotesTest, ADeadWorkersNoteCountsForTheFileItTookAndNoOther) {
    const std::string firstConverted =
        "The file 'first.docx' was converted, but its job was ended by SIGKILL before it told how it went.\n";
    const std::string secondNotConverted =
        "Could not convert the file 'second.docx': its job was ended by SIGKILL before it told how it went.\n";
    const struct Case {
        const char* what;
        const char* body;
        int status;
        std::string told;    // on standard error
        std::string untold;  // never told
    } cases[] = {
        {"killed once the first file's output is in place", "take; convert; kill -KILL $$", 1, firstConverted,
         "Could not convert the file 'first.docx'"},
        {"killed in the second file, the first told", "take; convert; account; take; kill -KILL $$", 1,
         secondNotConverted, "second.docx' was converted"},
        {"killed once the second file's output is in place too", "take; convert; account; take; convert; kill -KILL $$",
         0, "The file 'second.docx' was converted, but its job was ended by SIGKILL before it told how it went.\n",
         "Could not convert the file 'second.docx'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto [status, errors] = runWith(c.body);
        EXPECT_EQ(status, c.status) << errors;
        EXPECT_NE(errors.find(c.told), std::string::npos) << errors;
        EXPECT_EQ(errors.find(c.untold), std::string::npos) << errors;
        // The output a converted file's worker put in place stays.
        EXPECT_EQ(testsupport::readBytes(outputs.file("first.docx.rtf")), "new output");
    }
}

}  // namespace
