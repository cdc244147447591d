// The program under a file size limit (`ulimit -f`), as a shell or a service manager may start it: a file
// that would pass the limit fails with words, and the batch leaves nothing behind, rather than the signal
// the limit sends ending the program mid-write.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/app/ProgramRunSupport.h"
#include "tests/support/FileBytes.h"

namespace {

using apptest::RunResult;

class FileSizeLimitRunTest : public apptest::ProgramRunTest {
protected:
    // Runs the program through a shell that sets the limit first, in KiB.
    RunResult runLimited(int kibibytes, const std::vector<std::string>& files) {
        const std::string built = program;
        program = "/bin/sh";
        std::string command = "ulimit -f " + std::to_string(kibibytes) + " && exec \"$0\"";
        for (std::size_t i = 0; i < files.size(); ++i) command += " \"$" + std::to_string(i + 1) + "\"";
        std::vector<std::string> arguments = {"-c", command, built};
        arguments.insert(arguments.end(), files.begin(), files.end());
        const RunResult result = run(arguments);
        program = built;
        return result;
    }

    // The names of the files in the folder, those in its subfolders included when asked.
    static std::vector<std::string> entriesIn(const std::string& folder, bool withSubfolders) {
        std::vector<std::string> names;
        if (!std::filesystem::exists(folder)) return names;
        if (withSubfolders) {
            for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
                names.push_back(entry.path().filename().string());
        } else {
            for (const auto& entry : std::filesystem::directory_iterator(folder))
                names.push_back(entry.path().filename().string());
        }
        return names;
    }
};

// A Word XML document whose RTF is far larger than the limit: the writer's body in the cache reaches the
// limit first.
std::string documentPastTheSizeLimit() {
    std::string paragraphs;
    for (int i = 0; i < 400; ++i)
        paragraphs += "<w:p><w:r><w:t>" + std::string(200, 'x') + " " + std::to_string(i) + "</w:t></w:r></w:p>";
    return "<?xml version=\"1.0\"?>\n<w:wordDocument xmlns:w=\"http://schemas.microsoft.com/office/word/2003/wordml\">"
           "<w:body>" +
           paragraphs + "</w:body></w:wordDocument>";
}

TEST_F(FileSizeLimitRunTest, AFileThatWouldPassTheLimitFailsWithWordsAndTheNextOneConverts) {
    ASSERT_TRUE(testsupport::writeBytes(temporary.file("large.xml"), documentPastTheSizeLimit()));
    ASSERT_TRUE(testsupport::writeBytes(
        temporary.file("small.xml"),
        "<?xml version=\"1.0\"?>\n<w:wordDocument xmlns:w=\"http://schemas.microsoft.com/office/word/2003/wordml\">"
        "<w:body><w:p><w:r><w:t>small</w:t></w:r></w:p></w:body></w:wordDocument>"));

    const RunResult result = runLimited(40, {"large.xml", "small.xml"});
    EXPECT_EQ(result.status, 1) << result.errors;
    EXPECT_NE(result.errors.find("Could not convert the file 'large.xml' because the output would be larger than this "
                                 "system allows a file to be."),
              std::string::npos)
        << result.errors;
    EXPECT_FALSE(std::filesystem::exists(temporary.file("large.rtf")));
    EXPECT_NE(testsupport::readBytes(temporary.file("small.rtf")).find("small"), std::string::npos);
    for (const std::string& name : entriesIn(temporary.path(), false)) {
        EXPECT_EQ(name.find("temporary file"), std::string::npos) << name << " is left beside the documents";
    }
    for (const std::string& name : entriesIn(home() + "cache/Vostrandimeko temporary files", true))
        ADD_FAILURE() << name << " is left in the cache";
}

}  // namespace
