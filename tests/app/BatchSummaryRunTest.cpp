// The summary a run of the program prints on standard output: the folder each converted file is in, and
// the failed files with their reasons, as the summary window tells them.
#include <filesystem>
#include <string>
#include <vector>

#include "tests/app/ProgramRunSupport.h"
#include "tests/support/FileBytes.h"

namespace {

using apptest::ProgramRunTest;
using apptest::RunResult;
using testsupport::writeBytes;

const char* kDocument = "<?xml version=\"1.0\"?>\n"
                        "<w:wordDocument xmlns:w=\"http://schemas.microsoft.com/office/word/2003/wordml\">"
                        "<w:body><w:p><w:r><w:t>Text</w:t></w:r></w:p></w:body></w:wordDocument>";

class BatchSummaryRunTest : public ProgramRunTest {
protected:
    // Saves the defaults but for the summary, the log mode and where documents are saved (a parent
    // folder and a name, or beside the original when none is given).
    void askForTheSummary(std::int16_t logMode = 0, const std::string& parent = "", const std::string& name = "") {
        Preferences preferences{};
        clearPreferences(preferences);
        preferences.notifyFlags = kNotifyShowSummary;
        preferences.logMode = logMode;
        if (!name.empty()) {
            preferences.wordProcessing.saveMode = kSaveInSpecificFolder;
            assignCString(preferences.wordProcessing.storedParent, parent.c_str());
            assignCString(preferences.wordProcessing.storedName, name.c_str());
        }
        savePreferences(preferences);
    }

    std::string convertedFilesFolder() const { return home() + "Documents/Vostrandimeko converted files/"; }
};

// A chosen folder that is not there, or is a file, with no one to choose another: the documents go to the
// converted-files folder and the summary says where and why, instead of failing them as if a chooser
// were cancelled.
TEST_F(BatchSummaryRunTest, AChosenFolderThatIsNotThereSendsTheFilesToTheConvertedFilesFolder) {
    ASSERT_TRUE(writeBytes(temporary.file("a file"), "not a folder"));
    const std::pair<const char*, const char*> cases[] = {{"gone", "does not exist"}, {"a file", "is a file, not a folder"}};
    for (const auto& [chosen, why] : cases) {
        SCOPED_TRACE(chosen);
        askForTheSummary(0, temporary.path(), chosen);
        ASSERT_TRUE(writeBytes(temporary.file("report.xml"), kDocument));
        const RunResult result = run({"report.xml"});
        EXPECT_EQ(result.status, 0) << result.errors;
        EXPECT_TRUE(std::filesystem::exists(convertedFilesFolder() + "report.rtf"));
        EXPECT_EQ(result.errors.find("no folder was chosen"), std::string::npos) << result.errors;
        EXPECT_NE(result.output.find("It could not be saved in the folder '" + temporary.file(chosen) + "', which " +
                                     why + ", and was saved in the folder '" +
                                     convertedFilesFolder().substr(0, convertedFilesFolder().size() - 1) + "'"),
                  std::string::npos)
            << result.output;
        std::filesystem::remove(convertedFilesFolder() + "report.rtf");
    }
}

// "/proc" takes no file from any user, the administrator included: the documents go to the
// converted-files folder, and the summary says so instead of naming the folder they are not in.
TEST_F(BatchSummaryRunTest, DocumentsThatCouldNotBeSavedInTheChosenFolderAreToldInTheConvertedFilesFolder) {
    askForTheSummary(0, "/", "proc");
    for (const char* name : {"first.xml", "second.xml"}) ASSERT_TRUE(writeBytes(temporary.file(name), kDocument));
    const RunResult result = run({"first.xml", "second.xml"});
    EXPECT_EQ(result.status, 0) << result.errors;
    for (const char* name : {"first.rtf", "second.rtf"}) {
        EXPECT_TRUE(std::filesystem::exists(convertedFilesFolder() + name)) << name;
        // The output's line tells where it went by its whole path.
        EXPECT_NE(result.errors.find(convertedFilesFolder() + name + "\n"), std::string::npos) << result.errors;
    }
    EXPECT_EQ(result.output,
              "2 files were converted successfully.\n\n2 Word Processing files were converted to RTF format.\n\n"
              "They could not be saved in the folder '/proc' and were saved in the folder '" +
                  convertedFilesFolder().substr(0, convertedFilesFolder().size() - 1) + "' instead.\n");
}

// The line of a text file that fails, as the summary window names it.
std::string textFileLine(const std::string& name) {
    return "\u2022 Could not convert the file '" + name + "' because it is in a format Vostrandimeko does not read. It "
           "opens Word 2007 documents (.docx), Word 2003 XML documents, Excel 2007 workbooks (.xlsx) and AppleWorks "
           "5 and 6 documents.\n";
}

// The failed files are named with their reasons on standard output, ten of them, then how many more,
// also when no file converted.
TEST_F(BatchSummaryRunTest, TheSummaryNamesTheFailedFilesAlsoWhenNoneConverted) {
    ASSERT_TRUE(writeBytes(temporary.file("good.xml"), kDocument));
    ASSERT_TRUE(writeBytes(temporary.file("empty.docx"), ""));
    std::vector<std::string> twelve;
    std::string tenOfTwelve = "12 files could not be converted:\n";
    for (int i = 1; i <= 12; ++i) {
        const std::string name = "notes-" + std::string(i < 10 ? "0" : "") + std::to_string(i) + ".txt";
        ASSERT_TRUE(writeBytes(temporary.file(name), "plain text\n"));
        twelve.push_back(name);
        if (i <= 10) tenOfTwelve += textFileLine(name);
    }
    const std::string emptyLine = "\u2022 Could not convert the file 'empty.docx' because it is empty: the file holds "
                                  "no bytes, as one whose copy or saving never wrote it.\n";
    struct Case {
        const char* what;
        std::vector<std::string> files;
        std::int16_t logMode;
        std::string output;
    };
    const Case cases[] = {
        {"one converted, one failed", {"good.xml", "empty.docx"}, 0,
         "One file was converted successfully.\n\nOne Word Processing file was converted to RTF format.\n\nIt was "
         "saved in the same folder as the original file.\n\nOne file could not be converted:\n" + emptyLine},
        {"every file failed", {"empty.docx", "notes-01.txt"}, 0,
         "2 files could not be converted:\n" + emptyLine + textFileLine("notes-01.txt")},
        {"the one file failed", {"empty.docx"}, 0, "One file could not be converted:\n" + emptyLine},
        {"twelve failed, with a log", twelve, kLogInDefaultFolder, tenOfTwelve + "and 2 more \u2014 see the log\n"},
    };
    for (const Case& c : cases) {
        askForTheSummary(c.logMode);
        const RunResult result = run(c.files);
        EXPECT_EQ(result.status, 1) << c.what;
        EXPECT_EQ(result.output, c.output) << c.what;
    }
}

// One folder spelt two ways ("good.xml" and "./good.xml" convert twice, beside each other) is one folder.
TEST_F(BatchSummaryRunTest, OutputsOfOneFolderSpeltTwoWaysAreInTheSameFolder) {
    ASSERT_TRUE(writeBytes(temporary.file("good.xml"), kDocument));
    askForTheSummary(0);
    const RunResult result = run({"good.xml", "./good.xml"});
    EXPECT_EQ(result.status, 0) << result.errors;
    EXPECT_NE(result.output.find("They were saved in the same folder as the original files."), std::string::npos)
        << result.output;
}

}  // namespace
