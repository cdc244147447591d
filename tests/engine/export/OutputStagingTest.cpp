// Outputs have no name until they are whole: a staged output is nowhere in its folder until it is put in
// place, the destination's rule decides what happens where its name is taken, and a workbook's folder of
// sheets is hidden until it is renamed into place. What a killed run left is known and removed.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "engine/export/output/OutputStaging.h"
#include "foundation/CFail.h"
#include "platform/files/UnplacedOutput.h"
#include "tests/engine/EngineTestSupport.h"

namespace {

using enginetest::pascal;
namespace fs = std::filesystem;

std::string readWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeWhole(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Writes the staged file through the path the exporter is handed.
void writeStaged(const FileSpec& spec, const std::string& bytes) {
    writeWhole(pstringToUtf8(spec.folder) + pstringToUtf8(spec.name), bytes);
}

std::vector<std::string> entriesOf(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Ages a file or folder by a day, so that an input converted now is newer than it.
void makeOlder(const std::string& path) {
    const auto then = fs::file_time_type::clock::now() - std::chrono::hours(24);
    fs::last_write_time(path, then);
}

class OutputStagingTest : public ::testing::Test {
protected:
    OutputStaging::Rule ruleOf(ExistingOutput ifExists) {
        OutputStaging::Rule rule;
        rule.ifExists = ifExists;
        rule.inputModified = static_cast<std::int64_t>(::time(nullptr)) * 1000000000;
        rule.nextName = [](const PascalWString& taken) {
            std::string name = pstringToUtf8(taken);
            return pascal(name.insert(name.rfind('.'), "1"));
        };
        return rule;
    }

    testsupport::TemporaryFolder folder;
};

TEST_F(OutputStagingTest, AStagedOutputHasNoNameUntilItIsPutInPlace) {
    OutputStaging staging;
    writeStaged(staging.stage(pascal("Report.rtf"), pascal(folder.path())), "{\\rtf1 whole}");
    EXPECT_TRUE(entriesOf(folder.path()).empty()) << "nothing stands in the folder while it is written";
    EXPECT_EQ(staging.commit(ruleOf(ExistingOutput::number)), OutputStaging::Outcome::placed);
    EXPECT_EQ(readWhole(folder.file("Report.rtf")), "{\\rtf1 whole}");
    EXPECT_EQ(entriesOf(folder.path()), std::vector<std::string>{"Report.rtf"});
}

TEST_F(OutputStagingTest, ADiscardedOutputLeavesNothing) {
    writeWhole(folder.file("Report.rtf"), "earlier");
    {
        OutputStaging staging;
        writeStaged(staging.stage(pascal("Report.rtf"), pascal(folder.path())), "half");
        // Destroyed without a commit, as a failed export ends.
    }
    EXPECT_EQ(entriesOf(folder.path()), std::vector<std::string>{"Report.rtf"});
    EXPECT_EQ(readWhole(folder.file("Report.rtf")), "earlier");
}

// Each rule where the output's name is taken already: what stands there afterwards, and the outcome.
TEST_F(OutputStagingTest, TheRuleDecidesWhereTheNameIsTaken) {
    struct Case {
        ExistingOutput rule;
        bool oldOutputIsOlder;
        OutputStaging::Outcome outcome;
        std::string atName;      // what Report.rtf holds afterwards
        std::string atNumbered;  // what Report1.rtf holds afterwards ("" for nothing there)
    };
    const Case cases[] = {
        {ExistingOutput::number, false, OutputStaging::Outcome::placed, "old", "new"},
        {ExistingOutput::replace, false, OutputStaging::Outcome::placed, "new", ""},
        {ExistingOutput::skip, true, OutputStaging::Outcome::skipped, "old", ""},
        {ExistingOutput::update, false, OutputStaging::Outcome::skipped, "old", ""},
        {ExistingOutput::update, true, OutputStaging::Outcome::placed, "new", ""},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(static_cast<int>(test.rule));
        fs::remove_all(folder.file("Report.rtf"));
        fs::remove_all(folder.file("Report1.rtf"));
        writeWhole(folder.file("Report.rtf"), "old");
        if (test.oldOutputIsOlder) makeOlder(folder.file("Report.rtf"));
        OutputStaging staging;
        writeStaged(staging.stage(pascal("Report.rtf"), pascal(folder.path())), "new");
        EXPECT_EQ(staging.commit(ruleOf(test.rule)), test.outcome);
        EXPECT_EQ(readWhole(folder.file("Report.rtf")), test.atName);
        EXPECT_EQ(fs::exists(folder.file("Report1.rtf")) ? readWhole(folder.file("Report1.rtf")) : "", test.atNumbered);
        const std::vector<std::string> left = entriesOf(folder.path());
        EXPECT_TRUE(std::none_of(left.begin(), left.end(), [](const std::string& name) { return name[0] == '.'; }))
            << "no hidden file is left behind";
    }
}

TEST_F(OutputStagingTest, AFolderOfSheetsIsHiddenUntilItIsRenamedIntoPlace) {
    OutputStaging staging;
    staging.stageFolderOfSheets(pascal("book.csv"), pascal(folder.path()));
    const PascalWString sheets = pascal(folder.path() + "book.csv/");
    writeStaged(staging.stage(pascal("Summary.csv"), sheets), "a,b\n");
    writeStaged(staging.stage(pascal("Data.csv"), sheets), "1,2\n");
    const std::vector<std::string> whileWritten = entriesOf(folder.path());
    ASSERT_EQ(whileWritten.size(), 1u);
    EXPECT_EQ(whileWritten.front().rfind(".Vostrandimeko sheets ", 0), 0u) << whileWritten.front();
    EXPECT_EQ(staging.commit(ruleOf(ExistingOutput::number)), OutputStaging::Outcome::placed);
    EXPECT_EQ(entriesOf(folder.path()), std::vector<std::string>{"book.csv"});
    EXPECT_EQ(entriesOf(folder.file("book.csv")), (std::vector<std::string>{"Data.csv", "Summary.csv"}));
}

TEST_F(OutputStagingTest, AFolderOfSheetsReplacesTheOldFolderWhole) {
    fs::create_directory(folder.file("book.csv"));
    writeWhole(folder.file("book.csv/Old.csv"), "stale");
    OutputStaging staging;
    staging.stageFolderOfSheets(pascal("book.csv"), pascal(folder.path()));
    writeStaged(staging.stage(pascal("New.csv"), pascal(folder.path() + "book.csv/")), "fresh");
    EXPECT_EQ(staging.commit(ruleOf(ExistingOutput::replace)), OutputStaging::Outcome::placed);
    EXPECT_EQ(entriesOf(folder.path()), std::vector<std::string>{"book.csv"});
    EXPECT_EQ(entriesOf(folder.file("book.csv")), std::vector<std::string>{"New.csv"});
}

// A folder of sheets a killed run left is removed by the next run that writes there; one that a running
// program holds is left alone.
TEST_F(OutputStagingTest, AFolderOfSheetsAKilledRunLeftIsRemoved) {
    const std::string left = folder.file(".Vostrandimeko sheets abc123");
    const std::string held = folder.file(".Vostrandimeko sheets def456");
    fs::create_directory(left);
    writeWhole(left + "/Half.csv", "half");
    fs::create_directory(held);
    const int holder = ::open(held.c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(::flock(holder, LOCK_EX), 0);
    platform::UnplacedFolder next;
    ASSERT_EQ(next.make(folder.path()), 0);
    EXPECT_FALSE(fs::exists(left));
    EXPECT_TRUE(fs::exists(held)) << "a folder another run is writing stays";
    ::close(holder);
}

}  // namespace
