// The command line's walk through the program: every entry of a folder is converted or told, at any depth
// whose paths fit; a folder named with a trailing slash is that folder; and the progress lines (on a
// terminal) and the log name each file by its path as given, so that same-named files of two folders are
// told apart.
#include <filesystem>
#include <string>

#include "tests/app/ProgramRunSupport.h"
#include "tests/app/documents/AuthoredDocuments.h"

namespace {

using apptest::RunResult;
namespace fs = std::filesystem;
namespace authored = apptest::authored;

class FolderWalkRunTest : public apptest::ProgramRunTest {
protected:
    void writeDocument(const std::string& name) {
        fs::create_directories(fs::path(temporary.file(name)).parent_path());
        ASSERT_TRUE(authored::writeDocx(temporary.file(name), authored::paragraph("Text"), ""));
    }
    // A .docx taken apart into a folder, as an unpacked package stands on disk.
    void writeUnpackedDocument(const std::string& folder) {
        const std::string root = temporary.file(folder) + "/";
        fs::create_directories(root + "_rels");
        fs::create_directories(root + "word/_rels");
        ASSERT_TRUE(testsupport::writeBytes(
            root + "[Content_Types].xml",
            "<?xml version=\"1.0\"?><Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
            "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
            "<Default Extension=\"xml\" ContentType=\"application/xml\"/></Types>"));
        ASSERT_TRUE(testsupport::writeBytes(
            root + "_rels/.rels", authored::relationships(authored::relationship("rId1", "officeDocument", "word/document.xml"))));
        ASSERT_TRUE(testsupport::writeBytes(root + "word/document.xml",
                                            authored::part("document", "<w:body>" + authored::paragraph("Unpacked") + "</w:body>")));
        ASSERT_TRUE(testsupport::writeBytes(root + "word/_rels/document.xml.rels", authored::relationships("")));
    }
    static bool tells(const RunResult& result, const std::string& text) {
        return result.errors.find(text) != std::string::npos;
    }
};

// A name of 255 bytes is one byte more than the program holds: the walk tells it as the command line
// tells the same file, and the batch fails, beside another document or alone. A hundred levels down,
// whose paths fit, are walked.
TEST_F(FolderWalkRunTest, EveryEntryIsConvertedOrToldAtEveryLevel) {
    const std::string longName = std::string(250, 'n') + ".docx";
    writeDocument("beside/" + longName);
    writeDocument("beside/other.docx");
    writeDocument("alone/" + longName);
    std::string deep = "deep";
    for (int level = 0; level < 100; ++level) deep += "/d";
    writeDocument(deep + "/x.docx");
    writeDocument("deep/top.docx");
    const std::string longOutput = std::string(250, 'n') + ".rtf";

    const RunResult beside = run({"beside"});
    EXPECT_EQ(beside.status, 0) << beside.errors;
    EXPECT_TRUE(fs::exists(temporary.file("beside/" + longOutput)));
    EXPECT_TRUE(fs::exists(temporary.file("beside/other.rtf")));

    const RunResult alone = run({"alone"});
    EXPECT_EQ(alone.status, 0) << alone.errors;
    EXPECT_TRUE(fs::exists(temporary.file("alone/" + longOutput)));

    fs::remove(temporary.file("alone/" + longOutput));
    const RunResult named = run({"alone/" + longName});
    EXPECT_EQ(named.status, 0) << named.errors;
    EXPECT_TRUE(fs::exists(temporary.file("alone/" + longOutput)));

    const RunResult walked = run({"deep"});
    EXPECT_EQ(walked.status, 0) << walked.errors;
    EXPECT_TRUE(fs::exists(temporary.file(deep + "/x.rtf")));
    EXPECT_TRUE(fs::exists(temporary.file("deep/top.rtf")));
}

// "report/" as tab completion types it is the folder report: an unpacked package converts beside itself,
// never into a hidden ".rtf" inside it; a file with a slash after its name is told it is not a folder.
TEST_F(FolderWalkRunTest, ATrailingSlashNamesTheFolder) {
    writeUnpackedDocument("report");
    writeDocument("slash.docx");
    for (const char* given : {"report/", "report//"}) {
        fs::remove(temporary.file("report.rtf"));
        const RunResult result = runOnTerminal({given});
        EXPECT_EQ(result.status, 0) << given << ": " << result.errors;
        EXPECT_TRUE(fs::exists(temporary.file("report.rtf"))) << given;
        EXPECT_FALSE(fs::exists(temporary.file("report/.rtf"))) << given;
        EXPECT_TRUE(tells(result, "Writing: report.rtf (")) << given << ": " << result.errors;
    }
    const RunResult file = run({"slash.docx/"});
    EXPECT_EQ(file.status, 1);
    EXPECT_TRUE(tells(file, "Could not take 'slash.docx/' as a file to convert: it is not a folder, though a '/' "
                            "follows its name.")) << file.errors;
    EXPECT_FALSE(tells(file, "does not exist")) << file.errors;
    EXPECT_FALSE(fs::exists(temporary.file("slash.rtf")));
}

// Two "report.docx" of two folders: their lines name both the inputs and the outputs with their folders,
// on the terminal's progress line and in the log, whose every line ends with CR LF.
TEST_F(FolderWalkRunTest, ProgressLinesAndTheLogNameEachFileByItsPath) {
    writeDocument("one/report.docx");
    writeDocument("two/report.docx");
    logInDefaultFolder();
    const RunResult result = runOnTerminal({"one", "./two/"});
    EXPECT_EQ(result.status, 0) << result.errors;
    for (const char* line : {"Reading: one/report.docx (", "Writing: one/report.rtf (", "Reading: ./two/report.docx (",
                             "Writing: ./two/report.rtf ("}) {
        EXPECT_TRUE(tells(result, line)) << line << " in " << result.errors;
    }
    const std::string log = logText();
    EXPECT_NE(log.find("-> Reading 'one/report.docx'"), std::string::npos) << log;
    EXPECT_NE(log.find("<- Writing 'one/report.rtf'"), std::string::npos) << log;
    EXPECT_NE(log.find("<- Writing './two/report.rtf'"), std::string::npos) << log;
    for (std::size_t at = log.find('\n'); at != std::string::npos; at = log.find('\n', at + 1)) {
        ASSERT_TRUE(at > 0 && log[at - 1] == '\r') << "a line feed alone at " << at << " in " << log;
    }
    for (std::size_t at = log.find('\r'); at != std::string::npos; at = log.find('\r', at + 1)) {
        ASSERT_TRUE(at + 1 < log.size() && log[at + 1] == '\n') << "a carriage return alone at " << at;
    }
    EXPECT_EQ(log.find("\r\n\r\n\r\n"), std::string::npos) << "no more than one blank line between files: " << log;
}

// A short path typed in a deep folder is the whole path joined from the working folder: it converts, and
// its messages name it as it was typed.
TEST_F(FolderWalkRunTest, APathLongerThanANameConvertsAsTyped) {
    const std::string folder = std::string(200, 'f');
    const std::string typed = folder + "/" + std::string(60, 'x') + ".docx";
    ASSERT_GT(temporary.file(typed).size(), 255u);
    writeDocument(typed);
    const RunResult result = run({typed});
    EXPECT_EQ(result.status, 0) << result.errors;
    EXPECT_TRUE(fs::exists(temporary.file(folder + "/" + std::string(60, 'x') + ".rtf")));
}

// The kinds a folder holds beside its documents, as bytes.
const char* const kWord2003Document =
    "<?xml version=\"1.0\"?><w:wordDocument xmlns:w=\"http://schemas.microsoft.com/office/word/2003/wordml\">"
    "<w:body><w:p><w:r><w:t>Old Word</w:t></w:r></w:p></w:body></w:wordDocument>";
const char* const kOneFilePackage =
    "<?xml version=\"1.0\" standalone=\"yes\"?>\n<?mso-application progid=\"Word.Document\"?>\n"
    "<pkg:package xmlns:pkg=\"http://schemas.microsoft.com/office/2006/xmlPackage\"><pkg:part "
    "pkg:name=\"/word/document.xml\"><pkg:xmlData><w:document xmlns:w=\"http://schemas.openxmlformats.org/"
    "wordprocessingml/2006/main\"><w:body><w:p><w:r><w:t>Flat</w:t></w:r></w:p></w:body></w:document>"
    "</pkg:xmlData></pkg:part></pkg:package>";

enum class Walked { converted, passedOver, failed };

struct WalkEntry {
    const char* name;
    std::string bytes;  // empty: a .docx of one paragraph
    Walked expected;
};

// A walk converts what it reads, fails a file that claims a kind it reads but is not one, and passes over
// the rest: earlier outputs, other documents and XML, and hidden files, which are not counted. The
// passed-over files are told once by their count, on standard error, in the summary and in the log,
// never one by one nor in the status; a second walk of the same folder passes over the first's outputs.
// The files it takes are named in the log (standard error, no terminal here, names only the failed one).
TEST_F(FolderWalkRunTest, AWalkPassesOverFilesOfOtherKinds) {
    const WalkEntry entries[] = {
        {"letter.docx", "", Walked::converted},
        {"old.xml", kWord2003Document, Walked::converted},
        {"earlier.rtf", "{\\rtf1\\ansi earlier}", Walked::passedOver},
        {"table.csv", "a,b\n1,2\n", Walked::passedOver},
        {"summary.txt", "earlier text\n", Walked::passedOver},
        {"README.txt", "Read me first.\n", Walked::passedOver},
        {"paper.pdf", "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n", Walked::passedOver},
        {"flat.xml", kOneFilePackage, Walked::passedOver},
        {"settings.xml", "<?xml version=\"1.0\"?><settings><a/></settings>", Walked::passedOver},
        {".hidden.docx", "", Walked::passedOver},
        {"broken.docx", "not a package at all", Walked::failed},
    };
    for (const WalkEntry& entry : entries) {
        const std::string path = "drop/" + std::string(entry.name);
        if (entry.bytes.empty()) {
            writeDocument(path);
        } else {
            ASSERT_TRUE(testsupport::writeBytes(temporary.file(path), entry.bytes));
        }
    }
    convertDocumentsTo("RTF", kLogInDefaultFolder, kNotifyShowSummary);
    const RunResult result = run({"drop"});
    EXPECT_EQ(result.status, 1) << result.errors;
    for (const WalkEntry& entry : entries) {
        SCOPED_TRACE(entry.name);
        const std::string stem = fs::path(entry.name).stem().string();
        const bool named = logText().find("'drop/" + std::string(entry.name) + "'") != std::string::npos;
        // An earlier output is its own stem's output: only a second one ("earlier1.rtf") would be new.
        const bool earlierOutput = stem + ".rtf" == entry.name;
        const std::string output = "drop/" + stem + (earlierOutput ? "1.rtf" : ".rtf");
        EXPECT_EQ(fs::exists(temporary.file(output)), entry.expected == Walked::converted);
        EXPECT_EQ(named, entry.expected != Walked::passedOver) << logText();
        EXPECT_EQ(tells(result, "drop/" + std::string(entry.name)), entry.expected == Walked::failed) << result.errors;
        EXPECT_EQ(tells(result, "Could not convert the file 'drop/" + std::string(entry.name)),
                  entry.expected == Walked::failed) << result.errors;
    }
    const std::string told = "7 files of other kinds were passed over";
    EXPECT_EQ(result.errors.find(told), result.errors.rfind(told)) << "told once: " << result.errors;
    EXPECT_TRUE(tells(result, told + "\n")) << result.errors;
    EXPECT_NE(result.output.find(told), std::string::npos) << "in the summary: " << result.output;
    EXPECT_NE(logText().find("# " + told + "\r\n"), std::string::npos) << logText();

    // The failed file gone, a second walk fails nothing: the first walk's outputs are passed over too.
    fs::remove(temporary.file("drop/broken.docx"));
    const RunResult again = run({"drop"});
    EXPECT_EQ(again.status, 0) << again.errors;
    EXPECT_TRUE(tells(again, "9 files of other kinds were passed over\n")) << again.errors;
    EXPECT_FALSE(tells(again, "Could not convert")) << again.errors;
}

TEST_F(FolderWalkRunTest, OneFileOfAnotherKindIsToldInTheSingular) {
    writeDocument("one/letter.docx");
    ASSERT_TRUE(testsupport::writeBytes(temporary.file("one/notes.txt"), "notes\n"));
    const RunResult result = run({"one"});
    EXPECT_EQ(result.status, 0) << result.errors;
    EXPECT_EQ(result.errors, "1 file of another kind was passed over\n");
}

// What the person names is taken whatever its name: a dot-file is converted, and a Word package saved as
// one XML file is told by what it is under a .xml name as under a .docx name.
TEST_F(FolderWalkRunTest, AFileNamedOnTheCommandLineIsTakenWhateverItsName) {
    writeDocument(".draft.docx");
    const RunResult hidden = run({".draft.docx"});
    EXPECT_EQ(hidden.status, 0) << hidden.errors;
    EXPECT_TRUE(fs::exists(temporary.file(".draft.rtf")));
    EXPECT_FALSE(tells(hidden, "No files for conversion were found")) << hidden.errors;

    for (const char* name : {"flat.xml", "flat.docx"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(testsupport::writeBytes(temporary.file(name), kOneFilePackage));
        const RunResult flat = run({name});
        EXPECT_EQ(flat.status, 1);
        EXPECT_TRUE(tells(flat, "Could not convert the file '" + std::string(name) +
                                    "' because it is a Word XML document saved as one file, and")) << flat.errors;
        EXPECT_FALSE(tells(flat, "passed over")) << flat.errors;
    }
}

}  // namespace
