// Paths longer than the program holds, through the program: a file or folder whose path does not fit is
// refused saying so and counted among the failed files, whether it is an argument or found in a folder,
// and a valid document in such a place is never told it is in a format no importer reads.
#include <filesystem>
#include <string>

#include "tests/app/ProgramRunSupport.h"
#include "tests/app/documents/AuthoredDocuments.h"

namespace {

using apptest::RunResult;

constexpr std::size_t kLongestPath = 254;

class LongPathRunTest : public apptest::ProgramRunTest {
protected:
    // A name that makes the path of an item directly in "tree/" as long as `units`.
    std::string nameForPathOf(std::size_t units, char letter) const {
        return std::string(units - temporary.file("tree/").size(), letter);
    }
    void writeDocument(const std::string& name) {
        ASSERT_TRUE(apptest::authored::writeDocx(temporary.file(name), apptest::authored::paragraph("Text"), ""));
    }
    static bool tells(const RunResult& result, const std::string& text) {
        return result.errors.find(text) != std::string::npos;
    }
};

TEST_F(LongPathRunTest, AFileOrFolderWhosePathDoesNotFitFailsSayingSo) {
    // tree/short.docx converts; tree/<deep>/deep.docx is a valid document whose folder fits while its
    // own path does not; tree/<wide>/ fits as a path, but the paths of the files in it cannot.
    const std::string deep = nameForPathOf(kLongestPath - 5, 'd');
    const std::string wide = nameForPathOf(kLongestPath, 'w');
    std::filesystem::create_directories(temporary.file("tree/" + deep));
    std::filesystem::create_directories(temporary.file("tree/" + wide));
    writeDocument("tree/short.docx");
    writeDocument("tree/" + deep + "/deep.docx");
    writeDocument("tree/" + wide + "/inside.docx");
    // Each is told with the whole path the limit applies to and its length, which the person can count.
    const std::string deepPath = temporary.file("tree/" + deep + "/deep.docx");
    const std::string widePath = temporary.file("tree/" + wide);
    const std::string limit = " characters long, more than the 254 characters Vostrandimeko holds";
    const std::string deepTold = "its whole path '" + deepPath + "' is " + std::to_string(deepPath.size()) + limit + ".";
    const std::string wideTold = "it is a folder whose whole path '" + widePath + "' is " +
                                 std::to_string(widePath.size() + 1) + " characters long with the separator its files "
                                 "add, more than the 254 characters Vostrandimeko holds, so the files in it cannot be reached.";

    const RunResult folder = run({"tree"});
    EXPECT_EQ(folder.status, 1);
    EXPECT_TRUE(std::filesystem::exists(temporary.file("tree/short.rtf")));
    // Each is named by its path from the folder given.
    EXPECT_TRUE(tells(folder, "Could not convert the file 'tree/" + deep + "/deep.docx' because " + deepTold))
        << folder.errors;
    EXPECT_TRUE(tells(folder, "Could not convert the file 'tree/" + wide + "' because " + wideTold)) << folder.errors;
    EXPECT_FALSE(tells(folder, "beta")) << folder.errors;

    const std::string deepFile = "tree/" + deep + "/deep.docx";
    const RunResult argument = run({deepFile});
    EXPECT_EQ(argument.status, 1);
    EXPECT_TRUE(tells(argument, "Could not take '" + deepFile + "' as a file to convert: " + deepTold)) << argument.errors;

    const RunResult wideFolder = run({"tree/" + wide});
    EXPECT_EQ(wideFolder.status, 1);
    EXPECT_TRUE(tells(wideFolder, wideTold)) << wideFolder.errors;
    EXPECT_FALSE(tells(wideFolder, "No files for conversion were found")) << wideFolder.errors;
}

}  // namespace
