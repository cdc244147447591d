// The temporary names of staged outputs: the first free one in the folder, never one that a staging's
// own file still holds, and a name freed by a commit serves the next staging of the same process.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/export/output/OutputStaging.h"
#include "tests/engine/EngineTestSupport.h"

namespace {

using enginetest::pascal;

const std::string kStagedName = ".Vostrandimeko temporary file ";

class OutputStagingTest : public ::testing::Test {
protected:
    // The staged file's temporary number, from the name the exporter is handed.
    std::string stageIn(OutputStaging& staging, const std::string& name) {
        const FileSpec spec = staging.stage(pascal(name), pascal(folder.path()));
        const std::string temporary = pstringToUtf8(spec.name);
        EXPECT_EQ(temporary.rfind(kStagedName, 0), 0u) << temporary;
        return temporary.substr(kStagedName.size());
    }

    testsupport::TemporaryFolder folder;
};

// A staged file that an outside hand deleted keeps its number for its staging: one temporary name for two
// staged files would put one file's bytes under both final names.
TEST_F(OutputStagingTest, AStagingNeverTakesANumberItsOwnFileHolds) {
    OutputStaging staging;
    EXPECT_EQ(stageIn(staging, "One.csv"), "1");
    EXPECT_EQ(stageIn(staging, "Two.csv"), "2");
    std::filesystem::remove(folder.file(kStagedName + "1"));
    EXPECT_EQ(stageIn(staging, "Three.csv"), "3");
    OutputStaging other;
    EXPECT_EQ(stageIn(other, "Four.csv"), "1") << "another staging takes the freed number";
    staging.discard();
    other.discard();
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

// In a long-lived process the temporary names freed by a commit serve again, lowest first.
TEST_F(OutputStagingTest, NamesFreedByACommitServeAgain) {
    OutputStaging staging;
    for (const char* name : {"One.csv", "Two.csv", "Three.csv"}) stageIn(staging, name);
    staging.commit();
    EXPECT_TRUE(std::filesystem::is_regular_file(folder.file("Three.csv")));
    OutputStaging holding;
    EXPECT_EQ(stageIn(holding, "Four.csv"), "1");
    EXPECT_EQ(stageIn(staging, "Five.csv"), "2") << "the staging that committed starts again from the first free";
    holding.discard();
    staging.discard();
}

}  // namespace
