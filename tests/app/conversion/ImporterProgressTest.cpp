// What the progress window shows while an importer works on its own, between the engine's requests, on
// the headless window system: the cells of a sheet as they are walked, the gathering of a long document's
// main story, and Stop pressed during the workbook's measure pass or during the gathering.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "platform/process/Clock.h"
#include "platform/windows/HeadlessWindowSystem.h"
#include "tests/app/documents/AuthoredDocuments.h"
#include "tests/app/conversion/StopDuringBatch.h"
#include "tests/app/documents/WorkbookNamespaces.h"
#include "tests/package/ZipBuilder.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TemporaryFolder.h"

namespace {

using apptest::kOfficeRelationships;
using apptest::kSpreadsheetMain;

constexpr std::uint16_t kPhase = 5202;
constexpr std::uint16_t kFileLine = 5203;
constexpr std::uint16_t kStop = 5204;
constexpr std::uint16_t kBar = 5205;
constexpr std::uint16_t kStatus = 5206;

// A zipped workbook whose sheets hold the given rows, named S1, S2, ...
void writeWorkbook(const std::string& path, const std::vector<std::string>& sheetRows) {
    std::string sheets;
    std::string relationships;
    std::map<std::string, std::string> parts;
    for (std::size_t index = 1; index <= sheetRows.size(); ++index) {
        const std::string n = std::to_string(index);
        sheets += "<sheet name=\"S" + n + "\" sheetId=\"" + n + "\" r:id=\"rId" + n + "\"/>";
        relationships += "<Relationship Id=\"rId" + n + "\" Type=\"" + kOfficeRelationships +
                         "/worksheet\" Target=\"worksheets/sheet" + n + ".xml\"/>";
        parts["xl/worksheets/sheet" + n + ".xml"] = "<worksheet xmlns=\"" + kSpreadsheetMain + "\"><sheetData>" +
                                                    sheetRows[index - 1] + "</sheetData></worksheet>";
    }
    parts["xl/workbook.xml"] = "<workbook xmlns=\"" + kSpreadsheetMain + "\" xmlns:r=\"" + kOfficeRelationships +
                               "\"><sheets>" + sheets + "</sheets></workbook>";
    parts["xl/_rels/workbook.xml.rels"] =
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">" + relationships +
        "</Relationships>";
    parts["xl/styles.xml"] = "<styleSheet xmlns=\"" + kSpreadsheetMain +
                             "\"><fonts><font><sz val=\"11\"/><name val=\"Calibri\"/></font></fonts>"
                             "<cellXfs><xf numFmtId=\"0\" fontId=\"0\"/></cellXfs></styleSheet>";
    testsupport::ZipBuilder zip(path);
    for (const auto& [name, bytes] : parts) zip.add(name, bytes);
    ASSERT_TRUE(zip.close());
}

// Rows 1 to rows, each with a number in columns A to C.
std::string numberRows(int rows) {
    std::string text;
    for (int row = 1; row <= rows; ++row) {
        const std::string r = std::to_string(row);
        text += "<row r=\"" + r + "\">";
        for (const char* column : {"A", "B", "C"}) text += "<c r=\"" + std::string(column) + r + "\"><v>" + r + "</v></c>";
        text += "</row>";
    }
    return text;
}

// A Word 2003 XML document of that many one-run paragraphs.
std::string longDocument(int paragraphs) {
    std::string text =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<w:wordDocument xmlns:w=\"http://schemas.microsoft.com/office/word/2003/wordml\"><w:body>";
    for (int index = 1; index <= paragraphs; ++index)
        text += "<w:p><w:r><w:t>Paragraph " + std::to_string(index) + ".</w:t></w:r></w:p>";
    return text + "</w:body></w:wordDocument>\n";
}

// Keeps every status line with the bar beside it when it showed, and the file lines; presses Stop once,
// the moment a text the test names shows.
class ProgressWatch : public platform::WindowObserver {
public:
    explicit ProgressWatch(platform::HeadlessWindowSystem& windows) : windows(windows) {}

