// Paths as long as the system allows, through the program: a document in a folder 1,000 or 4,000 bytes
// deep, in a tree deeper than one path may be, with a name of 255 bytes, or whose output name must be
// shortened converts, beside itself, into --outdir, to -o, with its report line and on two jobs alike.
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/app/ProgramRunSupport.h"
#include "tests/app/documents/AuthoredDocuments.h"
#include "tests/support/DeepFolder.h"

namespace {

using apptest::RunResult;
namespace authored = apptest::authored;

enum class Made : std::uint8_t { docx, wordXml, workbook };

struct LongPathCase {
    const char* what;
    std::vector<std::string> folders;  // below "in/"
    std::string input;                 // the input's own name
    Made made;
    bool walked;         // converted by walking "in" rather than by naming the file
    std::string output;  // the output's name beside the input (a workbook's: its file in the folder of sheets)
};

std::vector<std::string> foldersOf(std::size_t count, std::size_t nameBytes) {
    std::vector<std::string> folders;
    for (std::size_t i = 0; i < count; ++i) {
        std::string name = "level" + std::to_string(i) + "-";
        folders.push_back(name + std::string(nameBytes - name.size(), 'f'));
    }
    return folders;
}

std::string repeated(const std::string& text, int times) {
    std::string all;
    for (int i = 0; i < times; ++i) all += text;
    return all;
}

std::string joined(const std::vector<std::string>& folders) {
    std::string path;
    for (const std::string& folder : folders) path += folder + "/";
    return path;
}

const std::string kWideCharacter = "\xE6\x96\x87";             // a three-byte character
const std::string kFourByteCharacter = "\xF0\x9F\x98\x80";        // a four-byte character
const std::string kLongestSheetName = repeated(kFourByteCharacter, 31);  // the longest sheet name a workbook takes

std::vector<LongPathCase> longPathCases() {
    return {
        {"a path of 1,000 bytes", foldersOf(10, 99), "memo.docx", Made::docx, false, "memo.rtf"},
        {"a path of 4,000 bytes", foldersOf(40, 99), "memo.docx", Made::docx, false, "memo.rtf"},
        {"a tree 300 folders deep walked from its top", foldersOf(300, 19), "memo.docx", Made::docx, true, "memo.rtf"},
        {"a name of 255 ASCII bytes", {}, std::string(250, 'n') + ".docx", Made::docx, false, std::string(250, 'n') + ".rtf"},
        {"a name of 85 three-byte characters", {}, repeated(kWideCharacter, 85), Made::wordXml, false, repeated(kWideCharacter, 83) + ".rtf"},
        {"an ASCII output name shortened", {}, std::string(255, 's'), Made::wordXml, false, std::string(251, 's') + ".rtf"},
        {"a sheet of 31 four-byte characters 4,000 bytes deep", foldersOf(40, 99), "book.xlsx", Made::workbook, false,
         "book.csv/" + kLongestSheetName + ".csv"},
    };
}

class LongPathRunTest : public apptest::ProgramRunTest {
protected:
    void TearDown() override {
        // Deeper than any whole-path removal reaches.
        for (const char* top : {"in", "conv"}) testsupport::removeDeepTree(temporary.file(top));
    }

    static void writeInput(const std::string& name, Made made) {
        if (made == Made::docx) {
            ASSERT_TRUE(authored::writeDocx(name, authored::paragraph("Deep text"), ""));
        } else if (made == Made::wordXml) {
            ASSERT_TRUE(testsupport::writeBytes(name, authored::word2003Document()));
        } else {
            const std::string rows = "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>Deep cell</t></is></c></row>";
            // Two sheets, so that each goes to its own file in the workbook's folder of sheets.
            ASSERT_TRUE(authored::writePackage(name, authored::workbook({{kLongestSheetName, "worksheet", authored::worksheet(rows)},
                                                                         {"two", "worksheet", authored::worksheet(rows)}})));
        }
    }

    void makeInput(const LongPathCase& c) {
        ASSERT_TRUE(testsupport::inDeepFolder(temporary.file(""), [&] {
            std::vector<std::string> all = {"in"};
            all.insert(all.end(), c.folders.begin(), c.folders.end());
            return all;
        }(), [&] { writeInput(c.input, c.made); }));
    }

    // Whether `name` (a path below the deepest folder) is a file there.
    bool existsBelow(const std::string& top, const std::vector<std::string>& folders, const std::string& name) {
        bool found = false;
        testsupport::inDeepFolder(temporary.file(top), folders, [&] {
            struct stat info {};
            found = ::stat(name.c_str(), &info) == 0 && S_ISREG(info.st_mode);
        });
        return found;
    }
};

TEST_F(LongPathRunTest, EveryPathTheSystemTakesConverts) {
    for (const LongPathCase& c : longPathCases()) {
        const std::string typed = "in/" + joined(c.folders) + c.input;
        const std::string argument = c.walked ? "in" : typed;
        const std::string namedOutput = c.made == Made::workbook ? "named.csv" : "named.rtf";
        struct Options {
            const char* what;
            std::vector<std::string> arguments;
        };
        std::vector<Options> optionSets = {{"beside", {}}, {"--outdir", {"--outdir", "conv"}},
                                           {"--report", {"--report", "r.jsonl"}}, {"--jobs 2", {"--jobs", "2"}}};
        if (c.made != Made::workbook && !c.walked) optionSets.push_back({"-o", {"-o", namedOutput}});
        for (const Options& options : optionSets) {
            SCOPED_TRACE(std::string(c.what) + " with " + options.what);
            TearDown();
            std::filesystem::remove(temporary.file(namedOutput));
            makeInput(c);
            std::vector<std::string> arguments = options.arguments;
            if (c.made == Made::workbook) arguments.insert(arguments.end(), {"--to", "csv"});
            arguments.push_back(argument);
            const RunResult result = run(arguments);
            EXPECT_EQ(result.status, 0) << result.errors.substr(0, 2000);
            const std::string option = options.what;
            if (option == "-o") {
                EXPECT_TRUE(std::filesystem::is_regular_file(temporary.file(namedOutput)));
            } else if (option == "--outdir") {
                // Below --outdir as below the folder walked; a file named alone goes to its top.
                const std::vector<std::string> below = c.walked ? c.folders : std::vector<std::string>{};
                EXPECT_TRUE(existsBelow("conv", below, c.output)) << c.output;
            } else {
                std::vector<std::string> folders = c.folders;
                EXPECT_TRUE(existsBelow("in", folders, c.output)) << c.output;
            }
            if (option == "--report") {
                // The report names the input whole, as it was typed or walked.
                const std::string report = testsupport::readBytes(temporary.file("r.jsonl"));
                EXPECT_NE(report.find("{\"input\":\"" + typed + "\""), std::string::npos) << report.substr(0, 300);
                EXPECT_NE(report.find("\"status\":\"converted\""), std::string::npos) << report.substr(0, 300);
            }
        }
    }
}

}  // namespace
