// A run of several jobs whose workers are killed (SIGKILL, the test build's seam) at each step of writing
// an output: before it writes, once its output is whole under its temporary name, once it told the run
// the output it is about to rename, and once that file is renamed into place but before the worker told
// its account. Whatever the step, what the run tells of
// each file agrees with what is on disk: a file told as not converted left the earlier output of its name
// as it was and nothing beside it; a file told as converted has its whole new output under its name, the
// same as a run without a kill writes, which is never removed, with --if-exists replace (the user's file
// is gone, replaced) as with numbered names.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/app/ProgramRunSupport.h"
#include "tests/app/documents/AuthoredDocuments.h"
#include "tests/support/FileBytes.h"
#include "tests/support/RtfWithoutTimes.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kEarlierOutput = "an earlier output";
const char* const kInputs[] = {"alpha", "bravo"};

class JobsRunWorkerKilledTest : public apptest::ProgramRunTest {
protected:
    void SetUp() override {
        ProgramRunTest::SetUp();
        convertDocumentsTo("RTF", 0, kNotifyShowSummary);
    }

    // The documents, each beside an earlier output of its name.
    void writeDocuments(const std::string& folder) {
        fs::create_directories(temporary.file(folder));
        for (const std::string name : kInputs) {
            ASSERT_TRUE(apptest::authored::writeDocx(temporary.file(folder + "/" + name + ".docx"),
                                                     apptest::authored::paragraph(name + " text"), ""));
            ASSERT_TRUE(testsupport::writeBytes(temporary.file(folder + "/" + name + ".rtf"), kEarlierOutput));
        }
    }

    // The names in the folder that are not the documents.
    std::vector<std::string> namesBesideTheDocuments(const std::string& folder) const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(temporary.file(folder))) {
            if (entry.path().extension() != ".docx") names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    std::string rtfOf(const std::string& path) const {
        return testsupport::rtfWithoutTimes(testsupport::readBytes(temporary.file(path)));
    }
};

TEST_F(JobsRunWorkerKilledTest, WhatTheRunTellsOfEachFileIsWhatIsOnDisk) {
    program = VDK_TEST_PROGRAM;
    // The outputs a run without a kill writes, to compare the new ones with.
    writeDocuments("whole");
    const apptest::RunResult whole = run({"--jobs", "2", "--if-exists", "replace", "whole"});
    ASSERT_EQ(whole.status, 0) << whole.errors;

    const struct Case {
        const char* step;
        const char* ifExists;
        bool converted;         // what the run tells, and what is on disk
        const char* newOutput;  // where the new output lies, when converted
    } cases[] = {
        {"exporting", "replace", false, ""},
        {"writing", "replace", false, ""},
        {"placing", "replace", false, ""},
        {"placed", "replace", true, ".rtf"},
        {"exporting", "number", false, ""},
        {"writing", "number", false, ""},
        {"placing", "number", false, ""},
        {"placed", "number", true, "1.rtf"},
    };
    int run = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.step) + ", --if-exists " + c.ifExists);
        const std::string folder = "docs" + std::to_string(++run);
        writeDocuments(folder);
        const pid_t child = start({"--jobs", "2", "--if-exists", c.ifExists, folder},
                                  {std::string("VOSTRANDIMEKO_KILL_AT_STEP=") + c.step});
        const int status = finish(child);
        const std::string errors = testsupport::readBytes(temporary.file("err"));
        const std::string output = testsupport::readBytes(temporary.file("out"));

        EXPECT_EQ(status, c.converted ? 0 : 1) << errors;
        std::vector<std::string> expectedNames;
        for (const std::string name : kInputs) {
            const std::string input = folder + "/" + name + ".docx";
            const std::string notConverted =
                "Could not convert the file '" + input + "': its job was ended by SIGKILL before it told how it went.\n";
            const std::string convertedUntold =
                "The file '" + input + "' was converted, but its job was ended by SIGKILL before it told how it went.\n";
            EXPECT_NE(errors.find(c.converted ? convertedUntold : notConverted), std::string::npos) << errors;
            EXPECT_EQ(errors.find(c.converted ? notConverted : convertedUntold), std::string::npos) << errors;

            const std::string earlier = folder + "/" + name + ".rtf";
            if (!c.converted || std::string(c.newOutput) != ".rtf") {
                EXPECT_EQ(testsupport::readBytes(temporary.file(earlier)), kEarlierOutput);
            }
            expectedNames.push_back(name + ".rtf");
            if (c.converted) {
                const std::string made = folder + "/" + name + c.newOutput;
                EXPECT_EQ(rtfOf(made), rtfOf("whole/" + name + ".rtf")) << made;
                if (made != earlier) expectedNames.push_back(name + c.newOutput);
            }
        }
        std::sort(expectedNames.begin(), expectedNames.end());
        EXPECT_EQ(namesBesideTheDocuments(folder), expectedNames) << "nothing is left under a temporary name";
        EXPECT_EQ(output.find("2 files were converted successfully.") != std::string::npos, c.converted) << output;
        EXPECT_EQ(output.find("could not be converted") != std::string::npos, !c.converted) << output;
    }
}

}  // namespace