    std::function<bool(std::uint16_t id, const std::string& text)> stopWhen;
    std::vector<std::string> statusLines;
    std::vector<std::pair<std::int32_t, std::int32_t>> barAtStatus;  // position, range
    std::vector<std::string> fileLines;
    bool stopClicked = false;

    void itemTextChanged(platform::Dialog* dialog, const std::string& name, std::uint16_t id,
                         const std::string& text) override {
        if (name != "ProgWindow" || text.empty()) return;
        if (id == kStatus) {
            statusLines.push_back(text);
            barAtStatus.push_back(windows.itemProgress(dialog, kBar));
        }
        if (id == kFileLine) fileLines.push_back(text);
        if (!stopClicked && stopWhen && stopWhen(id, text)) {
            stopClicked = true;
            windows.postClick(dialog, kStop);
        }
    }

    // The status lines that contain the text.
    std::vector<std::string> linesWith(const std::string& text) const {
        std::vector<std::string> found;
        for (const std::string& line : statusLines)
            if (line.find(text) != std::string::npos) found.push_back(line);
        return found;
    }

private:
    platform::HeadlessWindowSystem& windows;
};

// A clock that stands still, or one that moves 100 ms at every reading: every reporter that asks it
// is due again.
enum class ClockKind { standing, racing };

const char* clockName(ClockKind clock) { return clock == ClockKind::standing ? "standing clock" : "racing clock"; }

class ImporterProgressTest : public ::testing::Test {
protected:
    void SetUp() override { platform::setWindowSystem(&windows); }
    void TearDown() override {
        platform::setMillisecondClockForTesting(nullptr);
        platform::setWindowSystem(nullptr);
    }

    void useClock(ClockKind kind) {
        now = 1000;
        if (kind == ClockKind::standing) platform::setMillisecondClockForTesting([this] { return now; });
        else platform::setMillisecondClockForTesting([this] { return now += 100; });
    }

    int convert(const std::string& name, ProgressWatch& watch) {
        return testsupport::convertWithWindows({folder.file(name)}, watch);
    }

    // Converts the input afresh on the clock, expecting the output; the watch holds what the window showed.
    ProgressWatch convertOn(ClockKind clock, const std::string& input, const std::string& output) {
        useClock(clock);
        std::filesystem::remove(folder.file(output));
        ProgressWatch watch(windows);
        EXPECT_EQ(convert(input, watch), 0);
        EXPECT_TRUE(std::filesystem::is_regular_file(folder.file(output)));
        return watch;
    }

