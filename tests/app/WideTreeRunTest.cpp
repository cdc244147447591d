// A walk holds the folders it found open, so that each file is read through the folder it was found in;
// a tree wider than the limit on open files lets a process hold converts whole all the same: past half
// the limit, a folder's files are reached by its path, as they were before folders were held.
#include <filesystem>
#include <string>

#include "tests/app/ProgramRunSupport.h"
#include "tests/app/documents/AuthoredDocuments.h"

namespace {

namespace fs = std::filesystem;

class WideTreeRunTest : public apptest::ProgramRunTest {};

TEST_F(WideTreeRunTest, MoreFoldersThanTheOpenFileLimitAllowsConvertWhole) {
    constexpr int kFolders = 200;
    constexpr int kOpenFileLimit = 128;  // soft and hard: the program cannot raise it
    for (int i = 0; i < kFolders; ++i) {
        const std::string folder = temporary.file("in/f" + std::to_string(i));
        fs::create_directories(folder);
        ASSERT_TRUE(apptest::authored::writeDocx(folder + "/x.docx", apptest::authored::paragraph("text"), ""));
    }
    program = "/bin/sh";
    const std::string limited = "ulimit -n " + std::to_string(kOpenFileLimit) + " && exec \"$0\" -q --to text in";
    const RunResult result = run({"-c", limited, VDK_PROGRAM});
    EXPECT_EQ(result.status, 0) << result.errors;
    int converted = 0;
    for (int i = 0; i < kFolders; ++i) converted += fs::exists(temporary.file("in/f" + std::to_string(i) + "/x.txt")) ? 1 : 0;
    EXPECT_EQ(converted, kFolders);
}

}  // namespace
