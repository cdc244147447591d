// A run whose tree changes while it goes on: a folder swapped for a link to a folder outside the tree, a
// folder renamed away, a file swapped for a FIFO, each at the moment that matters (the test build's seam
// runs the change there). The run reads and writes only what its walk found inside the tree it was given:
// nothing outside is read or written, and what changed kind is told as a failed file, never waited on.
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/app/ProgramRunSupport.h"
#include "tests/app/documents/AuthoredDocuments.h"
#include "tests/support/FileBytes.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kInsideWords = "words of the document inside the tree";
constexpr const char* kOutsideWords = "words of the document outside the tree";

// A folder swapped for a link to the folder outside, as a person (or another program) might do it.
constexpr const char* kSwapForLink = "mv in/s moved && ln -s ../outside in/s";
// The same for the folder the run made below --outdir.
constexpr const char* kSwapOutputForLink = "mv converted/s converted-moved && ln -s ../outside converted/s";

struct ChangeCase {
    const char* name;
    const char* step;     // where the change is made
    const char* command;  // the change, run in the run's own folder
    std::vector<std::string> options;
    int status;
    std::vector<const char*> written;  // outputs that hold the inside words
    const char* told;                  // what the run's messages say, "" for nothing asked
};

const ChangeCase kCases[] = {
    {"FolderSwappedForLinkAfterTheListing", "collected", kSwapForLink, {}, 0, {"moved/x.rtf"}, ""},
    {"FolderSwappedForLinkWithOutdir", "collected", kSwapForLink, {"--outdir", "converted"}, 0, {"converted/s/x.rtf"}, ""},
    {"FolderRenamedAwayAfterTheListing", "collected", "mv in/s moved", {}, 0, {"moved/x.rtf"}, ""},
    // A run that decides each file's fate walks first and converts each file as a batch of its own; on
    // two jobs, each file goes to a worker, which makes the change after the hand-over, before its open.
    {"FolderSwappedForLinkWithReport", "collected", kSwapForLink, {"--report", "report.jsonl"}, 0, {"moved/x.rtf"}, ""},
    {"FolderSwappedForLinkOnTwoJobs", "collected", kSwapForLink, {"--jobs", "2"}, 0, {"moved/x.rtf"}, ""},
    // Below --outdir, the run makes each folder inside the one before it and writes through what it made: a
    // link standing where it would make one is refused, and one put there later is never followed.
    {"LinkWhereAFolderBelowTheOutdirWouldBeMade", "entering folder",
     "[ -e converted/s ] || { mkdir -p converted && ln -s ../outside converted/s; }", {"--outdir", "converted"}, 1, {},
     "below the output folder is a symbolic link, and a run never follows"},
    {"FolderBelowTheOutdirSwappedForLink", "collected", kSwapOutputForLink, {"--outdir", "converted"}, 0,
     {"converted-moved/x.rtf"}, ""},
    {"FolderBelowTheOutdirSwappedForLinkOnTwoJobs", "collected", kSwapOutputForLink,
     {"--outdir", "converted", "--jobs", "2"}, 0, {"converted-moved/x.rtf"}, ""},
    // The walk enters "in" first, then "in/s": the second time, "in/s" was listed as a folder and is a
    // link when the walk goes into it.
    {"FolderSwappedForLinkBeforeTheWalkEntersIt", "entering folder",
     "if [ -e entered ]; then mv in/s moved && ln -s ../outside in/s; else touch entered; fi", {}, 1, {},
     "it is no longer what its folder's listing found"},
    // A workbook's folder of sheets is put in place by its folder's path: that path must still lead to the
    // folder the walk found the workbook in.
    {"WorkbookFolderSwappedForLink", "collected", "mv in/w movedw && ln -s ../outside in/w", {}, 1, {},
     "it changed while the run went on"},
    {"FileSwappedForFifoBeforeItsOpening", "opening input", "rm in/s/x.docx && mkfifo in/s/x.docx", {}, 1, {},
     "it is no longer what its folder's listing found"},
};

class ChangedTreeRunTest : public apptest::ProgramRunTest, public ::testing::WithParamInterface<ChangeCase> {
protected:
    void writeTree() {
        fs::create_directories(temporary.file("in/s"));
        fs::create_directories(temporary.file("in/t"));
        fs::create_directories(temporary.file("outside"));
        ASSERT_TRUE(apptest::authored::writeDocx(temporary.file("in/s/x.docx"),
                                                  apptest::authored::paragraph(kInsideWords), ""));
        fs::create_directories(temporary.file("in/w"));
        const std::string rows = "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>cell</t></is></c></row>";
        ASSERT_TRUE(apptest::authored::writePackage(
            temporary.file("in/w/book.xlsx"),
            apptest::authored::workbook({{"one", "worksheet", apptest::authored::worksheet(rows)},
                                         {"two", "worksheet", apptest::authored::worksheet(rows)}})));
        // A second file, so that two jobs have a file each.
        ASSERT_TRUE(apptest::authored::writeDocx(temporary.file("in/t/y.docx"), apptest::authored::paragraph("other"), ""));
        ASSERT_TRUE(apptest::authored::writeDocx(temporary.file("outside/x.docx"),
                                                  apptest::authored::paragraph(kOutsideWords), ""));
    }

    std::vector<std::string> outsideNames() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(temporary.file("outside")))
            names.push_back(entry.path().filename().string());
        return names;
    }
};

TEST_P(ChangedTreeRunTest, NothingOutsideTheTreeIsReadOrWritten) {
    const ChangeCase& change = GetParam();
    program = VDK_TEST_PROGRAM;
    writeTree();
    std::vector<std::string> arguments = {"--to", "rtf"};
    arguments.insert(arguments.end(), change.options.begin(), change.options.end());
    arguments.push_back("in");
    const pid_t child = start(arguments, {std::string("VOSTRANDIMEKO_COMMAND_AT_STEP=") + change.step,
                                          std::string("VOSTRANDIMEKO_STEP_COMMAND=") + change.command});
    const int status = finish(child);
    const std::string errors = testsupport::readBytes(temporary.file("err"));
    EXPECT_EQ(status, change.status) << errors;
    EXPECT_EQ(outsideNames(), std::vector<std::string>{"x.docx"}) << "nothing is written outside the tree";
    for (const char* output : change.written) {
        const std::string bytes = testsupport::readBytes(temporary.file(output));
        EXPECT_NE(bytes.find(kInsideWords), std::string::npos) << output << " holds the document found inside";
        EXPECT_EQ(bytes.find(kOutsideWords), std::string::npos) << output << " holds the document outside";
    }
    EXPECT_NE(errors.find(change.told), std::string::npos) << errors;
    EXPECT_EQ(errors.find(kOutsideWords), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Changes, ChangedTreeRunTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ChangeCase>& named) { return std::string(named.param.name); });

}  // namespace