    platform::HeadlessWindowSystem windows;
    testsupport::TemporaryFolder folder;
    std::uint32_t now = 0;
};

// The bar and "Reading cell %d of %d..." follow the walk over the sheet's grid (3 columns × 1000 rows),
// at most every 80 ms: once on a clock that stands still, again and again, always forward, on one that
// races.
TEST_F(ImporterProgressTest, CellWalkShowsTheCellAndTheBarEvery80Milliseconds) {
    writeWorkbook(folder.file("book.xlsx"), {numberRows(1000)});
    const std::regex cellLine(R"(Reading cell (\d+) of (\d+)\.\.\.)");
    for (const ClockKind clock : {ClockKind::standing, ClockKind::racing}) {
        SCOPED_TRACE(clockName(clock));
        const ProgressWatch watch = convertOn(clock, "book.xlsx", "book.csv");

        std::vector<std::int32_t> cells;
        for (std::size_t index = 0; index < watch.statusLines.size(); ++index) {
            std::smatch match;
            if (!std::regex_match(watch.statusLines[index], match, cellLine)) continue;
            const std::int32_t done = std::stoi(match[1]);
            EXPECT_EQ(match[2], "3000");
            EXPECT_EQ(watch.barAtStatus[index], std::make_pair(done, 3000)) << watch.statusLines[index];
            EXPECT_GT(done, cells.empty() ? 0 : cells.back()) << "always forward";
            EXPECT_LE(done, 3000);
            cells.push_back(done);
        }
        ASSERT_FALSE(cells.empty());
        EXPECT_EQ(cells.front(), 1) << "the first cell shows at once";
        if (clock == ClockKind::standing) {
            EXPECT_EQ(cells.size(), 1u);
        } else {
            EXPECT_GT(cells.size(), 2u);
        }
    }
}

// The main story's gathering shows the three checking lines in turn, at most every 80 ms, each without a
// bare counter after it (the engine's own "Reading source data" lines follow).
TEST_F(ImporterProgressTest, GatheringAStoryShowsTheCheckingLinesInTurn) {
    constexpr int kParagraphs = 2000;
    ASSERT_TRUE(testsupport::writeBytes(folder.file("long.xml"), longDocument(kParagraphs)));
    for (const ClockKind clock : {ClockKind::standing, ClockKind::racing}) {
        SCOPED_TRACE(clockName(clock));
        const ProgressWatch watch = convertOn(clock, "long.xml", "long.rtf");

        const std::vector<std::string> checking = watch.linesWith("Checking source");
        ASSERT_FALSE(checking.empty());
        if (clock == ClockKind::standing) {
            EXPECT_EQ(checking, std::vector<std::string>{"Checking source index..."});
            continue;
        }
        ASSERT_GE(checking.size(), static_cast<std::size_t>(kParagraphs));
        const std::vector<std::string> first(checking.begin(), checking.begin() + 4);
        EXPECT_EQ(first, (std::vector<std::string>{"Checking source index...", "Checking source formats...",
                                                   "Checking source text...", "Checking source index..."}));
        for (const std::string& line : checking) EXPECT_EQ(line.find('['), std::string::npos) << line;
    }
}

// Stop pressed while an importer works before any run: during the measure pass over a workbook's sheets
// (as soon as the file is being read, before any sheet begins), while a document is parsed and walked
// (a .docx's main part inflated first), and while a long story is gathered. The file is not converted,
// the batch ends with status 1, and nothing of the importer's work shows after.
TEST_F(ImporterProgressTest, StopWhileAFileIsReadLeavesItUnconverted) {
    writeWorkbook(folder.file("two.xlsx"), {numberRows(300), numberRows(300)});
    ASSERT_TRUE(testsupport::writeBytes(folder.file("long.xml"), longDocument(2000)));
    // Long enough that inflating and parsing a main part asks for Stop more than once.
    std::string paragraphs;
    for (int index = 1; index <= 60000; ++index)
        paragraphs += apptest::authored::paragraph("Paragraph " + std::to_string(index) + ".");
    ASSERT_TRUE(apptest::authored::writeDocx(folder.file("long.docx"), paragraphs, ""));
    ASSERT_TRUE(testsupport::writeBytes(folder.file("large.xml"), longDocument(60000)));
    struct Case {
        const char* input;
        std::uint16_t stopAtItem;
        const char* stopAtText;
        const char* output;
        std::vector<std::string> neverAfterStop;  // in the status and file lines
    };
    const Case cases[] = {
        {"two.xlsx", kPhase, "Reading:", "two.csv", {"(sheet", "Reading cell"}},
        // Stop while the main part is inflated and parsed, or the document parsed and walked, before
        // its first paragraph is gathered.
        {"long.docx", kPhase, "Reading:", "long.rtf", {"Checking source", "Reading source data"}},
        {"large.xml", kPhase, "Reading:", "large.rtf", {"Checking source", "Reading source data"}},
        {"long.xml", kStatus, "Checking source index...", "long.rtf", {"Checking source formats", "Reading source data"}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.input);
        useClock(ClockKind::racing);
        ProgressWatch watch(windows);
        watch.stopWhen = [&](std::uint16_t id, const std::string& text) {
            return id == test.stopAtItem && text == test.stopAtText;
        };
        EXPECT_EQ(convert(test.input, watch), 1);
        EXPECT_TRUE(watch.stopClicked);
        EXPECT_FALSE(std::filesystem::exists(folder.file(test.output)));
        for (const std::string& never : test.neverAfterStop) {
            EXPECT_TRUE(watch.linesWith(never).empty()) << never;
            for (const std::string& line : watch.fileLines) EXPECT_EQ(line.find(never), std::string::npos) << line;
        }
    }
}

}  // namespace
